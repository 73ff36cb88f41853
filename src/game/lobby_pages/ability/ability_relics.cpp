/*
 * Draws the relics menu from saved state. UpdateUi rebuilds the whole view from RelicsData and
 * LocalSaving: one card list per piece, the worn slots, the set bonuses, the preset toggles and
 * the red dot. Load collects the nodes that OnCreate and the drawing methods rely on, and OnCreate
 * builds the filter table that IsKept later indexes with the dropdown's value. Cards and bonus
 * entries are reused between redraws, so each redraw hides the old ones first and then shows as
 * many as it needs.
 */
#include "game/lobby_pages/ability/ability_relics.h"

#include "engine/scene/element.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/label.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/relics_helper.h"
#include "game/collection/relics/relics_order.h"
#include "game/collection/relics/relics_screens.h"
#include "game/display/relics_display.h"
#include "game/display/stat_display.h"
#include "game/display/ui_texts.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/common_dialogs.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/popups/shop_popups.h"
#include "game/foundation/red_dots.h"
#include "game/foundation/text_format.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/player/brand_new.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/relics_rules.h"
#include "game/transactions/api.h"

namespace game {

namespace {

constexpr int kInfoLines = 6;
// Bulk selling reaches up to Legendary; God relics are sold one by one.
constexpr int kHighestSoldInBulk = 6;

}  // namespace

REGISTER_COMPONENT(Ability_Relics);

void Ability_Relics::Load(const Element& element) {
    // The template card sits in the list of piece 0; the other pieces get their first card by
    // cloning it in ShowPiece.
    _uiItemElement = node()->Find("pieces/piece0/list/relic");
    for (int piece = 0; piece < RelicsData::Relics::PIECES; ++piece) {
        l_trParents.emplace_back(node()->Find(Format("pieces/piece{0}/list", piece)));
    }
    for (Toggle* preset : node()->Find("presets")->AllInChildren<Toggle>()) {
        l_preset.emplace_back(preset);
    }
    tCount = node()->Find<Label>("tCount");
    empty_ = node()->Find("empty");
    for (UiSimple2* slot : node()->Find("worn")->AllInChildren<UiSimple2>()) {
        listSimples.emplace_back(slot);
    }
    // One entry is enough here, because ShowSetBonuses asks ShowCell for as many as there are
    // active bonuses.
    _listAbilityOn.emplace_back(node()->Find<UiSimple>("sets/set"));
    dropdown = node()->Find<Dropdown>("dropdown");
    Expose("OnClick_Preset",
           Action([this](const std::string& preset) { OnClick_Preset(RequireInt(preset)); }));
    Expose("OnClick_Sort", &Ability_Relics::OnClick_Sort);
    Expose("OnClick_Info", &Ability_Relics::OnClick_Info);
    Expose("OnClick_Discard", &Ability_Relics::OnClick_Discard);
}

// Fills options and dictDropdown in step, so that the dropdown's value is also the index of its
// filter. With 2 types and 3 runes, option 0 keeps everything, 1 and 2 are the types, and 3 to 5
// are the runes. An entry added to one list must be added to the other at the same place.
void Ability_Relics::OnCreate() {
    std::vector<std::string> options{Lan::Get("Str_All")};
    dictDropdown = {{}};
    for (const RelicsType type : RelicsHelper::GetAllRelics()) {
        options.push_back(RelicsDisplay::GetNameOrigin(type));
        dictDropdown.push_back({Filter::Kind::Type, ToInt(type)});
    }
    for (const RuneType rune : RelicsHelper::GetAllRune()) {
        options.push_back(RelicsDisplay::GetNameOrigin(rune));
        dictDropdown.push_back({Filter::Kind::Rune, ToInt(rune)});
    }
    dropdown->SetOptions(std::move(options));
    dropdown->changed.Add(this, [this](int) { OnSortChanged(); });
    _dictItemElements[0].emplace_back(_uiItemElement->Get<UiRelicsElement>());
}

void Ability_Relics::Show() {
    node()->SetActive(true);
    UpdateUi();
}

void Ability_Relics::Hide() {
    node()->SetActive(false);
}

// Safe to call repeatedly, since nothing is carried over from the last drawing. The count and the
// empty line look at all owned relics, not at the filtered ones, so a filter that matches nothing
// leaves the lists blank without the empty line.
void Ability_Relics::UpdateUi() {
    for (int piece = 0; piece < RelicsData::Relics::PIECES; ++piece) {
        ShowPiece(piece);
    }
    tCount->SetText(Format("{0}/{1}", RelicsData::info().l_r.size(), RelicsData::Storage));
    empty_->SetActive(RelicsData::info().l_r.empty());
    ShowWorn();
    ShowSetBonuses();
    const int chosen = LocalSaving::GetInventory().p_idx;
    for (size_t i = 0; i < l_preset.size(); ++i) {
        // Set without notifying, so that drawing the chosen preset does not count as a tap on it.
        // The index is compared with std::cmp_equal because i is unsigned and p_idx is an int.
        l_preset[i]->SetOnWithoutNotify(std::cmp_equal(i, chosen));
    }
    RedDots::SetTicker(TickerType::Relics, !LocalSaving::GetBrandNew().l_newRelics.empty());
}

// Orders the whole collection and picks out one piece's relics, so each list follows the same
// chosen order.
void Ability_Relics::ShowPiece(int piece) {
    std::vector<Handle<UiRelicsElement>>& cards = _dictItemElements[piece];
    HideCells(cards);
    Inventory& inventory = LocalSaving::GetInventory();
    const BrandNew& marks = LocalSaving::GetBrandNew();
    size_t shown = 0;
    for (const RelicsData::Relics& relics : OrderRelics(RelicsData::info().l_r, inventory.relicsSort)) {
        if (relics.p != piece) {
            continue;
        }
        // ShowCell needs a first card to work from, and only piece 0 was given one in OnCreate.
        if (cards.empty()) {
            cards.emplace_back(_uiItemElement->Clone(l_trParents.at(piece))->Get<UiRelicsElement>());
        }
        UiRelicsElement* card = ShowCell(cards, shown++);
        card->SetUi(relics);
        card->SetUi(marks.IsRelicsNew(relics.id), marks.IsRelicsLock(relics.id),
                    inventory.IsRelicsEquipped(relics.id));
        // IsKept reads the relic back from the card, so this has to come after SetUi. A relic that
        // is filtered out still takes up a card, which is merely switched off.
        card->node()->SetActive(IsKept(*card));
    }
}

bool Ability_Relics::IsKept(const UiRelicsElement& card) const {
    // Relies on the order built in OnCreate; at() throws if the dropdown's value has no entry in
    // the table.
    const Filter& filter = dictDropdown.at(static_cast<size_t>(dropdown->value()));
    switch (filter.kind) {
    case Filter::Kind::Type:
        return ToInt(card.GetRelics().t) == filter.value;
    case Filter::Kind::Rune:
        return ToInt(card.GetRelics().r) == filter.value;
    case Filter::Kind::All:
        break;
    }
    return true;
}

void Ability_Relics::ShowWorn() {
    const RelicsRules::Equips worn = RelicsRules::GetEquips();
    for (size_t slot = 0; slot < listSimples.size(); ++slot) {
        UiSimple2* cell = listSimples[slot];
        Button* tap = cell->node()->Get<Button>();
        // Slots beyond the end of worn count as empty. The conditional yields a temporary
        // optional, and binding it to a const reference keeps it alive until the end of the loop
        // body.
        const std::optional<RelicsData::Relics>& relics = slot < worn.size() ? worn[slot] : std::nullopt;
        cell->EnableSprite(relics.has_value(), relics.has_value());
        // An empty slot has nothing to open.
        tap->SetInteractable(relics.has_value());
        if (!relics) {
            // The cell may still hold the callback of a relic worn earlier, so it is replaced with
            // an empty one.
            cell->AddCallBack(this, {});
            continue;
        }
        cell->SetUi(RelicsDisplay::GetRelicsSprite(relics->t, relics->p),
                    RelicsDisplay::GetRuneSprite(relics->r, relics->g));
        // The relic is copied into the callback, because the local optional is gone by the time of
        // a tap.
        cell->AddCallBack(this,
                          [relics = *relics] { PopUpManager::Show<Popup_RelicsInfo>()->SetUi(relics); });
    }
}

// Type bonuses come first, then rune bonuses; both draw from the same cells through the running
// index next.
void Ability_Relics::ShowSetBonuses() {
    HideCells(_listAbilityOn);
    const RelicsRules::Equips worn = RelicsRules::GetEquips();
    size_t next = 0;
    const auto show = [&](std::string_view sprite, const std::string& name,
                          const RelicsHelper::SetValue& value, int count) {
        const std::string explain = UiTexts::ConvertDigitToColor(
            name + " : " + StatDisplay::GetStatExplain(value.stat, value.For(count)));
        UiSimple* entry = ShowCell(_listAbilityOn, next++);
        entry->SetUi(explain, sprite);
        // The callback outlives this call, so it owns a string copied from the sprite view and its
        // own copy of the text.
        entry->AddCallBack(this, [sprite = std::string(sprite), explain] {
            PopUpManager::Show<Popup_Simple>(PopUpState::Popup_RelicsSetInfo)->SetUi(sprite, explain);
        });
    };
    for (const auto& [type, count] : RelicsRules::GetRelicsSet(worn)) {
        // The flag is true only when the type is worn in all PIECES pieces, and it picks the
        // sprite accordingly.
        show(RelicsDisplay::GetRelicsSetSprite(type, count == RelicsData::Relics::PIECES),
             RelicsDisplay::GetNameOrigin(type), RelicsHelper::GetSetValue(type), count);
    }
    for (const auto& [rune, count] : RelicsRules::GetRuneSet(worn)) {
        // Rune bonuses use the Elite sprite whatever the grades of the worn relics.
        show(RelicsDisplay::GetRuneSprite(rune, RelicsGrade::Elite), RelicsDisplay::GetNameOrigin(rune),
             RelicsHelper::GetSetValue(rune), count);
    }
}

void Ability_Relics::OnClick_Preset(int preset) {
    LocalSaving::GetInventory().SetPreset(preset);
    UpdateUi();
}

void Ability_Relics::OnSortChanged() {
    UpdateUi();
}

// Steps to the next order and wraps around at Max: if Max were 3, order 2 would give (2 + 1) % 3 =
// 0. Nothing is redrawn here; the new order appears with the next UpdateUi, which Page_Ability
// calls on InventoryChanged while the relics menu is selected.
void Ability_Relics::OnClick_Sort() {
    Inventory& inventory = LocalSaving::GetInventory();
    const int next = (ToInt(inventory.relicsSort) + 1) % ToInt(RelicsInventorySort::Max);
    inventory.SetSort(static_cast<RelicsInventorySort>(next));
}

void Ability_Relics::OnClick_Info() {
    Popup_Info::ShowNumbered("Str_Info", "Str_RelicsInfo_{0}", kInfoLines);
}

void Ability_Relics::OnClick_Discard() {
    auto* picker = PopUpManager::Show<Popup_StorageChuck>();
    // The first callback writes the grade's name and colour back into the popup through a raw
    // pointer, so it may run only while that popup exists. The second one does the selling.
    picker->SetUi(
        Lan::Get("Str_DiscardConfirm_Relics"), kHighestSoldInBulk, this,
        [picker](int grade) {
            const auto g = static_cast<RelicsGrade>(grade);
            picker->SetUi(RelicsDisplay::GetGradeName(g), RelicsDisplay::GetGradeColor(g));
        },
        [this](int grade) { SellAll(grade); });
}

// Only sends the request. The relics are not removed locally here, and what follows is left to the
// callback that WaitForRewards returns.
void Ability_Relics::SellAll(int grade) {
    API::SellAllRelics(static_cast<RelicsGrade>(grade),
                       ShopPopups::WaitForRewards(this, {}, ShopPopups::IfNothing::NoPopup));
}

}  // namespace game
