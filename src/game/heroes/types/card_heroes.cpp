// The heroes whose ability feeds the hand of cards.

#include "game/battle/cards/in_game_shop.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/heroes/abilities.h"
#include "game/heroes/hero.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// Wren: her cards make her attack faster. She starts each life with one.
class Hero_3 : public Hero {
public:
    void SetUnit(const UnitParams& parameters) override {
        Hero::SetUnit(parameters);
        AddSkillCard();
    }

    void Cheat() override { AddSkillCard(); }

private:
    static void AddSkillCard() { InGameShop::AddShopCard(ShopGoodsType::Hero_3_Skill); }

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (MainUiHelper::Is_Lotto(Value(1) + StatManager::GetStat(StatType::Hero103_2))) {
            AddSkillCard();
        }
    }
};

// Borin Mason: a steady supply of towers and Break cards.
class Hero_4 : public Hero {
public:
    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        InGameShop::AddShopCard(ShopGoodsType::Break);
    }

private:
    static constexpr int kChoices = 3;

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero104_3, 0, Value(1)))) {
            DeliverTower();
        }
        if (IsEveryNth(wave, StatManager::GetStat(StatType::Hero104_3, 0, Value(2)))) {
            InGameShop::AddShopCard(ShopGoodsType::Break);
        }
    }

    void DeliverTower() const {
        const std::vector<UnitType> equips = TowerManager::GetEquips();
        const int equipped = static_cast<int>(equips.size());
        if (equipped <= kChoices) {
            return;
        }
        if (!StatManager::IsStat(StatType::Hero104_1)) {
            return AddRandomTowerCard();
        }
        std::vector<UnitType> choices;
        for (const int slot : MainUiHelper::PickRand(equipped, kChoices)) {
            choices.push_back(equips[slot]);
        }
        EventManager::Invoke_Event<UEventType::OfferTowerCards>(
            choices, this, [](UnitType chosen) { InGameShop::AddTowerCard(chosen); });
    }
};

// Ember: meteor cards, as long as the hand is not full of them.
class Hero_5 : public Hero {
public:
    void Cheat() override { InGameShop::AddShopCard(ShopGoodsType::Hero_5_Skill); }

private:
    void TryAddMeteor(float chance) const {
        if (InGameShop::GetCardCount(ShopGoodsType::Hero_5_Skill) < static_cast<int>(Value(2)) &&
            MainUiHelper::Is_Lotto(chance)) {
            InGameShop::AddShopCard(ShopGoodsType::Hero_5_Skill);
        }
    }

    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        TryAddMeteor(Value(1));
    }

    void TowerBuilt(Tower& tower, bool built) override {
        Hero::TowerBuilt(tower, built);
        if (built) {
            TryAddMeteor(StatManager::GetStat(StatType::Hero105_3));
        }
    }
};

// Chef Basil: starts each life with stew pots.
class Hero_7 : public Hero {
public:
    void SetUnit(const UnitParams& parameters) override {
        Hero::SetUnit(parameters);
        Timer::After(this, kFirstCardDelay, [] {
            for (int left = WholeStat(StatType::Hero107_2, 0, 1); left > 0; --left) {
                InGameShop::AddTowerCard(UnitType::Tower_701);
            }
        });
    }
};

