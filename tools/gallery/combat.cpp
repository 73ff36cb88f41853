/*
 * Stages battle scenes and saves pictures of them: ailments on monsters, effects on a grid, and
 * dungeon bosses in the middle of their attacks. The first two cases share StartEmptyBattle for a
 * cleared field and lay things out with Place. The boss case starts one battle for each dungeon
 * and chart, moves the timer to the boss wave and freezes the map manager once the boss is there.
 * All of them work through the battle's global managers, so a battle has to be started before
 * anything is summoned or shown.
 */
#include "driver/battle.h"
#include "driver/gallery.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/ability_effects.h"
#include "game/battle/effects/beams.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/maps/map.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/boss_ability.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/obstruction.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"
#include "game/player/server/server_manager.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

void StartEmptyBattle(driver::Gallery& gallery) {
    gallery.StartBattle("Stage_1:0");
    // Disabled before the wait, so that the map's waves do not bring monsters of their own into
    // the picture.
    MapManager::instance()->SetEnabled(false);
    gallery.Wait(1.5f);
    PopUpManager::HideAll();
    for (Obstruction* block : MapManager::GetMap()->GetAllObstructions()) {
        block->SetActivate(false);
    }
    GameManager::_dmgFont = true;
}

// The places of a grid over the field, row by row from the top left.
Vec2 Place(int index, int columns, Vec2 cell) {
    const int row = index / columns;
    const Vec2 slot{static_cast<float>(index % columns), static_cast<float>(row)};
    // Columns are centred on x 0 and rows go down from y 8. With 6 columns and cells of 2.4 by
    // 2.6, index 7 is row 1, column 1: x is (1 - 2.5) * 2.4 = -3.6 and y is 8 - 2.6 = 5.4.
    return {(slot.x - static_cast<float>(columns - 1) / 2) * cell.x, 8 - slot.y * cell.y};
}

Monster* Stand(UnitType type, Vec2 point) {
    return MonsterManager::SummonMonster(type, 5000, 0, 0, point);
}

}  // namespace

GALLERY(combat_ailments) {
    StartEmptyBattle(gallery);
    // Held by pointer to the base type, so that ailments of different classes fit in one list. The
    // same six serve each type of monster below.
    const std::vector<std::shared_ptr<CC>> ailments{CC_Stun(9).Clone(),
                                                    CC_Slow(CrowdControl::Slow_Pet, 9, 30).Clone(),
                                                    CC_Bleed(CrowdControl::Bleed, 9, 20).Clone(),
                                                    CC_Burn(9, 40, false, nullptr).Clone(),
                                                    CC_Poison(9, 3, nullptr).Clone(),
                                                    CC(CrowdControl::Ef_Hero10_Debuff, 0, 10).Clone()};
    int index = 0;
    for (const UnitType type : {UnitType::Mon_Goblin, UnitType::Mon_Bat, UnitType::Mon_SnailCrystal}) {
        for (const std::shared_ptr<CC>& ailment : ailments) {
            // Three types by six ailments fill three rows of six: a row is a type, a column an
            // ailment.
            Monster* monster = Stand(type, Place(index++, 6, {2.4f, 2.6f}));
            monster->AddCC(*ailment);
            // The index has already moved on here: the first monster sees 1 and takes a plain hit,
            // the second sees 2 and takes a critical one. As rows are six long, a column has the
            // same kind of hit in each row.
            monster->GetDamage({nullptr, 1234, index % 2 == 0 ? DamageType::Cri : DamageType::None});
        }
    }
    // The bosses stand at y -5, well below the last row of the grid at 2.8.
    Stand(UnitType::Boss_Spore, {-4, -5})->AddCC(*ailments[0]);
    Stand(UnitType::Boss_Inferno, {4, -5})->GetDamage({nullptr, 2000, DamageType::Execution});
    gallery.Wait(0.4f);
    gallery.Save("combat_ailments");
}

GALLERY(combat_effects) {
    StartEmptyBattle(gallery);
    int index = 0;
    for (const Ef_Type type : EnumValues<Ef_Type>()) {
        // Skipped before the index moves on, so these types leave no gap in the grid.
        if (type == Ef_Type::Ef_Damaged || type == Ef_Type::Ef_Text || type == Ef_Type::Ef_TowerHero14_Boom) {
            continue;
        }
        const Vec2 point = Place(index++, 5, {3.1f, 2.3f});
        const Node* effect = EffectManager::ShowAt(type, point)->node();
        // Gives a value to the effects that take one. The first component found decides the
        // branch; an effect with none of them is shown just as ShowAt started it.
        if (auto* gauge = effect->TryGet<Ef_Gauge>()) {
            gauge->SetSkill(1);
        } else if (auto* ring = effect->TryGet<Ef_Loading_OnlyOne>()) {
            ring->StartGauge(0.5f, ring, {});
        } else if (auto* stack = effect->TryGet<Ef_Loading>()) {
            stack->AddGauge(0, 1);
            stack->AddGauge(1, 2);
        } else if (auto* lock = effect->TryGet<Ef_Timer>()) {
            lock->SetTimer(5);
        } else if (auto* gain = effect->TryGet<Ef_Sprite>()) {
            gain->SetSprite("Buff_Breaker");
        } else if (auto* banner = effect->TryGet<Ef_BonusSkill>()) {
            banner->AddBonus({BuffType::ExpDrop});
        } else if (auto* beam = effect->TryGet<Tower_31_TargetEf>()) {
            beam->SetTarget(point - Vec2{3, 2}, point, 5, {});
        }
    }
    // Both pictures are of the same effects, the first after 0.22 seconds and the second after
    // 0.22 + 0.28 = 0.5.
    gallery.Wait(0.22f);
    gallery.Save("combat_effects");
    gallery.Wait(0.28f);
    gallery.Save("combat_effects_impact");
}

