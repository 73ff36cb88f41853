// The one place where rewards become property.

#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/analytics_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/etc.h"
#include "game/player/hero_data.h"
#include "game/player/house_data.h"
#include "game/player/item_rules.h"
#include "game/player/local_saving.h"
#include "game/player/pet_data.h"
#include "game/player/tower_data.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

// What the "Lv20" kinds add to the level that the account's items have.
constexpr int kItemLevelBonus = 20;
// Paid by AddRandomSkin when no skin is left to give.
constexpr int kDiaInPlaceOfASkin = 10000;
constexpr int kPreRegisterDia = 1500;
constexpr int kPreRegisterGold = 3000;

// Applies rewards to the record, and collects the lines that show what was given.
class Granter {
public:
    // Tries the three special kinds in turn. The first that returns true has also added its own
    // lines; a reward that none of them takes is booked as an amount and shown unchanged.
    void Apply(const Reward& r);

    // Can differ from what was asked for: a random item appears as the item that was drawn, and
    // one reward may leave several lines.
    Rewards granted;

private:
    // Each returns false for a type that is not of its kind.
    bool ApplyCollectible(const Reward& r);
    bool ApplyChosen(const Reward& r);
    bool ApplySubstitute(const Reward& r);
    // Changes the player's record but adds no line. Apply adds the line for it.
    static void ApplyAmount(const Reward& r);

    // The line is made from what AddItem on the record returns, not from the argument. Pets,
    // houses and relics do the same.
    void AddItem(const ItemData::Item& item);
    void AddItem(ItemType type, const Reward& r);
    void AddPet(const PetData::Pet& pet) {
        granted.push_back(Reward::GetReward(RewardType::Pet, PetData::info().AddPet(pet)));
    }
    void AddHouse(const HouseData::House& house) {
        granted.push_back(Reward::GetReward(RewardType::House, HouseData::info().AddHouse(house)));
    }
    void AddRelics(const RelicsData::Relics& relics) {
        granted.push_back(Reward::GetReward(RewardType::Relics, RelicsData::info().AddRelics(relics)));
    }
    void AddTower(UnitType t, int cd);
    void AddHero(UnitType t, int cd);
    void AddRandomHeroes(HeroGrade grade, int count);
    void AddRandomSkin();
    static void AddExp(std::int64_t amount);
};

void Granter::Apply(const Reward& r) {
    if (!ApplyCollectible(r) && !ApplyChosen(r) && !ApplySubstitute(r)) {
        ApplyAmount(r);
        granted.push_back(r);
    }
}

bool Granter::ApplyCollectible(const Reward& r) {
    const auto count = static_cast<int>(r.count);
    // Runs the body once per unit, so random kinds are drawn afresh each time: a count of 3 can
    // give three different items. A count of zero adds nothing but still returns true, which keeps
    // the reward from being booked as an amount.
    const auto repeat = [count](const std::function<void()>& add) {
        for (int i = 0; i < count; ++i) {
            add();
        }
        return true;
    };
    constexpr ItemAcquisition kAnySource = ItemAcquisition::All;
    switch (r.rewardType) {
    case RewardType::Item:
    case RewardType::ItemLv20:
        return repeat([&] { AddItem(r.item()); });
    case RewardType::RandItem:
    case RewardType::RandItemLv20:
        // For random kinds the id holds the grade, not a type. The sort and the dungeon kinds
        // below carry their second choice, a sort or a map, in id2.
        return repeat([&] { AddItem(ItemHelper::GetRandItem(kAnySource, ItemGrade{r.id}, true), r); });
    case RewardType::RandItemSort:
        return repeat([&] { AddItem(ItemHelper::GetRandItem(ItemGrade{r.id}, ItemSort{r.id2}, true), r); });
    case RewardType::RandItemDungeon:
        return repeat([&] { AddItem(ItemHelper::GetMapRandDrop(r.id2, ItemGrade{r.id}), r); });
    case RewardType::Pet:
        return repeat([&] { AddPet(r.pet()); });
    case RewardType::RandPet:
        return repeat([&] {
            AddPet(PetData::Pet().Init(PetHelper::GetRandPet(PetGrade{r.id}, kAnySource), PetGrade{r.id}));
        });
    case RewardType::House:
        return repeat([&] { AddHouse(r.house()); });
    case RewardType::RandHouse:
        return repeat([&] {
            const HouseType type =
                HouseHelper::GetRandHouse(HouseGrade{r.id}, kAnySource, HeroData::info().GetAccountLv());
            AddHouse(HouseData::House().Init(type, HouseGrade{r.id}));
        });
    case RewardType::Relics:
        return repeat([&] { AddRelics(r.relics()); });
    case RewardType::RandRelics:
        return repeat([&] { AddRelics(RelicsData::Relics().Init(RelicsGrade{r.id})); });
    case RewardType::RandTower:
        return repeat(
            [&] { AddTower(MainUiHelper::PickOne(TowerHelper::GetGradeTowers(TowerGrade{r.id})), 1); });
    // Towers and heroes named outright pass the whole count in one call and give one line, while
    // random ones are picked unit by unit.
    case RewardType::Tower:
        AddTower(UnitType{r.id}, count);
        return true;
    case RewardType::Hero:
        AddHero(UnitType{r.id}, count);
        return true;
    case RewardType::RandHero:
        AddRandomHeroes(HeroGrade{r.id}, count);
        return true;
    default:
        return false;
    }
}

