/*
 * Gives every button of the battle's developer menu a handler that changes the running battle.
 * Load binds the handlers by name; a handler then raises a battle event, calls a static manager or
 * changes a counter directly, so the battle's own code carries out the effect. Numbers arrive in
 * two ways: as the name of an input field to be read, or as the bound text itself. Some handlers
 * close the popup when they are done and the others leave it open, so that they can be pressed
 * repeatedly.
 */
#include "game/devtools/popup_cheat_in_game.h"

#include "engine/scene/element.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/cards/shop_card.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/map_obj_params.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle/units/damage.h"
#include "game/battle_ui/popups/popup_buff_select.h"
#include "game/catalogue/battle_types.h"
#include "game/catalogue/unit_type.h"
#include "game/devtools/fields.h"
#include "game/foundation/constant.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/player/relics_rules.h"

namespace game {
namespace {

constexpr float kExp = 10'000;
constexpr float kExp2 = 1'000'000;
constexpr int kRandomBuffs = 10;

// Draws one buff and announces it with the same event that OnClick_AddBuff raises. When the draw
// comes back empty no event goes out, as front() needs an element.
void PickRandomBuff() {
    const std::vector<Buff_Select> drawn = BuffManager::GetRandBuff(1);
    if (!drawn.empty()) {
        EventManager::Invoke_Event<UEventType::OnClickBuff>(drawn.front());
    }
}

}  // namespace

REGISTER_COMPONENT(Popup_Cheat_InGame);

void Popup_Cheat_InGame::Load(const Element& element) {
    UIPopUp::Load(element);
    // The text is the key that a button's binding refers to, so renaming a method here must leave
    // the text alone or change the bindings with it.
    Expose("OnClick_GetAnyRandomBuff", &Popup_Cheat_InGame::OnClick_GetAnyRandomBuff);
    Expose("OnClick_GetAnyRandomBuffx10", &Popup_Cheat_InGame::OnClick_GetAnyRandomBuffx10);
    Expose("OnClick_AddBuff", &Popup_Cheat_InGame::OnClick_AddBuff);
    Expose("OnClick_SummonBoss", &Popup_Cheat_InGame::OnClick_SummonBoss);
    Expose("OnClick_DropRelics", &Popup_Cheat_InGame::OnClick_DropRelics);
    Expose("OnClick_AddExp", &Popup_Cheat_InGame::OnClick_AddExp);
    Expose("OnClick_AddExp2", &Popup_Cheat_InGame::OnClick_AddExp2);
    Expose("OnClick_Hammer", &Popup_Cheat_InGame::OnClick_Hammer);
    Expose("OnClick_Hammer2", &Popup_Cheat_InGame::OnClick_Hammer2);
    Expose("OnClick_Obstruction", &Popup_Cheat_InGame::OnClick_Obstruction);
    Expose("PlayerDead", &Popup_Cheat_InGame::PlayerDead);
    Expose("MonKill", &Popup_Cheat_InGame::MonKill);
    Expose("BossKill", &Popup_Cheat_InGame::BossKill);
    Expose("Buff", &Popup_Cheat_InGame::Buff);
    Expose("TimeCheat", &Popup_Cheat_InGame::TimeCheat);
    Expose("OnClick_Clear", &Popup_Cheat_InGame::OnClick_Clear);
    Expose("OnClick_BossBuff", &Popup_Cheat_InGame::OnClick_BossBuff);
    Expose("KillAll", &Popup_Cheat_InGame::KillAll);
    Expose("GetItem", &Popup_Cheat_InGame::GetItem);
    Expose("GetPet", &Popup_Cheat_InGame::GetPet);
}

void Popup_Cheat_InGame::OnClick_GetAnyRandomBuff() {
    PickRandomBuff();
}

void Popup_Cheat_InGame::OnClick_GetAnyRandomBuffx10() {
    // Each pass makes its own draw after the previous pick has been announced, instead of one draw
    // of ten. An empty draw skips only its own pass, so ten is the upper limit.
    for (int pick = 0; pick < kRandomBuffs; ++pick) {
        PickRandomBuff();
    }
}

void Popup_Cheat_InGame::OnClick_AddBuff(const std::string& field) {
    if (const std::optional<int> type = ReadInt(FieldText(node(), field))) {
        Buff_Select buff;
        // Only the type is set; the other members stay as Buff_Select's own initialisation leaves
        // them. The number is cast without a check, so it has to be the value of a real BuffType.
        buff.buffType = static_cast<BuffType>(*type);
        EventManager::Invoke_Event<UEventType::OnClickBuff>(buff);
    }
}

void Popup_Cheat_InGame::OnClick_SummonBoss(const std::string& field) {
    if (const std::optional<int> type = ReadInt(FieldText(node(), field))) {
        // The popup's constants are ints, and the braces turn them into the floats handed to the
        // event: 1000, 10 and 1 become 1000.0f, 10.0f and 1.0f. Braces accept an int constant only
        // if a float holds it exactly, so an unsuitable new value fails to compile.
        EventManager::Invoke_Event<UEventType::SummonMonster>(static_cast<UnitType>(*type), float{kBossHp},
                                                              float{kBossAttack}, float{kBossSpeed});
    }
}

void Popup_Cheat_InGame::OnClick_DropRelics() {
    // The drop is asked for with the current map and stage, so the result depends on where the
    // battle stands. It may be empty, and then nothing is summoned.
    std::optional<RelicsData::Relics> relic =
        RelicsRules::GetDrop(GameManager::MapID(), GameManager::Stage());
    if (!relic) {
        return;
    }
    // Laid out as a monster's loot of one object would be, around the field's origin.
    const Vec2 origin{0, 0};
    // The relic is moved into the parameters and must not be read after this line. The event gets
    // only the address of this local object, which is valid until the method returns.
    const MapObjParams params{origin, std::move(relic)};
    EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::DropRelics,
                                                         origin + Constant::dropPos(1)[0], &params);
}

