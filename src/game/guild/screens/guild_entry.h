#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/foundation/popups/ui_popup.h"
#include "game/player/guild_extra.h"

namespace engine {
class Image;
class InputField;
class Label;
}  // namespace engine

namespace services {
struct GuildEntry;
}

namespace game {

// One guild of the search, with a join button while it has room and is open to newcomers.
class UiGuildElement : public Component {
public:
    using JoinAction = std::function<void(const std::string& uid)>;

    void Load(const Element& element) override;
    void SetUi(const GuildExtra& extra, const services::GuildEntry& entry, JoinAction join);
    void OnClick_Join();

private:
    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Label> tMember;
    Handle<Image> imgFlag;
    Handle<Node> btJoin;
    std::string uid;
    JoinAction join_;
};

// The way into a guild: twenty guilds at random to join, a guild's id to type, or a guild of one's own.
class Popup_GuildJoin : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;

    void SearchGuild();
    void OnClick_Join();
    void OnClick_CreateGuild();
    // The backend took the player in; now the player's record learns of it.
    void GuildJoined();

private:
    void Join(const std::string& guildUid);

    Handle<InputField> inputField;
    Handle<Node> oEmpty;
    std::vector<Handle<UiGuildElement>> listElements;
};

// Founding a guild, for a fee in Dia that is paid once the backend has made it.
class Popup_GuildCreate : public UIPopUp {
public:
    static constexpr int needDia = 10000;

    // Writes what a founding left unwritten: the founder's member record, the fee and the join date. Calls
    // `finished` once nothing is left, and not at all while the player declines to try again.
    static void FinishFounding(const Tracked* owner, std::function<void()> finished);

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnClick_Create();

    std::function<void(bool)> onCreated;

private:
    Handle<InputField> inputField;
    Handle<Label> tPrice;
};

// The guild's hub: its crest and the doors to its lobby, quests, shop and dungeons.
class Popup_GuildMain : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void UpdateUi();

    // The shop and the dungeons open to those who have been in the guild for a whole day.
    static bool CheckDay(DateTime now);

private:
    Handle<Label> tName;
    Handle<Label> tLv;
    Handle<Image> imgIcon;
};

// A new name for the guild, given by its master.
class Popup_GuildRename : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;
    void OnClick_Change();

private:
    Handle<InputField> inputField;
};

// The popups that show the player's guild, which close together when it is gone.
void HideGuildPopups();

}  // namespace game
