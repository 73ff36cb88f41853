#pragma once

#include "game/player/game_data.h"
#include "game/player/guild_extra.h"
#include "services/backend/replies.h"

namespace game {

// The backend's last word on the player's guild and membership. It is kept by ServerManager and never saved.
class GuildCache : public GameData {
public:
    // What a read of the player's guild answers.
    using Values = services::GuildMembership;

    // Null before the first guild read.
    static GuildCache* info();
    static bool IsGuildJoined();

    // Forgets the member list.
    void Check() override;
    bool IsEmpty() const { return GuildUid.empty(); }
    bool IsGuildMaster() const;
    void Exit() { GuildUid.clear(); }
    // Both throw, and change nothing, when the extra data is unreadable.
    void SetData(const Values& values);
    void SetData(const std::string& uid, const std::string& name, int memberLimit,
                 const std::string& extraData);
    // For display: blank while the members are unread. To change it use GuildLife::EditMyExtraData.
    MemberExtra GetMyExtraData() const;

    std::string GuildUid;  // empty without a guild
    std::string GuildName;
    double GuildPoint = 0;
    int GuildMemberCount = 0;
    int GuildMemberLimit = 0;
    int MemberGrade = 0;
    int MemberPoint = 0;  // donated by the player
    std::string MemberInDate;
    game::GuildExtra GuildExtra;
    std::vector<MemberExtra> L_MemberExtra;
};

}  // namespace game
