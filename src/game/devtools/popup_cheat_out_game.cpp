/*
 * Carries out the lobby's developer menu by reading its fields and passing the values to
 * transactions, the stored record, popups or static counters. Load has to run first, since it
 * fills the two grade drop-downs and binds the handlers. Input goes through the readers in
 * fields.h, and handlers that need a valid choice do nothing when it is unreadable. The grants all
 * end in Grant, which makes one reward transaction and reports a failure as a network error.
 * Timers, the guild cheat and the clearing of maps send their own requests with the same failure
 * popup.
 */
#include "game/devtools/popup_cheat_out_game.h"

#include "engine/scene/element.h"
#include "game/battle/maps/dungeon_data.h"
#include "game/catalogue/item_types.h"
#include "game/catalogue/player_types.h"
#include "game/catalogue/shop_types.h"
#include "game/catalogue/unit_type.h"
#include "game/devtools/fields.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/player/game_result.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/transactions/api.h"

namespace game {
namespace {

// Every clear counts as the best result a stage has.
constexpr int kClearedWave = 16;

// Pets are graded like items, Normal to God, and the drop-downs list the grades in order of their value.
std::vector<std::string> GradeNames() {
    std::vector<std::string> names;
    // The position in this list is later cast back to a grade, so it has to equal the grade's
    // number. Sorting the names or putting an extra line in front would make the handlers grant
    // the wrong grade.
    for (const ItemGrade grade : EnumValues<ItemGrade>()) {
        names.push_back(Lan::Get("ItemGrade_" + EnumName(grade)));
    }
    return names;
}

}  // namespace

REGISTER_COMPONENT(Popup_Cheat_OutGame);

void Popup_Cheat_OutGame::Load(const Element& element) {
    UIPopUp::Load(element);
    // Both handles must be found before SetOptions is called on them, and the item and pet
    // handlers read them later.
    _itemGrade = node()->Find<Dropdown>("_itemGrade");
    _petGrade = node()->Find<Dropdown>("_petGrade");
    _itemGrade->SetOptions(GradeNames());
    _petGrade->SetOptions(GradeNames());
    Expose("OnClick_GuildCheat", &Popup_Cheat_OutGame::OnClick_GuildCheat);
    Expose("OnClick_GuildDungeon2", &Popup_Cheat_OutGame::OnClick_GuildDungeon2);
    Expose("OnClick_DailyDungeon", &Popup_Cheat_OutGame::OnClick_DailyDungeon);
    Expose("OnClick_ShowPackage", &Popup_Cheat_OutGame::OnClick_ShowPackage);
    Expose("OnClick_ResetTimer", &Popup_Cheat_OutGame::OnClick_ResetTimer);
    Expose("OnClick_ShowPopup", &Popup_Cheat_OutGame::OnClick_ShowPopup);
    Expose("OnClick_ClearAllMap", &Popup_Cheat_OutGame::OnClick_ClearAllMap);
    Expose("OnClick_ShowAllPack", &Popup_Cheat_OutGame::OnClick_ShowAllPack);
    Expose("OnClick_GetGetReward", &Popup_Cheat_OutGame::OnClick_GetGetReward);
    Expose("OnClick_AddExp", &Popup_Cheat_OutGame::OnClick_AddExp);
    Expose("OnClick_GetHero", &Popup_Cheat_OutGame::OnClick_GetHero);
    Expose("OnClick_GetTower", &Popup_Cheat_OutGame::OnClick_GetTower);
    Expose("OnClick_GetItem", &Popup_Cheat_OutGame::OnClick_GetItem);
    Expose("OnClick_GetPet", &Popup_Cheat_OutGame::OnClick_GetPet);
    Expose("OnClick_GetGold", &Popup_Cheat_OutGame::OnClick_GetGold);
    Expose("OnClick_GetDia", &Popup_Cheat_OutGame::OnClick_GetDia);
    // The events, while their screens may still be missing from this version.
    Expose("OnClick_Roulette", [] { OpenPopup(PopUpState::Popup_Roulette); });
    Expose("OnClick_Board", [] { OpenPopup(PopUpState::Popup_Board); });
    // The scene's name comes with the button's binding, so one handler serves any number of scene
    // buttons.
    Expose("OnClick_Scene", Action([](const std::string& scene) { SceneManager::Change_Scene_Sync(scene); }));
}

std::string Popup_Cheat_OutGame::Text(std::string_view field) const {
    return FieldText(node(), field);
}

void Popup_Cheat_OutGame::Grant(const Reward& reward, bool show) {
    // `show` is captured by value because the parameter no longer exists if the reply comes after
    // Grant has returned. Failure is reported whether or not `show` is set; success stays silent
    // without it.
    API::GetOnlyRewards({reward}, {this, [show](const ApiCallBack& result) {
                                       if (!result.success) {
                                           ShopPopups::NetworkError();
                                       } else if (show) {
                                           ShopPopups::ShowRewardPopup(result.listRewards);
                                       }
                                   }});
}

void Popup_Cheat_OutGame::OnClick_GuildCheat() {
    // The server's time is sent along instead of the device's clock. Only a failure is reported.
    API::GuildCheat(ServerManager::GetServerTime(), {this, [](const ApiCallBack& result) {
                                                         if (!result.success) {
                                                             ShopPopups::NetworkError();
                                                         }
                                                     }});
}

void Popup_Cheat_OutGame::OnClick_GuildDungeon2() {
    // Each press adds one to a static counter. Nothing is sent or saved here, and the same goes
    // for the daily dungeon below.
    ++GuildDungeon2Data::cheat;
}

void Popup_Cheat_OutGame::OnClick_DailyDungeon() {
    ++DailyDungeonData::cheat;
}

void Popup_Cheat_OutGame::OnClick_ShowPackage(const std::string& field) {
    // Takes a ShopID's name or number. An unreadable entry leaves the menu open with the text in
    // place, so that it can be corrected.
    if (const std::optional<ShopID> shopID = ReadEnum<ShopID>(Text(field))) {
        ShopPopups::AddHotDealAndShowPackagePopup(*shopID, ServerManager::GetServerTime());
        HideUI();
    }
}

void Popup_Cheat_OutGame::OnClick_ResetTimer(const std::string& field) {
    // Uses ReadTimerType and not ReadEnum, because the names of these timers come from the table
    // in fields.cpp.
    if (const std::optional<TimerType> type = ReadTimerType(Text(field))) {
        API::ResetTimer(*type, {this, [](const ApiCallBack& result) {
                                    if (!result.success) {
                                        ShopPopups::NetworkError();
                                    }
                                }});
    }
}

void Popup_Cheat_OutGame::OnClick_ShowPopup(const std::string& field) {
    const std::optional<int> number = ReadInt(Text(field));
    // Only a number works here, not a name. The test for presence comes first because the cast
    // dereferences the optional, and the named check keeps numbers outside the enumeration away
    // from Open.
    if (number && IsNamed(static_cast<PopUpState>(*number))) {
        PopUpManager::Open(static_cast<PopUpState>(*number));
    }
}

void Popup_Cheat_OutGame::OnClick_ClearAllMap() {
    // One change of the record, queued behind whatever else is loading or saving it.
    ServerManager::instance().StorageChange(
        [] {
            // The loop runs when the queued change gets its turn, not at the press. It captures
            // nothing and asks for the record only then, so it works on the data as it is at that
            // moment.
            for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_MapManager)) {
                // Built afresh for each row, so that nothing set for one map carries over to the
                // next.
                GameResult result;
                result.mapType = static_cast<MapType>(row.Int("Type"));
                result.mapID = row.id();
                result.clear = true;
                result.wave = kClearedWave;
                ServerManager::Get().quest.PlayMap(result);
            }
        },
        this,
        [](const CallBack_Change& change) {
            if (!change.success) {
                ShopPopups::NetworkError();
            }
        });
}

