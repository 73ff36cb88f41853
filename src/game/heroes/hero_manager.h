#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/battle/stats/buff_manager.h"
#include "game/heroes/hero.h"

namespace game {

class MapObj;
enum class GameState : int;
struct GameStateDetail;
struct StructShopCard;

// Owns the battle's hero: creates it from the loadout, keeps its experience and level, and revives it.
class HeroManager : public Component {
public:
    // A row of the hero chart.
    struct Data {
        std::vector<float> Values;  // Value_1 to Value_7.
        float Hp = 0;
        float Speed = 0;
    };

    // The cards in an offer of buffs.
    static constexpr int kOffers = 3;

    // Null outside a battle.
    static HeroManager* instance();
    // Null until the battle scene has begun.
    static Hero* GetHero();
    static const Data& GetData(UnitType heroType);
    // The number in the column Value_<column>.
    static float GetValue(UnitType heroType, int column);
    // From 0.
    static int GetLv();
    // Adds experience without any consequence until the next gain. For developers.
    static void ExpUp(float exp);
    // Grants one of the offered buffs at random, without the choice. Without an offer it draws `count`.
    static void GetRandBuff(int count, std::optional<std::vector<Buff_Select>> offer = std::nullopt);
    // Shows a buff that was granted without the choice, on a banner over the hero.
    static void ShowBonus(const Buff_Select& buff);
    // None for a loadout without a main weapon.
    static ItemType GetEquipWeapon();
    // A finger rests on a card of the hand, which it may be about to drag: a level gained meanwhile waits for
    // it to lift, as it does while a card is dragged.
    static void SetCardTouched(bool touched);

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;

private:
    void InitData();
    void CreateHero();

    // The level that this much experience reaches, searched from `currentLv` upwards.
    int GetNexusLv(int currentLv, float currentExp) const;
    float GetNextNeedExp(int level) const;

    void AddExp(float amount);
    void LvUp() { AddExp(GetNextNeedExp(lv)); }
    void BuffChanged() { HeroStatChanged(); }
    void HeroStatChanged();
    void CardHeld(GameState state, GameStateDetail detail);
    // Opens the choices owed for levels gained while a card was in the player's fingers, once none is.
    void OfferHeldBackChoices();
    void EatMapObj(const MapObj& object);
    void HeroDead();
    void ReviveHero();
    void CardAction(const std::shared_ptr<StructShopCard>& card);

    Handle<Node> trHero;
    Handle<Hero> _hero;
    std::vector<int> l_NeedExp;   // By level: what it takes to pass it,
    std::vector<int> l_StackExp;  // and the total at which it ends.
    float exp = 0;
    int lv = 0;
    bool cardHeld_ = false;
    bool cardTouched_ = false;
    int picksAfterDrop_ = 0;  // buff choices owed for levels gained while a card was held
    Timer _heroRevive;
    std::map<UnitType, Data> _dictData;
};

}  // namespace game
