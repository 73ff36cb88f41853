#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace engine {
class Image;
class Label;
class PanView;
}  // namespace engine

namespace game {

// One node of the ability grid: an account ability that is learned next to one already learned, for points
// and gold.
class UiAbility : public Component {
public:
    using Tap = std::function<void(UiAbility*)>;

    // Its points: the learning transaction adds these up too.
    int GetNeedPoint() const;
    // Learned, or the free start.
    bool IsOpen() const;
    // Whether a neighbour is open; the node itself is not looked at.
    bool IsAbleToLearn() const;
    void SetUi(int kind, bool isOpen);
    void SetUi(int kind);
    void OnClick_Icon();
    void SetCallBack(const Tracked* owner, Tap action);
    void ShowEf();
    void SetSelect(bool on);
    bool IsSelect() const;

    void Load(const Element& element) override;
    void OnCreate() override;

    int id = 0;
    bool start = false;
    int level = 0;  // indexes the price tables
    int type = 0;   // row of Chart_AbilityPage; 0 is a cell without a node
    std::vector<Handle<UiAbility>> l_adj;

private:
    Handle<Image> icon;
    Handle<Node> oRare;
    Handle<Node> oSelect;
    Handle<Node> oLock;
    Handle<Node> oEf;
    Handle<const Tracked> tapOwner_;
    Tap onClicked;
};

// The board of account abilities, laid out from three sheets around a free start node. A node is learned
// with a tap, or several at once with the path tool; a reset gives back their gold for diamonds.
class Ability_Growth : public Component {
public:
    static constexpr int START = 144;
    static constexpr int kResetDia = 100;

    void Show();
    void Hide();
    void UpdateUi();
    void OnClick_Tool();
    void OnClick_Reset();
    // The node of an ability id; none when it is not on the board.
    UiAbility* GetNode(int abilityId) const;

    void Load(const Element& element) override;
    void OnShown() override;

private:
    void Build();
    void OnClick_Normal(UiAbility* node);
    void OnClick_ToolNode(UiAbility* node);
    void Learn(const std::vector<Handle<UiAbility>>& nodes);
    void EndTool();
    void ServerDataSaved() { UpdateUi(); }

    float dist = 0;
    Handle<PanView> pan_;
    Handle<Node> uiElement;
    std::vector<Handle<UiAbility>> listAbilities;
    std::vector<Handle<UiAbility>> selection_;  // of the path tool
    Handle<Label> tAbilityLeft;
    Handle<Node> oBtnReset;
    Handle<Node> oBtnSeasonGrowth;
    bool centred_ = false;
};

}  // namespace game
