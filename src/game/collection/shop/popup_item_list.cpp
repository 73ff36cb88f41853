/*
 * Fills a grid of reward cells with what a source can give. A random box goes through Contents,
 * which lists its results, and ShowEvenly, which gives each the same share; SetBox works out a
 * chance per item from chart weights; maps and other sources end in the two-list SetUi, which
 * shows no chances. Each route hides the cells of the last opening before it fills the grid again.
 */
#include "game/collection/shop/popup_item_list.h"

#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/catalogue/shop_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/cost_data.h"
#include "game/player/hero_data.h"

namespace game {
namespace {

// Lowest grade first. The sort is stable, so entries of one grade keep the order in which the
// helper listed them.
template <class Entry, class GradeOf>
void SortByGrade(std::vector<Entry>& entries, GradeOf gradeOf) {
    std::ranges::stable_sort(entries, {}, [&](Entry entry) { return ToInt(gradeOf(entry)); });
}

// A source named in a chart cell; one that is empty or unknown drops what is marked for no source.
ItemAcquisition SourceOf(const std::string& name) {
    return FindEnum<ItemAcquisition>(name).value_or(ItemAcquisition::None);
}

// An item qualifies when its minimum grade is not above the box's, but it is listed at the box's
// grade. For grade 3, an item with minimum 1 appears as grade 3 and one with minimum 4 is left
// out.
std::vector<Reward> RandomItems(ItemGrade grade, const std::function<bool(ItemType)>& keep) {
    std::vector<Reward> entries;
    for (const ItemType item : ItemHelper::GetAllItems(ItemAcquisition::All)) {
        if (ToInt(ItemHelper::GetMinimumItemGrade(item)) <= ToInt(grade) && keep(item)) {
            entries.push_back(Reward::GetReward(RewardType::Item, 1, item, grade, 1));
        }
    }
    return entries;
}

// One entry for each combination of type, piece and rune: 5 types, 4 pieces and 2 runes would give
// 40 entries.
std::vector<Reward> Relics(RelicsGrade grade, const std::vector<int>& pieces) {
    std::vector<Reward> entries;
    for (const RelicsType type : RelicsHelper::GetAllRelics()) {
        for (const int piece : pieces) {
            for (const RuneType rune : RelicsHelper::GetAllRune()) {
                entries.push_back(Reward::GetReward(RewardType::Relics, 1, type, grade, rune, piece));
            }
        }
    }
    return entries;
}

// For the graded kinds `id` is the grade. The meaning of `id2` depends on the kind: a "Sort"
// value, a relic piece or a row of the map chart. A kind with no case here gives an empty list.
std::vector<Reward> Contents(const Reward& box) {
    const int g = box.id;
    const ItemGrade itemGrade{g};
    std::vector<Reward> entries;
    switch (box.rewardType) {
    case RewardType::RandItem:
    case RewardType::RandItemLv20:
        return RandomItems(itemGrade, [](ItemType item) {
            return ChartManager::GetDataInt(Chart::Chart_Item, item, "Box_Rand") != 0;
        });
    case RewardType::RandItemSort:
        return RandomItems(itemGrade, [sort = box.id2](ItemType item) {
            return ChartManager::GetDataInt(Chart::Chart_Item, item, "Sort") == sort;
        });
    // Heroes and towers have one fixed grade, so theirs must equal the box's; items and pets only
    // have a minimum, so they are compared with <=.
    case RewardType::RandHero:
        for (const UnitType hero : HeroHelper::GetAllHeroes()) {
            if (ToInt(HeroHelper::GetGrade(hero)) == g) {
                entries.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
            }
        }
        return entries;
    case RewardType::RandTower:
        for (const UnitType tower : TowerHelper::GetAllTowers()) {
            if (ToInt(TowerHelper::GetTowerGrade(tower)) == g) {
                entries.push_back(Reward::GetReward(RewardType::Tower, 1, ToInt(tower)));
            }
        }
        return entries;
    case RewardType::RandPet:
        for (const UnitType pet : PetHelper::GetAllPets(ItemAcquisition::All)) {
            if (ToInt(PetHelper::GetMinimumPetGrade(pet)) <= g) {
                entries.push_back(Reward::GetReward(RewardType::Pet, 1, pet, PetGrade{g}));
            }
        }
        return entries;
    // Houses are narrowed by the player's account level, not by grade; each one returned is listed
    // at the box's grade.
    case RewardType::RandHouse:
        for (const HouseType house :
             HouseHelper::GetAll(ItemAcquisition::All, HeroData::info().GetAccountLv())) {
            entries.push_back(Reward::GetReward(RewardType::House, 1, house, HouseGrade{g}));
        }
        return entries;
    case RewardType::RandRelics:
        return Relics(RelicsGrade{g}, {0, 1, 2, 3});
    case RewardType::RandPieceRelics:
        return Relics(RelicsGrade{g}, {box.id2});
    case RewardType::RandItemDungeon: {
        const std::optional<ItemAcquisition> source =
            FindEnum<ItemAcquisition>(ChartManager::GetData(Chart::Chart_MapManager, box.id2, "ItemDrop"));
        // A map whose "ItemDrop" names no known source lists nothing here, whereas SourceOf would
        // turn it into None.
        if (!source) {
            return entries;
        }
        for (const ItemType item : ItemHelper::GetCandidates(*source, itemGrade)) {
            entries.push_back(Reward::GetReward(RewardType::Item, 1, item, itemGrade, 1));
        }
        return entries;
    }
    case RewardType::RandomSkin:
        for (const int skin : HeroHelper::GetAllSkins()) {
            // Skins the player already has are left out, so the even share is spread over the
            // rest: with 4 left, each shows 25.00%.
            if (!HeroData::info().IsSkin(skin) &&
                ChartManager::GetDataInt(Chart::Chart_Skin, skin, "NotRandomSkin") != 1) {
                entries.push_back(Reward::GetReward(RewardType::Skin, 1, skin));
            }
        }
        return entries;
    default:
        return entries;
    }
}

}  // namespace

REGISTER_COMPONENT(Popup_ItemList);

void Popup_ItemList::Load(const Element& element) {
    DropListScreen::Load(element);
    tExplain = node()->Find<Label>("tExplain");
    listRewards.emplace_back(node()->Find<UiRewardElement>("uiElement"));
}

UiRewardElement* Popup_ItemList::GetUi(size_t idx) {
    return ShowCell(listRewards, idx);
}

// Eight entries show 12.50% each. Shares are rounded one by one, so three entries show 33.33% and
// add up to 99.99. With no entries the loop does not run and the grid stays hidden.
void Popup_ItemList::ShowEvenly(const std::vector<Reward>& entries) {
    HideCells(listRewards);
    const float share = 100.f / static_cast<float>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        UiRewardElement* cell = GetUi(i);
        cell->SetReward(entries[i]);
        cell->SetText(fmt::format("{:.2f}%", share));
    }
}

