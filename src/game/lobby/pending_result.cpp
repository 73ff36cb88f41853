/*
 * Sends a finished battle's result to the server and shares the one answer among all who asked for
 * it. Submit adds its caller to the shared signal and starts a request only if none is under way.
 * On success it clears the pending result, updates the guild record for guild maps and tells the
 * lobby, and only then do the callers hear the answer.
 */
#include "game/lobby/pending_result.h"

#include "game/catalogue/battle_types.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/lobby/lobby.h"
#include "game/player/game_result.h"
#include "game/player/guild_extra.h"
#include "game/player/guild_life.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

// The server connection that carries the submission under way. A game started again has a new one, to which
// the old call's answer never comes: then nothing is under way.
Handle<ServerManager> underWay;
Signal<const ApiCallBack&> answered;

int BossKills(const GameResult& result) {
    // A result without this mission counts as 0 kills.
    const auto kills = std::ranges::find(result.listMission, MissionType::_6, &GameResult::Mission::t);
    return kills == result.listMission.end() ? 0 : kills->c;
}

// Guild mates see each other's weekly bests, which are kept with the membership.
void UpdateGuildRecord(const GameResult& result, const Tracked* screen) {
    const auto change = [result](MemberExtra& extra) {
        const DateTime now = ServerManager::GetServerTime();
        extra.Check();
        if (result.mapType == MapType::Guild_2) {
            extra.d2.SetRecord(now, static_cast<int>(result.record));
        } else {
            extra.d1.SetRecord(now, BossKills(result), static_cast<float>(result.record));
        }
        extra.h = result.heroType;
        extra.l = result.accountLv;
        extra.h_l = result.heroLv;
    };
    const auto written = [result, screen](bool success) {
        if (!success) {
            ShopPopups::NetworkError(screen, [result, screen] { UpdateGuildRecord(result, screen); });
        }
    };
    GuildLife::EditMyExtraData(&ServerManager::instance(), change, Owned(screen, written));
}

}  // namespace

void PendingResult::Submit(const Tracked* owner, ApiListener::Callback callBack) {
    answered.Add(owner, std::move(callBack));
    if (underWay) {
        return;
    }
    underWay = &ServerManager::instance();
    // A copy, because the answer still needs the result after ClearPending.
    const GameResult result = *GameResult::Pending();
    const auto finished = [result, screen = Handle<const Tracked>(owner)](const ApiCallBack& answer) {
        // Reset before anyone is told, so that a listener may call Submit again from its callback.
        underWay = nullptr;
        if (answer.success) {
            GameResult::ClearPending();
            if (result.mapType == MapType::Guild_1 || result.mapType == MapType::Guild_2) {
                // If the asking screen has gone by now, the server connection stands in as owner
                // of the guild update.
                UpdateGuildRecord(result, screen ? &*screen : &ServerManager::instance());
            }
            Lobby::ResultApplied()(result);
        }
        // The signal is emptied before it is called: a listener added during the call waits for
        // the next request.
        std::exchange(answered, {})(answer);
    };
    API::GameResult(result, ServerManager::GetServerTime(), {&ServerManager::instance(), finished});
}

}  // namespace game
