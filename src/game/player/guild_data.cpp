/*
 * Keeps the dated guild entries of the player's own record: the last joining, one day's shop
 * purchases and one week's dungeon claims. Outdated entries stay until a call drops them: BuyShop
 * on a purchase for another day, Dungeon::CheckTimer once the week is over.
 */
#include "game/player/guild_data.h"

#include "game/foundation/lists.h"
#include "game/player/fields.h"
#include "game/player/server/server_manager.h"
#include "game/player/stored_dates.h"

namespace game {

bool GuildData::Shop::IsBuy(int day, int idx) const {
    return day == d && Contains(l_b, idx);
}

void GuildData::Dungeon::CheckTimer(DateTime serverTime) {
    if (l2.empty() || EndOfWeek(l2) <= serverTime) {
        l_r.clear();
        l_r2.clear();
    }
}

void GuildData::Check() {
    // GuildLife counts the wait for joining from this date, so a new record cannot join a guild
    // until its first day ends.
    if (l.empty()) {
        l = MainUiHelper::DateTimeToString(ServerManager::GetServerTime());
    }
}

void GuildData::BuyShop(int day, int idx) {
    if (day != s.d) {
        s = {day, {}};
    }
    s.l_b.push_back(idx);
}

bool GuildData::IsBought(int day, int idx) const {
    return s.IsBuy(day, idx);
}

void GuildData::Describe(Fields& f) {
    f("l", l);
    f("s", s);
    f("d", d);
}

void GuildData::Shop::Describe(Fields& f) {
    f("d", d);
    f("l_b", l_b);
}

void GuildData::Dungeon::Describe(Fields& f) {
    f("l2", l2);
    f("l_r", l_r);
    f("l_r2", l_r2);
}

}  // namespace game