void Popup_ItemList::SetUi(const Reward& reward) {
    ShowEvenly(Contents(reward));
}

// An item can come out at its minimum grade or any higher one, so its weight is the sum of the
// grade weights from that minimum up. With weights 60, 30, 10 and two items of minimum 0 and 1,
// the sums are 100 and 40, the total 140, and the cells show 71.4286% and 28.5714%.
void Popup_ItemList::SetBox() {
    HideCells(listRewards);
    const ShopID box = ShopID::Box_Item;
    const int level = ShopHelper::GetBoxLv(box, CostData::info().GetShopBuyCount(box));
    // The chart's columns count one higher than the level: level 0 reads "Lv_1".
    const std::vector<float> weights =
        ChartManager::GetFloatList(Chart::Chart_BoxPer, box, fmt::format("Lv_{}", level + 1));
    std::vector<ItemType> items = ItemHelper::GetAllItems(ItemAcquisition::Box);
    SortByGrade(items, ItemHelper::GetMinimumItemGrade);
    // An item whose minimum grade lies past the end of the weights has no chance at this level, so
    // it gets no cell.
    std::erase_if(items, [&](ItemType item) {
        return ToInt(ItemHelper::GetMinimumItemGrade(item)) >= std::ssize(weights);
    });
    // Runs parallel to `items`, so the sort and the removal above must be finished before it is
    // filled.
    std::vector<float> drawn;
    float total = 0;
    for (const ItemType item : items) {
        float weight = 0;
        for (size_t g = static_cast<size_t>(ToInt(ItemHelper::GetMinimumItemGrade(item))); g < weights.size();
             ++g) {
            weight += weights[g];
        }
        drawn.push_back(weight);
        total += weight;
    }
    // A second pass, because no percentage is known until the total is. A total of zero shows
    // 0.0000% instead of dividing by it.
    for (size_t i = 0; i < items.size(); ++i) {
        UiRewardElement* cell = GetUi(i);
        cell->SetReward(
            Reward::GetReward(RewardType::Item, 1, items[i], ItemHelper::GetMinimumItemGrade(items[i]), 1));
        cell->SetText(fmt::format("{:.4f}%", total > 0 ? drawn[i] * 100 / total : 0.f));
    }
}

void Popup_ItemList::SetMapID(int mapID) {
    const ItemAcquisition items = SourceOf(ChartManager::GetData(Chart::Chart_MapManager, mapID, "ItemDrop"));
    const ItemAcquisition pets = SourceOf(ChartManager::GetData(Chart::Chart_MapManager, mapID, "PetDrop"));
    SetUi(ItemHelper::GetAllItems(items), PetHelper::GetAllPets(pets));
}

void Popup_ItemList::SetUi(ItemAcquisition acquisition) {
    SetUi(ItemHelper::GetAllItems(acquisition), {});
}

// Taken by value because both lists are sorted in place. Pets carry on the same index, so they
// follow the last item in one grid.
void Popup_ItemList::SetUi(std::vector<ItemType> items, std::vector<UnitType> pets) {
    HideCells(listRewards);
    SortByGrade(items, ItemHelper::GetMinimumItemGrade);
    SortByGrade(pets, PetHelper::GetMinimumPetGrade);
    size_t index = 0;
    for (const ItemType item : items) {
        UiRewardElement* cell = GetUi(index++);
        cell->SetReward(
            Reward::GetReward(RewardType::Item, 1, item, ItemHelper::GetMinimumItemGrade(item), 1));
        // Cells are reused between openings, so a percentage from an earlier box has to be
        // cleared.
        cell->SetText("");
    }
    for (const UnitType pet : pets) {
        UiRewardElement* cell = GetUi(index++);
        cell->SetReward(Reward::GetReward(RewardType::Pet, 1, pet, PetHelper::GetMinimumPetGrade(pet)));
        cell->SetText("");
    }
    tExplain->SetText(Lan::Get("Str_AcquisionItemEx"));
}

}  // namespace game