// Dr. Fizz: each wave turns tower cards in the hand into other towers, sometimes of a higher level.
class Hero_8 : public Hero {
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        if (wave > 1) {
            HeroAbility();
        }
    }

    void HeroAbility() const {
        std::vector<InGameShop::Card> cards = InGameShop::GetList();
        std::erase_if(cards,
                      [](const InGameShop::Card& card) { return !PlacesTower(*card) || IsDragged(card); });
        if (cards.empty()) {
            return;
        }
        if (const std::vector<UnitType> equips = TowerManager::GetEquips(); !equips.empty()) {
            // All the old cards go first, or a new one might merge into an entry that is yet to be changed.
            for (const int lv : Dissolve(MainUiHelper::Shuffle(cards, Random::Shared()))) {
                const UnitType type = MainUiHelper::PickOne(equips);
                InGameShop::AddTowerCard(type, std::min(lv, TowerManager::GetData(type).MaxLv - 1));
            }
        }
        CheckLvUp();
    }

    // Takes one card from as many of the entries as he can change, and returns the levels of their
    // successors.
    std::vector<int> Dissolve(const std::vector<InGameShop::Card>& cards) const {
        const bool unlimited = StatManager::IsStat(StatType::Hero108_3);
        const int upgradeChance = static_cast<int>(Value(2)) + WholeStat(StatType::Hero108_3);
        std::vector<int> levels;
        for (const InGameShop::Card& card : cards) {
            if (unlimited || std::ssize(levels) < static_cast<int>(Value(1))) {
                levels.push_back(card->lv + (MainUiHelper::Is_Lotto(upgradeChance) ? 1 : 0));
                EventManager::Invoke_Event<UEventType::ModifyShopCard>(card, false);
            }
        }
        return levels;
    }

    // A hand whose tower cards all match earns a level.
    static void CheckLvUp() {
        std::vector<int> types;
        for (const InGameShop::Card& card : InGameShop::GetList()) {
            if (card->type == ShopGoodsType::Tower) {
                types.push_back(card->etc);
            }
        }
        if (StatManager::IsStat(StatType::Hero108_1) && types.size() >= 2 &&
            std::ranges::count(types, types.front()) == std::ssize(types)) {
            EventManager::Invoke_Event<UEventType::LvUp>();
        }
    }

    static bool PlacesTower(const StructShopCard& card) {
        return card.type == ShopGoodsType::Tower || InGameShop::GetData(card.type).TowerID > 0;
    }

    // The drag would still build its tower, so changing that card would double it.
    static bool IsDragged(const InGameShop::Card& card) {
        return std::ranges::any_of(TowerManager::GetExistTowers(), [&card](const Tower* tower) {
            return tower->_isDragging && tower->data == card;
        });
    }
};

// Tinker Tam: each wave may bring extra tower cards.
class Hero_9 : public Hero {
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        HeroAbility();
    }

    void HeroAbility() const {
        for (int tries = WholeStat(StatType::Hero109_1, 0, 1); tries > 0; --tries) {
            if (!MainUiHelper::Is_Lotto(static_cast<int>(Value(1)))) {
                continue;
            }
            for (int cards = static_cast<int>(Value(2)); cards > 0; --cards) {
                AddRandomTowerCard();
            }
        }
    }
};

// Shelly: an egg card every wave, and towers that grow with every tower card drawn.
class Hero_22 : public Hero {
public:
    void OnCreate() override {
        Hero::OnCreate();
        EventManager::Add_Event<UEventType::ShopCardModified>(this, &Hero_22::ShopCardModified);
    }

    void SetHero(const HeroSetup& setup) override {
        Hero::SetHero(setup);
        BuffManager::AddCondition({BuffType::Hero_22_Add_Egg, BuffType::Hero_22_Time_Egg});
    }

    void Cheat() override { InGameShop::AddShopCard(ShopGoodsType::Hero_22_Skill); }

private:
    void WaveChanged(int wave) override {
        Hero::WaveChanged(wave);
        InGameShop::AddShopCard(ShopGoodsType::Hero_22_Skill);
        if (RollStat(StatType::Hero122_3, 1)) {
            AddRandomTowerCard();
        }
    }

    void ShopCardModified(const InGameShop::Card& card, bool add) {
        if (add && card->type == ShopGoodsType::Tower && StatManager::IsStat(StatType::Hero122_2)) {
            StackPercent(StatType::Tower_AttPerUp_Ingame, UnitType::Hero_22,
                         StatManager::GetStat(StatType::Hero122_2),
                         StatManager::GetStat(StatType::Hero122_2, 1), InTimer::Hero22);
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Hero_3);
REGISTER_COMPONENT(Hero_4);
REGISTER_COMPONENT(Hero_5);
REGISTER_COMPONENT(Hero_7);
REGISTER_COMPONENT(Hero_8);
REGISTER_COMPONENT(Hero_9);
REGISTER_COMPONENT(Hero_22);

}  // namespace game
