#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/foundation/popups/ui_popup.h"

namespace engine {
class Image;
class InputField;
class Label;
class Toggle;
}  // namespace engine

namespace services {
struct GuildMember;
}

namespace game {

// The actions that a member's card offers on that member.
struct MemberActions {
    std::function<void()> onBanned;
    std::function<void()> onMaster;
    std::function<void()> onExit;
};

// Points that left the record but never reached the guild: sent to it when the player is still its member,
// given back once the player has left it. `sent` hears whether the guild got them.
void SettlePendingDonation(const Tracked* owner, std::function<void(bool sent)> sent);

// One member of the guild lobby's list. The click opens the member's card.
class UiGuildMemberElement : public Component {
public:
    void Load(const Element& element) override;
    void SetUi(const services::GuildMember& row, MemberActions actions);
    void OnClick_Info();

    bool isMe = false;

private:
    Handle<Image> imgHero;
    Handle<Image> imgFlag;
    Handle<Node> oMaster;
    Handle<Label> tName;
    Handle<Label> tPoint;
    Handle<Label> tLastLogin;
    std::string uid;
    std::string nickname;  // as drawn
    std::string lastLogin;
    double point = 0;
    MemberActions actions_;
};

// A member's card: expelling and handing over for the master, leaving for anyone else.
class Popup_GuildMemberInfo : public UIPopUp {
public:
    void Load(const Element& element) override;
    // `nickname` is markup, with what the player wrote escaped.
    void SetUi(const std::string& memberUid, const std::string& nickname, const std::string& lastLogin,
               double point, MemberActions actions);

    void OnClick_Ban();
    void OnClick_Master();
    void OnClick_Exit();

private:
    void Confirm(const char* warning, std::optional<Color> color, const std::function<void()>& action);

    Handle<Label> tName;
    Handle<Label> tLastLogin;
    Handle<Label> tPoint;
    Handle<Node> btBan;
    Handle<Node> btMaster;
    Handle<Node> btExit;
    std::string uid;
    MemberActions actions_;
};

// The guild's own room: its level, notice and members, donations, and the doors to the guest book, the
// rankings and, for the master, the management.
class Popup_GuildLobby : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;

    void RefreshGuildInfo();
    void UpdateUi();
    void UpdateMemberUi();

    // Asks how many of the held guild points to give.
    void OnClick_Donate();
    // The amount chosen: asks again, then spends the points and hands them to the guild.
    void Donate(int n);
    void OnEndEdit(const std::string& text);
    void OnClick_Copy();
    void OnClick_Explanation();
    void OnClick_Tip();

private:
    void SendPendingDonation();
    void Ban(const std::string& memberUid);
    void HandOver(const std::string& memberUid);
    void Exit();

    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Label> tMember;
    Handle<Label> tGuildID;
    Handle<Label> tExp;
    Handle<Image> imgGauge;
    Handle<Image> imgIcon;
    Handle<Label> tExplain;
    Handle<InputField> inputExplain;
    Handle<Node> btManage;
    std::vector<Handle<UiGuildMemberElement>> listElements;
};

// The master's settings: the member limit, whether newcomers may join, the name, and the end of the guild.
// The changes are sent once, on closing.
class Popup_GuildManage : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;

    void OnClick_Minus();
    void OnClick_Plus();
    void OnClick_OnOff();
    void OnClick_ChangeName();
    void OnClick_DeleteGuild();

private:
    void ShowLimit();

    Handle<Label> tLimit;
    Handle<Toggle> onOff;
    int limit = 0;
    int cap = 0;
    bool open = true;
    bool changed = false;
};

}  // namespace game