// The screen has stored one choice for each unit of the count.
bool Granter::ApplyChosen(const Reward& r) {
    const Etc::RewardSelection& chosen = LocalSaving::GetEtc().rewardSelection;
    switch (r.rewardType) {
    case RewardType::SelectItem:
    case RewardType::SelectItemLv20:
        for (const ItemType type : chosen.GetItems()) {
            AddItem(type, r);
        }
        return true;
    case RewardType::SelectTower:
        for (const UnitType tower : chosen.GetTowers()) {
            // Stored towers of another grade are passed over, so a reward gives only towers of the
            // grade it stands for.
            if (TowerHelper::GetTowerGrade(tower) == TowerGrade{r.id}) {
                AddTower(tower, 1);
            }
        }
        return true;
    case RewardType::SelectHero:
        for (const UnitType hero : chosen.GetHeroes()) {
            AddHero(hero, 1);
        }
        return true;
    case RewardType::SelectRelics:
        for (const RelicsData::Relics& relics : chosen.GetRelics()) {
            AddRelics(relics);
        }
        return true;
    default:
        return false;
    }
}

// The kinds that show as something other than themselves.
bool Granter::ApplySubstitute(const Reward& r) {
    switch (r.rewardType) {
    case RewardType::RandomSkin:
        AddRandomSkin();
        return true;
    // Goes back through Apply, so the result shows a Dia line and a Gold line in place of the
    // original reward.
    case RewardType::PreRegister:
        Apply(Line(RewardType::Dia, kPreRegisterDia));
        Apply(Line(RewardType::Gold, kPreRegisterGold));
        return true;
    // Only shows a line of -1 Dia. It is added straight to the list, without Apply, so the balance
    // does not change.
    case RewardType::Joke:
        granted.push_back(Line(RewardType::Dia, -1));
        return true;
    default:
        return false;
    }
}

// Handles what is kept outside the general balances, such as event tickets, experience and skins.
// Anything not named goes to CostData. Counts may be negative, which is how Reroll spends a cube.
void Granter::ApplyAmount(const Reward& r) {
    const DateTime now = ServerManager::GetServerTime();
    const auto count = static_cast<int>(r.count);
    QuestData& quests = QuestData::info();
    switch (r.rewardType) {
    case RewardType::Exp:
        AddExp(r.count);
        break;
    case RewardType::Ticket:
        AddTickets(r.count, now);
        break;
    case RewardType::Skin:
        HeroData::info().AddSkin(r.id);
        quests.AchieveMission({{MissionType::_83, 1}}, now);
        break;
    case RewardType::BingoTicket:
        quests.bingo13.ticket += count;
        break;
    case RewardType::BingoFlower:
        quests.bingo13.seed += count;
        break;
    case RewardType::RouletteTicket:
        quests.roulette.ticket += count;
        break;
    case RewardType::BoardDice:
        quests.board13.d += count;
        break;
    case RewardType::BoardStar:
        quests.board13.s += count;
        break;
    // Booked as a balance like the default case, but it also advances a mission by the amount
    // received.
    case RewardType::Event200:
        CostData::info().AddReward(r);
        quests.AchieveMission({{MissionType::_92, count}}, now);
        break;
    case RewardType::Exp2x:
        CostData::info().DoTimer(TimerType::Exp2x, now);
        break;
    default:
        CostData::info().AddReward(r);
    }
}

