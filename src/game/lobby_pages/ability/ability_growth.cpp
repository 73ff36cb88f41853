/*
 * Lays out a board of ability nodes from three sheets, shows which are learned or within reach,
 * and turns taps into requests to learn or reset. Each UiAbility draws one cell and hands its tap
 * to whatever action the board last gave it. That action is what tells the two modes apart:
 * normally a tap opens a popup for one node, while the tool gathers a path in selection_. Both end
 * in Learn. UpdateUi redraws everything from HeroData and gives the normal action back, so it is
 * also the way out of the tool.
 */
#include "game/lobby_pages/ability/ability_growth.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pan_view.h"
#include "game/catalogue/ability_helper.h"
#include "game/collection/growth/ability_popups.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/text_format.h"
#include "game/lobby/lobby.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"
#include "game/transactions/api.h"

namespace game {

namespace {

// The board is laid out around this cell of the sheets.
constexpr int kCentre = 12;
// In the board's local units, the same ones in which dist measures the reach between neighbours.
constexpr float kSpacing = 130;
// A node of this kind has the rare frame.
constexpr int kRareStat = 3;

std::vector<int> IdsOf(const std::vector<Handle<UiAbility>>& nodes) {
    std::vector<int> ids;
    ids.reserve(nodes.size());
    for (const UiAbility* node : nodes) {
        ids.push_back(node->id);
    }
    return ids;
}

}  // namespace

REGISTER_COMPONENT(UiAbility);
REGISTER_COMPONENT(Ability_Growth);

void UiAbility::Load(const Element& element) {
    icon = node()->Find<Image>("icon");
    oRare = node()->Find("oRare");
    oSelect = node()->Find("oSelect");
    oLock = node()->Find("oLock");
    oEf = node()->Find("oEf");
    Expose("OnClick_Icon", &UiAbility::OnClick_Icon);
}

void UiAbility::OnCreate() {
    SetUi(type);
}

int UiAbility::GetNeedPoint() const {
    return AbilityHelper::GetPrice(id);
}

// The start counts as open without being in the record. Otherwise a player with nothing learned
// would have no node to go on from.
bool UiAbility::IsOpen() const {
    return start || HeroData::info().IsActive(id);
}

// Looks at the neighbours alone. Whether this node is already learned, and whether the player can
// pay, is left to the callers.
bool UiAbility::IsAbleToLearn() const {
    return std::ranges::any_of(l_adj, [](const UiAbility* next) { return next->IsOpen(); });
}

void UiAbility::SetUi(int kind, bool isOpen) {
    SetUi(kind);
    // A node within reach is still locked until it is learned: the selection frame, not the lock,
    // tells the player that it can be.
    oLock->SetActive(!isOpen && !start);
}

void UiAbility::SetUi(int kind) {
    type = kind;
    // Type 0 is an empty cell, which Build hides, so the chart is not asked for its picture.
    if (type == 0) {
        return;
    }
    icon->SetSprite(ChartManager::GetData(Chart::Chart_AbilityPage, type, "Image"));
    oRare->SetActive(ChartManager::GetDataInt(Chart::Chart_AbilityPage, type, "StatType") == kRareStat);
}

void UiAbility::OnClick_Icon() {
    // The action captures its owner, so it runs only while tapOwner_ still holds one.
    if (onClicked && tapOwner_) {
        onClicked(this);
    }
}

void UiAbility::SetCallBack(const Tracked* owner, Tap action) {
    tapOwner_ = owner;
    onClicked = std::move(action);
}

void UiAbility::ShowEf() {
    // Switched off first so that the effect starts over: activating a node that is already active
    // would change nothing.
    oEf->SetActive(false);
    oEf->SetActive(true);
}

void UiAbility::SetSelect(bool on) {
    oSelect->SetActive(on);
}

// The frame's own active flag is the only record of this, so hiding the frame also unselects the
// node.
bool UiAbility::IsSelect() const {
    return oSelect->IsActiveSelf();
}

void Ability_Growth::Load(const Element& element) {
    dist = element.Float("dist");
    pan_ = node()->Find<PanView>("pan");
    uiElement = node()->Find("board/node");
    tAbilityLeft = node()->Find<Label>("tAbilityLeft");
    oBtnReset = node()->Find("oBtnReset");
    oBtnSeasonGrowth = node()->Find("oBtnSeasonGrowth");
    Expose("OnClick_Tool", &Ability_Growth::OnClick_Tool);
    Expose("OnClick_Reset", &Ability_Growth::OnClick_Reset);
}

void Ability_Growth::Build() {
    // The three sheets are read with the same row and column, so they must have the same shape.
    const ChartSheet& ids = ChartManager::GetSheet(Chart::Chart_AbilityID);
    const ChartSheet& types = ChartManager::GetSheet(Chart::Chart_AbilityType);
    const ChartSheet& levels = ChartManager::GetSheet(Chart::Chart_AbilityLevel);
    listAbilities.clear();
    for (size_t r = 0; r < ids.size(); ++r) {
        for (size_t c = 0; c < ids[r].size(); ++c) {
            // The first cell uses the template node itself and the others are clones of it, so no
            // spare node is left over. The template has already been filled in by then, which is
            // why each pass sets every value again, the active state included.
            Node* cell = listAbilities.empty() ? uiElement.Get() : uiElement->Clone(uiElement->parent());
            UiAbility* ability = cell->Get<UiAbility>();
            listAbilities.emplace_back(ability);
            ability->id = ids[r][c];
            ability->start = ability->id == START;
            ability->type = types.at(r).at(c);
            ability->level = levels.at(r).at(c);
            cell->SetName(ability->start ? "Start" : Format("Ability ({0})", ability->id));
            // Row 12, column 12 lands on (0, 0), and row 0, column 0 on (-1560, 1560). Rows run
            // down the sheet while y runs up, hence the reversed subtraction.
            cell->SetLocalPosition(
                {(static_cast<float>(c) - kCentre) * kSpacing, (kCentre - static_cast<float>(r)) * kSpacing});
            // An empty cell is hidden but stays in the list, so the loops over the list meet it
            // too.
            cell->SetActive(ability->type != 0);
            ability->SetUi(ability->type);
        }
    }
    // Neighbours are the nodes within reach on the board, drawn or not; a cell without a node is never
    // open, so it joins nothing.
    for (UiAbility* ability : listAbilities) {
        // A pass of its own, because it compares positions and each cell must have been placed
        // first. With 625 cells it makes 390,625 comparisons, one reason to build the board only
        // once.
        for (UiAbility* other : listAbilities) {
            const float apart = (other->node()->localPosition() - ability->node()->localPosition()).Length();
            // Cells side by side are 130 apart and diagonal ones about 184, the next in a row 260.
            // A dist of 150 therefore joins the four sides, and one of 200 the diagonals as well.
            if (other != ability && other->type != 0 && apart <= dist) {
                ability->l_adj.emplace_back(other);
            }
        }
    }
}

// Gives null for an unknown id, and for every id before the first Show, while the list is still
// empty.
UiAbility* Ability_Growth::GetNode(int abilityId) const {
    const auto found =
        std::ranges::find_if(listAbilities, [&](const UiAbility* n) { return n->id == abilityId; });
    return found == listAbilities.end() ? nullptr : found->Get();
}

void Ability_Growth::Show() {
    // The lobby opens sooner without the board's 625 nodes: they are laid out when it is first shown.
    if (listAbilities.empty()) {
        Build();
    }
    node()->SetActive(true);
    // The board opens on its start, in the middle, and later where the player left it.
    if (!std::exchange(centred_, true)) {
        pan_->SetNormalizedPosition({0.5f, 0.5f});
    }
    EventManager::Invoke_Event<UEventType::ViewShown>(*node());
    UpdateUi();
    // Removed before it is added, so that showing a board that is already shown leaves one
    // listener and not two.
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, &Ability_Growth::ServerDataSaved);
}

