#pragma once

#include <string>
#include <vector>

#include "game/foundation/popups/ui_popup.h"
#include "game/player/guild_extra.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace game {

class UiMissionElement;
class UiTimeFlow;

// The guild's daily quests, claimed one by one or all at once.
class Popup_GuildQuest : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void UpdateUi();
    void OnClick_GetAllRewards();

private:
    void OnClickedGetReward(const UiMissionElement* row);

    std::vector<Handle<UiMissionElement>> listElements;
    Handle<Node> btGetAll;
    Handle<Label> tLeftTime;
    Handle<UiTimeFlow> timeFlow;
};

// One entry of the guest book. Players write the texts, so they are drawn as written.
class UiGuildGuestBookElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(const std::string& nickname, DateTime now, const MemberExtra::Book& entry);
    void OnClick_Delete();

private:
    Handle<Label> tName;
    Handle<Label> tText;
    Handle<Label> tAge;
    Handle<Node> btDelete;
    int index = 0;
};

// What the members have written, oldest first, as the last member read brought it.
class Popup_GuildGuestbook : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void UpdateUi();
    void OnClick_Write();

private:
    std::vector<Handle<UiGuildGuestBookElement>> listElements;
    Handle<Node> oEmpty;
};

// Writing the day's entry, which costs one of the day's entries into the second guild dungeon.
class Popup_GuildPost : public UIPopUp {
public:
    // Posts and the second guild dungeon share the daily counter.
    static constexpr TimerType kDailyTimer = TimerType::Dungeon_Guild_2;

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnClick_Write();

private:
    Handle<InputField> inputField;
};

}  // namespace game