void Popup_Cheat_InGame::OnClick_AddExp() {
    HeroManager::ExpUp(kExp);
}

void Popup_Cheat_InGame::OnClick_AddExp2() {
    HeroManager::ExpUp(kExp2);
}

void Popup_Cheat_InGame::OnClick_Hammer() {
    // This handler and the two below add a card and leave the popup open, so pressing again adds
    // another.
    InGameShop::AddShopCard(ShopGoodsType::Break);
}

void Popup_Cheat_InGame::OnClick_Hammer2() {
    InGameShop::AddShopCard(ShopGoodsType::TowerRecall);
}

void Popup_Cheat_InGame::OnClick_Obstruction() {
    InGameShop::AddTowerCard(UnitType::Tower_Obstruction, 0);
}

void Popup_Cheat_InGame::PlayerDead() {
    // Without a hero the blow is skipped, but the popup closes all the same.
    if (Hero* hero = HeroManager::GetHero()) {
        hero->GetDamage(SetDamageInfo(nullptr, kDeadlyHit, DamageType::None));
    }
    HideUI();
}

void Popup_Cheat_InGame::MonKill(const std::string& kill) {
    // Text that is no number adds 0. The counter is changed in place, and no monster is touched.
    MonsterManager::instance()->monKillCnt += ReadInt(kill).value_or(0);
}

void Popup_Cheat_InGame::BossKill(const std::string& kill) {
    MonsterManager::instance()->bossKillCnt += ReadInt(kill).value_or(0);
}

void Popup_Cheat_InGame::Buff(const std::string& buff) {
    // Here an unreadable number counts as 1, unlike the counters above, so the button still offers
    // a buff.
    PopUpManager::Show<Popup_BuffSelect>()->AddBuff(ReadInt(buff).value_or(1));
    HideUI();
}

void Popup_Cheat_InGame::TimeCheat(const std::string& seconds) {
    MapManager::AddTimer(ReadInt(seconds).value_or(0));
}

void Popup_Cheat_InGame::OnClick_Clear() {
    // The popup is closed before the win is announced, so it is no longer open when listeners
    // react to the end of the battle.
    HideUI();
    EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End, EndResult::Win);
}

void Popup_Cheat_InGame::OnClick_BossBuff() {
    PopUpManager::Show(PopUpState::Popup_BonusSelect);
    HideUI();
}

void Popup_Cheat_InGame::KillAll() {
    // A copy, from the newest: a monster that dies may leave others behind it.
    const MonsterManager::Monsters monsters = MonsterManager::GetMonsters();
    for (auto monster = monsters.rbegin(); monster != monsters.rend(); ++monster) {
        // Asked at each turn of the loop and not once beforehand, because one monster's death may
        // already have killed another in the copy. The damage equals the monster's full health,
        // whatever it has left.
        if (!(*monster)->IsDead()) {
            (*monster)->GetDamage(SetDamageInfo(nullptr, (*monster)->GetFullHp(), DamageType::None));
        }
    }
    HideUI();
}

void Popup_Cheat_InGame::GetItem() {
    // Raised without the parameter object that OnClick_DropRelics adds, so what the object
    // contains is not chosen here.
    EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::DropItem, Vec2{0, 0});
}

void Popup_Cheat_InGame::GetPet() {
    EventManager::Invoke_Event<UEventType::SummonMapObj>(MapObjType::DropPet, Vec2{0, 0});
}

}  // namespace game
