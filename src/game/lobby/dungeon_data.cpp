#include "game/lobby/dungeon_data.h"

namespace game {
namespace {

int DayNumber(DateTime serverTime) {
    return (serverTime - DateTime::UnixEpoch()).Days();
}

}  // namespace

int DailyDungeonData::GetRandSeed(DateTime serverTime) {
    return DayNumber(serverTime) + cheat;
}

// The first day of all was a Thursday, so that is when the week changes.
int GuildDungeon2Data::GetRandSeed(DateTime serverTime) {
    return DayNumber(serverTime) / 7 + cheat;
}

}  // namespace game
