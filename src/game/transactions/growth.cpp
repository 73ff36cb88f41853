// The levels of heroes and towers, the ability grid and season growth.

#include "game/catalogue/ability_helper.h"
#include "game/catalogue/hero_helper.h"
#include "game/player/hero_data.h"
#include "game/player/tower_data.h"
#include "game/transactions/transaction.h"

namespace game {
using namespace transaction;

namespace {

// The row learned; none when no point, gold or ability is left.
std::optional<int> LearnOneSeasonAbility() {
    HeroData::SeasonGrowth& growth = HeroData::info().sg;
    // The price follows the level sum before this draw. ResetSeasonGrowth refunds with the same
    // function over the sums from 0, so a change to the pricing here has to be made there too.
    const int price = AbilityHelper::GetSeasonNeedGold(growth.GetLvSum());
    if (growth.GetLeftPoint() <= 0 || !CostData::info().IsCost(RewardType::Gold, price)) {
        return std::nullopt;
    }
    // Gold is only checked above and is spent after the draw, so a draw that finds nothing to
    // learn costs nothing.
    const HeroData::SeasonGrowth::Ability* learned = growth.LearnRandom();
    if (!learned) {
        return std::nullopt;
    }
    CostData::info().UseCost(RewardType::Gold, price);
    return learned->i;
}

}  // namespace

void API::HeroLvUp(UnitType heroType, Listener callBack) {
    Change(callBack, [=] {
        HeroData::Hero* hero = HeroData::info().GetHero(heroType);
        // The level stays 0 when the hero is not found.
        const int level = hero ? hero->LvUp() : 0;
        Report({{MissionType::_50, 1}});
        if (heroType == HeroHelper::NEW_HERO) {
            Report({{MissionType::_902, level}});
        }
    });
}

void API::TowerLvUp(UnitType towerType, Listener callBack) {
    Change(callBack, [=] {
        if (TowerData::Tower* tower = TowerData::info().GetTower(towerType)) {
            tower->LvUp();
        }
    });
}

void API::LearnAbility(const std::vector<int>& list, Listener callBack) {
    Change(callBack, [=] {
        // The whole list is priced before anything is learned, so it is learned completely or not
        // at all.
        int points = 0;
        std::int64_t gold = 0;
        for (const int id : list) {
            points += AbilityHelper::GetPrice(id);
            gold += AbilityHelper::GetNeedGold(id);
        }
        // TryPay takes the gold as it tests it, so it has to stand last: with too few points the
        // condition ends before any gold is spent.
        if (HeroData::info().GetAbilityCount() < points || !TryPay(RewardType::Gold, gold)) {
            return;
        }
        for (const int id : list) {
            HeroData::info().LearnAbility(id);
            CostData::info().DoEtc(EtcType::LearnAbility, 1);
        }
        Report({{MissionType::_10, static_cast<int>(list.size())}});
    });
}

void API::ResetAbility(int dia, Listener callBack) {
    Grant(callBack, [=]() -> Rewards {
        if (!TryPay(RewardType::Dia, dia)) {
            return {};
        }
        // The refund is read from the learned abilities, so it must be added up before
        // ResetAbility runs. The diamonds paid are not part of it.
        std::int64_t refund = 0;
        for (const HeroData::Ability& ability : HeroData::info().l_ab3) {
            refund += AbilityHelper::GetNeedGold(ability.id);
        }
        HeroData::info().ResetAbility();
        return GetRewards({Line(RewardType::Gold, refund)});
    });
}

void API::ResetSeasonGrowth(DateTime serverTime, Listener callBack) {
    Grant(callBack, [=] {
        HeroData::SeasonGrowth& growth = HeroData::info().sg;
        std::int64_t refund = 0;
        // With a level sum of 3 this adds the prices at sums 0, 1 and 2, the ones
        // LearnOneSeasonAbility asked on the way up. The sum must be read before ResetGrowth.
        for (int learned = 0; learned < growth.GetLvSum(); ++learned) {
            refund += AbilityHelper::GetSeasonNeedGold(learned);
        }
        growth.ResetGrowth(serverTime);
        return GetRewards({Line(RewardType::Gold, refund)});
    });
}

void API::LvUpSeasonGrowth(Listener callBack) {
    Run(callBack, [](ApiCallBack& result) {
        // A reference, so each increment changes the player's data and the next price is looked up
        // for the new level. The loop ends at the first payment that fails, and etc tells the
        // caller how many levels were gained.
        int& level = HeroData::info().sg.l;
        while (TryPay(RewardType::GoldNugget, AbilityHelper::GetSeasonNeedNugget(level))) {
            ++level;
            ++result.etc;
        }
    });
}

void API::LearnRandSeasonGrowth(bool all, Listener callBack) {
    Run(callBack, [=](ApiCallBack& result) {
        // The condition tests whether a row was returned, not its value, so row 0 counts as
        // learned too.
        while (const std::optional<int> learned = LearnOneSeasonAbility()) {
            result.list.push_back(*learned);
            if (!all) {
                break;
            }
        }
    });
}

void API::SuperAccount(Listener callBack) {
    constexpr int kExperience = 138000;
    constexpr int kBattles = 20;
    Grant(callBack, [] {
        Rewards lines;
        // The full amount is given, not the difference: an account with 100000 gets a line of
        // 138000.
        if (HeroData::info().exp < kExperience) {
            lines.push_back(Line(RewardType::Exp, kExperience));
        }
        // This is added on each call and has no reward line, while heroes already owned are
        // skipped.
        QuestData::info().p += kBattles;
        for (const UnitType hero : HeroHelper::GetAllHeroes()) {
            if (!HeroData::info().IsHero(hero)) {
                lines.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
            }
        }
        return GetRewards(lines);
    });
}

}  // namespace game
