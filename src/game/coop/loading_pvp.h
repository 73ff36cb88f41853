#pragma once

#include <functional>
#include <vector>

#include "game/coop/netplay_data.h"
#include "game/foundation/popups/scene_parent.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiSimple;
struct OutGameData;

// The three panels of the pick phase, of three choices each: heroes, towers, weapons.
class UiSelectionMenu : public Component {
public:
    void Load(const Element& element) override;

    // Shows the local player's candidates of that round; a tap on one calls `callback` with its index.
    void SetUi(PickPhase phase, std::function<void(int)> callback);
    void OnSelected(int idx);

private:
    std::vector<Handle<Node>> l_menus;
    std::vector<std::vector<Handle<UiSimple>>> l_data;
    PickPhase phase = PickPhase::Hero;
    std::function<void(int)> onClicked;
};

// One player's column: name, level and flag, and the picks made so far.
class UiSelectionUser : public Component {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    void SetUi(const NetplayPlayerInfo& card);
    void SetUi(int playerId, const PickInfo& picks, const NetplayPlayerInfo& card);

private:
    Handle<Node> oLoading;
    Handle<Label> tNick;
    Handle<Label> tAccountLv;
    Handle<UiSimple> heroIcon;
    Handle<Image> flag;
    std::vector<Handle<UiSimple>> itemIcon;
    std::vector<Handle<UiSimple>> l_towerIcons;
};

// The pick scene: five timed rounds for each player, then a short countdown into the co-op battle.
class Loading_PvP : public SceneParent {
public:
    static constexpr float kPickSeconds = 15;
    static constexpr float kFinalSeconds = 5;

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void OnRemove() override;
    void Tick() override;
    void EscPopup() override;

    void SetPhase(PickPhase phase);
    void Pick(PickPhase phase, int idx);
    PickPhase phase() const { return _phase; }

    // The battle's loadout, from both players' picks: the hero and weapons of this one, and the towers of
    // both.
    static OutGameData SettingInGame();

private:
    void NetplayPickChanged();
    void OnPlayerLeft(int player);

    Handle<Label> tTimer;
    Handle<Label> tSelection;
    Handle<UiSelectionUser> _me;
    Handle<UiSelectionUser> _other;
    Handle<UiSelectionMenu> _menu;
    Handle<Node> oFinal;
    Handle<Label> tFinalTimer;
    PickPhase _phase = PickPhase::Hero;
    double timer = 0;
    bool started = false;
};

}  // namespace game
