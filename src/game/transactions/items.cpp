// Levelling, rerolling, swapping and breaking items.

#include "game/catalogue/item_types.h"
#include "game/foundation/lists.h"
#include "game/transactions/salvage.h"

namespace game {
using namespace transaction;

namespace {

// An item that has left the storage since the screen showed it must not be paid for, or taken, a second time.
bool IsStored(const ItemData::Item& item) {
    // Only the id is compared, so a copy whose abilities were changed still matches. HeritageItem
    // depends on this.
    return FindEntry(ItemData::info().l_lamp, &ItemData::Item::id, item.id) != nullptr;
}

// LampItem hands the item over, and the line only tells the caller about it. Callers therefore
// append it after GetRewards has run instead of passing it through.
Reward TakeIntoUse(const ItemData::Item& lamp) {
    Reward line = Reward::GetReward(RewardType::Item, ItemData::info().LampItem(lamp));
    CostData::info().DoEtc(EtcType::Lamp, 1);
    Report({{MissionType::_30, 1}, {MissionType::_36, 1}});
    return line;
}

void ReportDiscarded(size_t items) {
    Report({{MissionType::_30, static_cast<int>(items)}, {MissionType::_34, static_cast<int>(items)}});
}

}  // namespace

// Removes the items and works out what they break into, but grants nothing: callers must pass the
// result to GetRewards.
Rewards API::DiscardItem(const std::vector<ItemData::Item>& items) {
    Salvage salvage(Chart::Chart_Grade, {RewardType::Cube_Select, RewardType::Cube_Select_Piece},
                    {RewardType::Cube_Random, RewardType::Cube_Random_Piece});
    for (const ItemData::Item& item : items) {
        salvage.Add(item.g);
        ItemData::info().DiscardItem(item.id);
    }
    // Lines reads the pieces held now, so it must follow the last Add and its result must be
    // granted before the balance changes. With 70 held and 50 gained it gives one cube and a piece
    // line of -50, leaving 20.
    Rewards lines = salvage.Lines();
    if (const auto godItems = std::ranges::count(items, ItemGrade::God, &ItemData::Item::g); godItems > 0) {
        lines.push_back(Line(RewardType::ItemLvUp, godItems));
    }
    return lines;
}

void API::LevelUpItem(ItemType t, int lv, Listener callBack) {
    Change(callBack, [=] {
        // The item is looked up before TryPay, so an empty slot costs nothing. The price is one
        // ItemLvUp per level.
        if (ItemData::Item* item = ItemData::info().GetItem(t); item && TryPay(RewardType::ItemLvUp, lv)) {
            item->LvUp(lv);
        }
    });
}

void API::ResetItemAD(ItemType t, Listener callBack) {
    Change(callBack, [=] {
        if (ItemData::Item* item = ItemData::info().GetItem(t)) {
            item->ResetAD();
            GetRewards({Line(RewardType::Cube_Random, -1)});
            Report({{MissionType::_35, 1}});
        }
    });
}

void API::ResetItemAD(ItemType t, const ItemData::Item& newItem, Listener callBack) {
    Change(callBack, [=] {
        if (ItemData::Item* item = ItemData::info().GetItem(t)) {
            // Only the abilities are taken over; grade, id and the rest stay those of the item in
            // use.
            item->l_ab = newItem.l_ab;
            Report({{MissionType::_35, 1}});
        }
    });
}

void API::LampItem(const ItemData::Item& lamp, const std::optional<ItemData::Item>& origin,
                   Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        if (!IsStored(lamp)) {
            return {};
        }
        // Without an origin nothing is broken and the new item's line stands alone. Otherwise the
        // old item is broken and paid out before the new one goes into use.
        Rewards lines = origin ? GetRewards(DiscardItem({*origin})) : Rewards();
        lines.push_back(TakeIntoUse(lamp));
        return lines;
    });
}

void API::HeritageItem(const ItemData::Item& lamp, const ItemData::Item& origin, Listener callBack) {
    ItemData::Item heir = lamp;
    // The heir is the new item with the old one's abilities. It keeps the new item's id, by which
    // storage is searched.
    heir.l_ab = origin.l_ab;
    Grant(callBack, [=]() -> Rewards {
        if (!IsStored(heir)) {
            return {};
        }
        Rewards lines = GetRewards(DiscardItem({origin}));
        lines.push_back(TakeIntoUse(heir));
        CostData::info().UseCost(RewardType::ItemAbilityHeritage, 1);
        return lines;
    });
}

void API::DiscardItem(const ItemData::Item& item, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        if (!IsStored(item)) {
            return {};
        }
        ReportDiscarded(1);
        return GetRewards(DiscardItem({item}));
    });
}

void API::DiscardUnderGradeItems(ItemGrade itemGrade, Listener callBack) {
    Grant(callBack, [=] {
        // A copy is needed because DiscardItem removes entries from the storage while it walks the
        // list it was given.
        std::vector<ItemData::Item> stored = ItemData::info().l_lamp;
        // Items above the given grade are dropped from the copy and so kept by the player; items
        // of exactly that grade are broken as well.
        std::erase_if(stored, [=](const ItemData::Item& item) { return item.g > itemGrade; });
        ReportDiscarded(stored.size());
        return GetRewards(DiscardItem(stored));
    });
}

}  // namespace game