void Granter::AddItem(const ItemData::Item& item) {
    granted.push_back(Reward::GetReward(RewardType::Item, ItemData::info().AddItem(item)));
    // Only these two grades have a mission of their own. The reports below are made for every
    // item.
    if (item.g == ItemGrade::Elite || item.g == ItemGrade::Epic) {
        Report({{item.g == ItemGrade::Elite ? MissionType::_62 : MissionType::_61, 1}});
    }
    // The first mission is given the grade as a number, while the second counts one item.
    Report({{MissionType::_60, ToInt(item.g)}, {MissionType::_33, 1}});
}

// A new item of the grade and level that a random or chosen reward stands for.
void Granter::AddItem(ItemType type, const Reward& r) {
    // Only the random and chosen kinds get the bonus here: an account whose items have level 35
    // receives one of level 55. An ItemLv20 reward does not pass this way, because its item comes
    // complete from r.item().
    const bool raised =
        r.rewardType == RewardType::RandItemLv20 || r.rewardType == RewardType::SelectItemLv20;
    AddItem({type, ItemGrade{r.id}, ItemRules::GetItemLvByAccountLv() + (raised ? kItemLevelBonus : 0)});
}

void Granter::AddTower(UnitType t, int cd) {
    TowerData::info().AddTower(t, cd);
    granted.push_back(Reward::GetReward(RewardType::Tower, cd, ToInt(t)));
}

void Granter::AddHero(UnitType t, int cd) {
    HeroData::info().AddHero(t, cd);
    granted.push_back(Reward::GetReward(RewardType::Hero, cd, ToInt(t)));
    if (t == HeroHelper::NEW_HERO) {
        Report({{MissionType::_901, 1}});
    }
}

// The candidates are settled once, before the loop. With one hero owned and three in the grade,
// including that one, every pick is made from the other two, and heroes added along the way do not
// change the list.
void Granter::AddRandomHeroes(HeroGrade grade, int count) {
    std::vector<UnitType> candidates = HeroHelper::GetGradeHeroes(grade);
    // A player's second hero is never the first one again.
    if (const std::vector<HeroData::Hero>& owned = HeroData::info().l_h; owned.size() == 1) {
        std::erase(candidates, owned.front().t);
    }
    for (int i = 0; i < count; ++i) {
        AddHero(MainUiHelper::PickOne(candidates), 1);
    }
}

void Granter::AddRandomSkin() {
    std::vector<int> candidates = HeroHelper::GetAllSkins();
    // Leaves out skins already owned and those the chart marks as not for random draws. What
    // remains can be empty even though some skins are still not owned.
    std::erase_if(candidates, [](int skin) {
        return HeroData::info().IsSkin(skin) ||
               ChartManager::GetDataInt(Chart::Chart_Skin, skin, "NotRandomSkin") == 1;
    });
    if (candidates.empty()) {
        // Going through Apply both books the Dia and shows it, so the player sees the substitute
        // and not a skin.
        Apply(Line(RewardType::Dia, kDiaInPlaceOfASkin));
        return;
    }
    const int skin = MainUiHelper::PickOne(candidates);
    HeroData::info().AddSkin(skin);
    granted.push_back(Reward::GetReward(RewardType::Skin, 1, skin));
}

// The level is read before and after, because one amount can span several levels. Going from 4 to
// 7 reports once, with 7, and a gain within the same level reports nothing.
void Granter::AddExp(std::int64_t amount) {
    const int before = HeroData::info().GetAccountLv();
    HeroData::info().AddExp(amount);
    if (const int level = HeroData::info().GetAccountLv(); level > before) {
        Report({{MissionType::_51, level}});
        AnalyticsManager::SendDesignEvent(fmt::format("Lv_{}", level),
                                          static_cast<float>(QuestData::info().p));
        AnalyticsManager::SendDesignEvent("LvUp", services::EventValues{{"AccountLv", level}});
    }
}

}  // namespace

// Rewards are applied in the order given, and each takes effect before the next is looked at. A
// second random skin, for example, can no longer draw the first. The returned lines are already
// booked and are meant for showing, so passing them in again would grant them twice.
Rewards API::GetRewards(const Rewards& listRewards) {
    Granter granter;
    for (const Reward& reward : listRewards) {
        granter.Apply(reward);
    }
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(granter.granted);
}

// Grants a ready list as a transaction of its own, with no price or condition attached.
void API::GetOnlyRewards(const Rewards& listRewards, Listener callBack) {
    Grant(callBack, [=] { return GetRewards(listRewards); });
}

}  // namespace game