void Popup_Cheat_OutGame::OnClick_ShowAllPack() {
    Lobby::AddAllPack();
}

std::optional<Reward> Popup_Cheat_OutGame::TypedReward() const {
    const std::optional<RewardType> type = ReadEnum<RewardType>(Text("_rewardType"));
    const std::optional<int> count = ReadInt(Text("_rewardCount"));
    // Type and count are both required, as no default would make sense for them. The ids are
    // optional: Gold with count 500 and four unreadable ids becomes GetReward(Gold, 500, 0, 0, 0,
    // 0).
    if (!type || !count) {
        return std::nullopt;
    }
    const auto id = [this](std::string_view field) { return ReadInt(Text(field)).value_or(0); };
    return Reward::GetReward(*type, *count, id("_rewardID"), id("_rewardID2"), id("_rewardID3"),
                             id("_rewardID4"));
}

void Popup_Cheat_OutGame::OnClick_GetGetReward() {
    if (const std::optional<Reward> reward = TypedReward()) {
        // The one grant that asks for the reward popup, so the tester sees what the typed fields
        // turned into.
        Grant(*reward, /*show=*/true);
    }
}

void Popup_Cheat_OutGame::OnClick_AddExp(const std::string& exp) {
    // An unreadable amount becomes 0, and the transaction is still made.
    Grant(Reward::GetReward(RewardType::Exp, ReadInt(exp).value_or(0)));
}

void Popup_Cheat_OutGame::OnClick_GetHero(const std::string& count) {
    if (const std::optional<UnitType> hero = ReadEnum<UnitType>(Text("_heroID"))) {
        // The number bound to the button is the count, while the hero comes from its own field. An
        // unreadable count means one, and an unreadable hero cancels the grant.
        Grant(Reward::GetReward(RewardType::Hero, ReadInt(count).value_or(1), static_cast<int>(*hero)));
    }
}

void Popup_Cheat_OutGame::OnClick_GetTower(const std::string& count) {
    if (const std::optional<UnitType> tower = ReadEnum<UnitType>(Text("_towerID"))) {
        Grant(Reward::GetReward(RewardType::Tower, ReadInt(count).value_or(1), static_cast<int>(*tower)));
    }
}

void Popup_Cheat_OutGame::OnClick_GetItem() {
    if (const std::optional<ItemType> item = ReadEnum<ItemType>(Text("_itemID"))) {
        const int lv = ReadInt(Text("_itemLv")).value_or(1);
        // The count is fixed at one, and an unreadable level becomes 1. The drop-down's value is
        // cast straight to the grade, which relies on the order that GradeNames gives the list.
        Grant(Reward::GetReward(RewardType::Item, 1, *item, static_cast<ItemGrade>(_itemGrade->value()), lv));
    }
}

void Popup_Cheat_OutGame::OnClick_GetPet() {
    if (const std::optional<UnitType> pet = ReadEnum<UnitType>(Text("_petID"))) {
        Grant(Reward::GetReward(RewardType::Pet, 1, *pet, static_cast<PetGrade>(_petGrade->value())));
    }
}

void Popup_Cheat_OutGame::OnClick_GetGold(const std::string& count) {
    // The amount is widened to 64 bits for the call, but it is read as an int, so what can be
    // typed is still limited to an int's range.
    Grant(Reward::GetReward(RewardType::Gold, std::int64_t{ReadInt(count).value_or(0)}));
}

void Popup_Cheat_OutGame::OnClick_GetDia(const std::string& count) {
    Grant(Reward::GetReward(RewardType::Dia, std::int64_t{ReadInt(count).value_or(0)}));
}

}  // namespace game