// The bosses of the daily dungeon and of the second guild dungeon, each brought by its own wave table and
// caught at work: a volley on its way, the hero burning, a tower in the spores, spiders hatching, thorns
// raining.
GALLERY(combat_dungeon_bosses) {
    struct Meeting {
        MapType dungeon;
        int chart;
    };
    for (const Meeting meeting :
         {Meeting{MapType::DailyDungeon, 0}, Meeting{MapType::DailyDungeon, 1},
          Meeting{MapType::DailyDungeon, 2}, Meeting{MapType::DailyDungeon, 3},
          Meeting{MapType::DailyDungeon, 4}, Meeting{MapType::Guild_2, 0}, Meeting{MapType::Guild_2, 1},
          Meeting{MapType::Guild_2, 2}, Meeting{MapType::Guild_2, 3}}) {
        OutGameData loadout;
        loadout.Init();
        loadout._time = ServerManager::GetServerTime();
        // Applied before the chart is written. The conditional below yields the field itself, not
        // a copy: {Guild_2, 3} puts 3 into guildDungeon2Chart and does not touch
        // dailyDungeonChart.
        driver::BattleChoice::Of(meeting.dungeon).Apply(loadout);
        (meeting.dungeon == MapType::DailyDungeon ? loadout.dailyDungeonChart : loadout.guildDungeon2Chart) =
            meeting.chart;
        gallery.StartBattle(std::move(loadout));
        gallery.Wait(1.5f);
        PopUpManager::HideAll();
        gallery.WaitUntil([] { return GameManager::_gameStart; }, 10, "the match");
        // On to the first boss wave.
        int second = 0;
        // Looks ahead in the wave table from second 0 to the first wave that is not Normal. The
        // loop has no other end, so each chart listed above must have such a wave.
        while (MapManager::GetWave(second).kind == MapWave::Kind::Normal) {
            ++second;
        }
        // AddTimer is given a difference. With the boss wave at 60 and the timer at 3, it gets 60
        // - 1 - 3 = 56, which leaves the timer at 59, a second before the wave.
        MapManager::AddTimer(second - 1 - MapManager::GetTimer());
        Monster* boss = nullptr;
        gallery.WaitUntil(
            [&boss] {
                for (Monster* monster : MonsterManager::GetMonsters()) {
                    // Keeps what was found so far when the monster is no boss; with several bosses
                    // the last in the list wins.
                    boss = monster->data().IsBoss ? monster : boss;
                }
                return boss != nullptr;
            },
            5, "the boss");
        // Only now, since the map manager had to keep running to bring the boss.
        MapManager::instance()->SetEnabled(false);
        const auto ability = static_cast<BossAbility>(boss->data().AbilityID);
        // A brood mother walks on, so that her spiders come out from under her.
        if (ability != BossAbility::Hatching) {
            boss->SetMoveSpeed(0);
        }
        boss->SetPos({0, 4});
        // The maximum is raised first, because the next line takes its 90% from it: 2000 becomes
        // 2,000,000, and the boss stands at 1,800,000. That lets it outlast the waits below.
        boss->SetFullHp(boss->GetFullHp() * 1000);
        boss->SetHp(boss->GetFullHp() * 0.9f);
        if (ability == BossAbility::Spores) {
            TowerManager::BuildTower(UnitType::Tower_1, {-2, 2}, 1);
        }
        // In the burning aura, where the thorns have some way to go, or out of the spiders' way.
        HeroManager::GetHero()->SetPos(ability == BossAbility::BurningAura ? Vec2{1.8f, 3.2f}
                                       : ability == BossAbility::Hatching  ? Vec2{-4, -6}
                                                                           : Vec2{2, -3});
        GameManager::_dmgFont = true;
        // A volley has some thorns on their way, a rain has fallen a little, the third spider hatches, and
        // the hero has just burnt.
        gallery.Wait(ability == BossAbility::ThornVolley   ? 5.5f
                     : ability == BossAbility::ThornRain   ? 5.9f
                     : ability == BossAbility::Hatching    ? 7.6f
                     : ability == BossAbility::BurningAura ? 5.35f
                                                           : 5.1f);
        // Named by the boss's unit type and not by its chart, so two charts with the same boss
        // would share one picture.
        gallery.Save(fmt::format("combat_dungeon_boss_{}", static_cast<int>(boss->unitType)));
    }
}

}  // namespace game
