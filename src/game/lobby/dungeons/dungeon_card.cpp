/*
 * Supplies what the dungeon cards share: the map's texts, the lock by account level and the drop
 * list. A derived card calls ShowMap first, because UpdateLock and the drop list work from the
 * parserID that it stores. IsLocked then answers from the cover's visibility, so it is right only
 * after UpdateLock has run.
 */
#include "game/lobby/dungeons/dungeon_card.h"

#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/catalogue/reward_type.h"
#include "game/display/reward_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/lobby/linked_screens.h"
#include "game/player/hero_data.h"
#include "game/player/quest_data.h"

namespace game {

void DungeonCard::Load(const Element& element) {
    tName = node()->Find<Label>("tName");
    tExplain = node()->Find<Label>("tExplain");
    tTicket = node()->TryFind<Label>("tTicket");
    oLock = node()->Find("oLock");
    body_ = node()->Find("body");
    pictureTile_ = node()->Find<Widget>("pictureTile");
    tLock = node()->Find<Label>("tLock");
    Expose("OnClick_ItemList", &DungeonCard::OnClick_ItemList);
}

void DungeonCard::ShowMap(int id) {
    parserID = id;
    tName->SetKey(ChartManager::GetData(Chart::Chart_MapManager, id, "Name"));
    tExplain->SetKey(ChartManager::GetData(Chart::Chart_MapManager, id, "Explain"));
    if (tTicket) {
        tTicket->SetText(ChartManager::GetData(Chart::Chart_MapManager, id, "Ticket"));
    }
}

void DungeonCard::UpdateLock() {
    const int unlock = ChartManager::GetDataInt(Chart::Chart_MapManager, parserID, "UnLock");
    tLock->SetText(Lan::Format("UnLock_AccountLv", unlock));
    // The required level itself is enough: with UnLock at 10, level 9 is locked and level 10 is
    // open.
    const bool locked = HeroData::info().GetAccountLv() < unlock;
    oLock->SetActive(locked);
    body_->SetActive(!locked);
    pictureTile_->SetGrey(locked);
}

void DungeonCard::OnClick_ItemList() {
    if (auto* drops = OpenPopup<DropListScreen>(PopUpState::Popup_ItemList)) {
        drops->SetMapID(parserID);
    }
}

// No progress gives 0. If the highest stage played is 4, the result is 5 after a win there and 4
// without one. A win on the last stage gives a number past the end, so a caller must limit it
// before using it as a stage.
int DungeonCard::ReachedStage(MapType type) {
    const QuestData::Map* progress = QuestData::info().GetMap(type);
    const QuestData::Map::Stage* highest = progress ? progress->GetMaxStageData() : nullptr;
    if (!highest) {
        return 0;
    }
    return highest->w > 0 ? highest->s + 1 : highest->s;
}

// Bare numbers in a text name towers, so a currency goes by its own picture.
std::string DungeonCard::InlineIcon(RewardType type) {
    return Format("\"{0}\"", RewardDisplay::GetRewardIcon(type));
}

}  // namespace game
