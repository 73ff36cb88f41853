/*
 * Runs the cards of the maps that have a leaderboard. The base card takes its map's id from the
 * template, shows the player's best for that map's type and opens its ranking. The solo card adds
 * a start that goes through the lock and the ticket check, while the co-op card leads to a popup
 * instead. Each Load calls the one of its base first, as that sets the map id and exposes the
 * shared clicks. The card with bans reads its list whenever it is shown, and the click on start
 * works from that list.
 */
#include "game/lobby/dungeons/ui_dungeon_rank.h"

#include "engine/scene/element.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/map_helper.h"
#include "game/catalogue/unit_helper.h"
#include "game/coop/match_making.h"
#include "game/display/map_display.h"
#include "game/display/ui_texts.h"
#include "game/display/unit_display.h"
#include "game/foundation/asset_manager.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/lobby/linked_screens.h"
#include "game/lobby/lobby.h"
#include "game/lobby/shell/page_manager.h"
#include "game/player/quest_data.h"
#include "game/player/tower_deck.h"

namespace game {

void RecordCard::Load(const Element& element) {
    DungeonCard::Load(element);
    // The id from the constructor is passed as the default, so a template without the attribute
    // keeps it.
    parserID = element.Int("parserID", parserID);
    tRecord = node()->Find<Label>("tRecord");
    Expose("OnClick_Rank", &RecordCard::OnClick_Rank);
}

void RecordCard::UpdateUi() {
    // Progress is kept by map type, not by map id, so the id is translated first. A map without
    // progress gets the "Str_Nothing" text.
    const MapType type = MapHelper::GetMapType(parserID);
    const QuestData::Map* progress = QuestData::info().GetMap(type);
    tRecord->SetText(progress ? MapDisplay::GetRankRecord(type, progress->r) : Lan::Get("Str_Nothing"));
    UpdateLock();
}

void RecordCard::OnClick_Rank() {
    if (auto* ranking = OpenPopup<RankingScreen>(PopUpState::Popup_Ranking)) {
        // The map's chart row says which leaderboard belongs to it, under "Rank".
        ranking->ShowRank(RankType{ChartManager::GetDataInt(Chart::Chart_MapManager, parserID, "Rank")});
    }
}

REGISTER_COMPONENT(UiDungeon_Rank);

void UiDungeon_Rank::Load(const Element& element) {
    RecordCard::Load(element);
    Expose("OnClick_Start", &UiDungeon_Rank::OnClick_Start);
}

void UiDungeon_Rank::OnClick_Start() {
    // The lock is tested first, so a locked card never gets as far as the ticket check.
    if (!IsLocked() && Lobby::CheckTickets(parserID)) {
        Lobby::StartGame(parserID, 0);
    }
}

// These differ only in the map that their template names.
using UiDungeon_Rank_4Way = UiDungeon_Rank;
using UiDungeon_Rank_BossDamage = UiDungeon_Rank;
using UiDungeon_Rank_TopToBottom = UiDungeon_Rank;
using Dungeoun_R_Penguin = UiDungeon_Rank;
// The aliases are one and the same type, so a change to UiDungeon_Rank reaches all these cards. A
// card with rules of its own has to be a subclass, like the two below.
REGISTER_COMPONENT(UiDungeon_Rank_4Way);
REGISTER_COMPONENT(UiDungeon_Rank_BossDamage);
REGISTER_COMPONENT(UiDungeon_Rank_TopToBottom);
REGISTER_COMPONENT(Dungeoun_R_Penguin);

// Tower Tactics has rules of its own, which its card explains.
class UiDungeon_Rank_AutoChess : public UiDungeon_Rank {
public:
    void Load(const Element& element) override {
        UiDungeon_Rank::Load(element);
        Expose("OnClick_Tip", &UiDungeon_Rank_AutoChess::OnClick_Tip);
    }