// A hidden board does not hear of saves. Show makes up for it by calling UpdateUi.
void Ability_Growth::Hide() {
    node()->SetActive(false);
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
}

// Repeats the pairing in Show, so whichever of the two runs last, there is still a single
// listener.
void Ability_Growth::OnShown() {
    EventManager::Remove_Event<UEventType::ServerDataSaved>(this);
    EventManager::Add_Event<UEventType::ServerDataSaved>(this, &Ability_Growth::ServerDataSaved);
}

void Ability_Growth::UpdateUi() {
    const HeroData& record = HeroData::info();
    for (UiAbility* ability : listAbilities) {
        ability->SetUi(ability->type, record.IsActive(ability->id));
        // Frames the frontier: nodes not yet learned that touch the start or a learned one.
        ability->SetSelect(ability->IsAbleToLearn() && !ability->IsOpen());
        // Set on every update and not just once, because OnClick_Tool replaces it. EndTool relies
        // on this to bring the normal taps back.
        ability->SetCallBack(this, [this](UiAbility* tapped) { OnClick_Normal(tapped); });
    }
    tAbilityLeft->SetText(Format("{0}", record.GetAbilityCount()));
    oBtnReset->SetActive(!record.l_ab3.empty());
    oBtnSeasonGrowth->SetActive(Lobby::IsNormalStageOpen(TutoType::SeasonGrowth));
}