    void OnClick_Tip() {
        constexpr int kTips = 5;
        std::vector<std::string> tips;
        // The texts are numbered from 1, "AutoChess_Ex1" to "AutoChess_Ex5". Raising kTips needs a
        // text under the next key.
        for (int tip = 1; tip <= kTips; ++tip) {
            tips.push_back(UiTexts::ConvertDigitToColor(Lan::Get(Format("AutoChess_Ex{0}", tip))));
        }
        PopUpManager::Show<Popup_Info>()->SetUi(Lan::Get("Map_Auto"), tips);
    }
};
REGISTER_COMPONENT(UiDungeon_Rank_AutoChess);

// The Gorgon's Lair turns away the heroes and towers that the server names.
class UiDungeon_Rank_Medusa : public UiDungeon_Rank {
public:
    void Load(const Element& element) override {
        UiDungeon_Rank::Load(element);
        oBans = node()->Find("oBans");
        // The list starts with the template's single image, while OnShown asks ShowCell for one
        // cell per ban.
        listImgBans = {node()->Find<Image>("ban")};
    }

    void OnShown() override {
        ReadBans();
        // Hiding all cells first keeps icons of an earlier, longer list from staying on.
        HideCells(listImgBans);
        for (size_t i = 0; i < l_bans.size(); ++i) {
            ShowCell(listImgBans, i)->SetSprite(UnitDisplay::GetRewardIcon(l_bans[i]));
        }
        oBans->SetActive(!l_bans.empty());
    }

    // The base exposes this click through a pointer to the virtual method, so the override is
    // reached without being exposed again.
    void OnClick_Start() override {
        if (BringsBannedUnit()) {
            Popup_Common::Show(Lan::Get("Str_MedusaBanEx") + "\n" + NameBans())->SetBtn(true, false);
        } else {
            UiDungeon_Rank::OnClick_Start();
        }
    }

private:
    // Whatever is neither a hero nor a tower is left out.
    void ReadBans() {
        l_bans.clear();
        for (std::string_view entry : Split(AssetManager::GetConfig().medusa_ban, '/')) {
            // An entry that is no number becomes unit 0, and then has to pass the same test as the
            // others.
            const UnitType unit{ParseInt(entry).value_or(0)};
            if (UnitHelper::IsHero(unit) || UnitHelper::IsTower(unit)) {
                l_bans.push_back(unit);
            }
        }
    }

    bool BringsBannedUnit() const {
        const UnitType hero = PageManager::heroType();
        return std::ranges::any_of(l_bans, [hero](UnitType banned) {
            // A ban applies to the chosen hero and to the towers equipped for that hero, not to
            // those in another hero's deck.
            return banned == hero || TowerDeck::IsTowerEquipped(hero, banned);
        });
    }

    // The text has room for two names, so any further ones join the first.
    std::string NameBans() const {
        // Needs at least one ban, since front() of an empty vector is undefined. The one caller
        // has just found a match in the list.
        std::string leading = UnitDisplay::GetName(l_bans.front());
        if (l_bans.size() == 1) {
            return Lan::Format("Str_MedusaBanOne", leading);
        }
        // Stops before the last ban, which fills the second place. With A, B, C and D the first
        // name becomes "A, B, C" and the second is D; with two bans the loop does not run.
        for (size_t i = 1; i + 1 < l_bans.size(); ++i) {
            leading += ", " + UnitDisplay::GetName(l_bans[i]);
        }
        return Lan::Format("Str_MedusaBanEx2", leading, UnitDisplay::GetName(l_bans.back()));
    }

    Handle<Node> oBans;
    std::vector<Handle<Image>> listImgBans;
    // Filled by OnShown, and read by the click on start.
    std::vector<UnitType> l_bans;
};
REGISTER_COMPONENT(UiDungeon_Rank_Medusa);

REGISTER_COMPONENT(UiDungeon_Coop);

void UiDungeon_Coop::Load(const Element& element) {
    RecordCard::Load(element);
    Expose("OnClick_Enter", &UiDungeon_Coop::OnClick_Enter);
}

// Playing together needs a server that both players reach; the backend inside the game has nobody to meet.
void UiDungeon_Coop::OnClick_Enter() {
    if (IsLocked()) {
        return;
    }
    // Tested after the lock, so a locked card stays silent rather than telling about the server.
    if (!MatchMaking::IsAvailable()) {
        Popup_Common::Show(Lan::Get("Str_CoopNeedsServer"))->SetBtn(true, false);
        return;
    }
    OpenPopup(PopUpState::Popup_MultiDungeon);
}

}  // namespace game