void Ability_Growth::OnClick_Normal(UiAbility* tapped) {
    if (tapped->start) {
        return;
    }
    // The popup runs its action later, so it is given a handle and not the bare pointer.
    const Handle<UiAbility> chosen = tapped;
    auto* info = PopUpManager::Show<Popup_AbilityInfo>();
    info->SetUi(*tapped, this, [this, chosen] { Learn({chosen}); });
    // Brings back the frontier frames, which the loop below takes away while the popup is up.
    info->AddCallBack(this, [this] { UpdateUi(); });
    for (UiAbility* ability : listAbilities) {
        // A node out of reach still opens its popup, but gets no frame.
        ability->SetSelect(ability == tapped && tapped->IsAbleToLearn());
    }
}

void Ability_Growth::Learn(const std::vector<Handle<UiAbility>>& nodes) {
    if (nodes.empty()) {
        return;
    }
    // The path is paid for as a whole. Two nodes at 1 and 2 points need 3, and a player with 2
    // gets neither, as no request is sent.
    int points = 0;
    std::int64_t gold = 0;
    for (const UiAbility* ability : nodes) {
        points += ability->GetNeedPoint();
        gold += AbilityHelper::GetNeedGold(ability->id);
    }
    if (HeroData::info().GetAbilityCount() < points || !CostData::info().IsCost(RewardType::Gold, gold)) {
        ShopPopups::NoCost();
        return;
    }
    // Paired with the call that opens the answer below. That one comes before the success check,
    // so a failed request lifts the network state as well.
    PopUpManager::Network(true);
    // The answer keeps its own copy of the nodes: the argument may be selection_, which the next
    // use of the tool clears.
    API::LearnAbility(IdsOf(nodes), {this, [this, nodes](const ApiCallBack& result) {
                                         PopUpManager::Network(false);
                                         if (!result.success) {
                                             ShopPopups::NetworkError();
                                             return;
                                         }
                                         // A refused learn answers with success and learns nothing.
                                         bool learned = false;
                                         for (UiAbility* ability : nodes) {
                                             if (HeroData::info().IsActive(ability->id)) {
                                                 ability->ShowEf();
                                                 learned = true;
                                             }
                                         }
                                         // Runs after a refused learn too, so the board again
                                         // shows what the record holds.
                                         UpdateUi();
                                         if (learned) {
                                             Sound_Manager::Play_Sound("Ability_Learn");
                                         }
                                     }});
}

void Ability_Growth::OnClick_Tool() {
    // The frames of the frontier would read as a selection: the path starts from the learned nodes alone.
    selection_.clear();
    for (UiAbility* ability : listAbilities) {
        ability->SetSelect(false);
        ability->SetCallBack(this, [this](UiAbility* tapped) { OnClick_ToolNode(tapped); });
    }
    auto* helper = PopUpManager::Show<Popup_AbilityHelper>();
    helper->SetText(Lan::Get("Str_AbilityHelper"))->SetBtn(true, true)->SetCallBack(this, [this] {
        // If nothing was picked the list is empty, and Learn returns without a request or a
        // message.
        Learn(selection_);
    });
    // It runs before the answer, so it leaves the selection for the yes button.
    helper->AddCallBack(this, [this] { EndTool(); });
}

void Ability_Growth::OnClick_ToolNode(UiAbility* tapped) {
    const auto selected = [this](const UiAbility* ability) {
        return std::ranges::find(selection_, ability) != selection_.end();
    };
    // A second tap does not take a node out of the path. Closing the helper and starting again is
    // the way to drop it.
    if (tapped->IsOpen() || selected(tapped)) {
        return;
    }
    // The path grows outwards. Where A touches the start and B touches only A, tapping B first
    // does nothing, while A and then B takes both. The selection thus stays in an order in which
    // each node joins a learned or an earlier one, and Learn sends the ids in that order.
    const bool joins = std::ranges::any_of(
        tapped->l_adj, [&](const UiAbility* next) { return next->IsOpen() || selected(next); });
    if (!joins) {
        return;
    }
    selection_.emplace_back(tapped);
    tapped->SetSelect(true);
}

void Ability_Growth::EndTool() {
    for (UiAbility* ability : listAbilities) {
        ability->SetSelect(false);
    }
    // Draws the frontier frames again and replaces the tool's tap action on each node with the
    // normal one.
    UpdateUi();
}

void Ability_Growth::OnClick_Reset() {
    // Checked before the warning, so a player who cannot pay is not asked to confirm. The same
    // constant goes into the request, which keeps the price checked and the price sent equal.
    if (!CostData::info().IsCost(RewardType::Dia, kResetDia)) {
        ShopPopups::NoCost();
        return;
    }
    Popup_Common::Show(Lan::Get("Warning_AbilityReset"))->SetCallBack(this, [this] {
        API::ResetAbility(kResetDia, ShopPopups::WaitForRewards(this, [this] { UpdateUi(); }));
    });
}

}  // namespace game
