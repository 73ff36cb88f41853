#include <algorithm>
#include <functional>
#include <optional>

#include "engine/core/strings.h"
#include "engine/scene/time.h"
#include "game/battle/effects/ef_type.h"
#include "game/battle/effects/simple_effects.h"
#include "game/battle/monsters/boss_ability.h"
#include "game/battle/projectiles/shots.h"
#include "game/foundation/chart.h"
#include "game/heroes/hero.h"
#include "support/combat_test.h"

namespace game {
namespace {

using enum BossAbility;

// The bosses of the daily dungeon and of the second guild dungeon, met where their wave tables bring them,
// each doing what its card says with the number of its row.
class DungeonBossTest : public CombatTest {
protected:
    struct Meeting {
        MapType dungeon;
        int chart;  // the day's or the week's wave table
    };

    // Starts the dungeon's battle and runs its clock to the first boss wave. The boss stands still and does
    // not die; everything else that came is taken away.
    Monster* MeetBoss(Meeting meeting) {
        (meeting.dungeon == MapType::DailyDungeon ? loadout.dailyDungeonChart : loadout.guildDungeon2Chart) =
            meeting.chart;
        StartBattle(meeting.dungeon);
        AddStat(StatType::SkipBuff, {1});
        EventManager::Add_Event<UEventType::InstantiateProjectTile>(&listener_, [this](ProjectTile& shot) {
            thorns += shot.type == ProjectTileType::Ef_DDongThorn_Mini ? 1 : 0;
        });
        EventManager::Add_Event<UEventType::InstantiateMon>(&listener_, [this](Monster& monster) {
            if (monster.unitType == UnitType::Mon_Spider) {
                monster.SetMoveSpeed(0);
                hatched.push_back(monster.GetPos());
            }
        });
        TickClockTo(kFirstBossSecond);

        Monster* boss = nullptr;
        for (Monster* monster : std::vector(MonsterManager::GetMonsters())) {
            if (monster->data().IsBoss) {
                boss = monster;
            } else {
                Kill(monster);
            }
        }
        EXPECT_NE(boss, nullptr) << "no boss came at second " << kFirstBossSecond;
        boss->SetMoveSpeed(0);
        boss->SetFullHp(1e9f);
        boss->SetHp(1e9f);
        thorns = 0;
        hatched.clear();
        return boss;
    }

    // The moments, in seconds from now, at which `count` grew.
    std::vector<float> MomentsOf(const std::function<int()>& count, float seconds) {
        std::vector<float> moments;
        int last = count();
        for (float now = 0; now < seconds; now += Time::Delta()) {
            Step();
            if (const int next = count(); next > last) {
                moments.push_back(now);
            }
            last = count();
        }
        return moments;
    }

    // Every moment comes `period` seconds after the one before, within a frame or two.
    static void ExpectEvery(const std::vector<float>& moments, float period, size_t least) {
        ASSERT_GE(moments.size(), least);
        for (size_t i = 1; i < moments.size(); ++i) {
            EXPECT_NEAR(moments[i] - moments[i - 1], period, 0.05f)
                << "between moments " << i - 1 << " and " << i;
        }
    }

    // The frames in which the hero lost HP.
    int HitsOnHero(float seconds) {
        int hits = 0;
        for (float now = 0; now < seconds; now += Time::Delta()) {
            const float hp = hero()->GetHp();
            Step();
            hits += hero()->GetHp() < hp ? 1 : 0;
        }
        return hits;
    }

    static int ShownRainThorns() {
        const auto falling = Shown<Ef_Trigger2D>();
        return static_cast<int>(std::ranges::count_if(
            falling, [](const Ef_Trigger2D* thorn) { return thorn->efType() == Ef_Type::Ef_DDongThorn; }));
    }

    // What the card promises, seen on the hero, a tower or the field.
    void ExpectAbility(Monster* boss, float value) {
        const Vec2 at = boss->GetPos();
        switch (static_cast<BossAbility>(boss->data().AbilityID)) {
        case ThornVolley: {
            PlaceHero(at + Vec2{0, -8})->SetHp(hero()->GetFullHp());
            const std::vector<float> shots = MomentsOf([this] { return thorns; }, 7);
            EXPECT_EQ(shots.size(), static_cast<size_t>(value)) << "thorns of one volley";
            ExpectEvery(shots, 0.2f, 1);
            WaitUntil([] { return Lost(hero()) > 0; }, 3);

            // The next volley flies at where the hero was, and a hero that steps aside is not hit.
            WaitUntil([this, value] { return thorns == 2 * static_cast<int>(value); }, 6);
            PlaceHero(hero()->GetPos() + Vec2{3, 0});
            EXPECT_EQ(HitsOnHero(2.5f), 0);
            break;
        }
        case BurningAura: {
            PlaceHero(at + Vec2{1.5f, 0})->SetHp(hero()->GetFullHp());
            std::vector<float> burns;
            float hp = hero()->GetHp();
            for (float now = 0; now < 3.5f; now += Time::Delta()) {
                Step();
                if (hero()->GetHp() < hp) {
                    EXPECT_NEAR(hp - hero()->GetHp(), hero()->GetFullHp() * value / 100, 0.01f);
                    EXPECT_TRUE(hero()->IsEf(Ef_Type::Ef_Burn)) << "the hero flares up as it burns";
                    burns.push_back(now);
                }
                hp = hero()->GetHp();
            }
            ExpectEvery(burns, 1, 3);
            PlaceHero(at + Vec2{8, 0});
            Wait(0.6f);
            EXPECT_FALSE(hero()->IsEf(Ef_Type::Ef_Burn));
            break;
        }
        case Spores: {
            BattleUnit* tower = Dummy("Tower", at + Vec2{1.5f, 0});
            BattleUnit* farAway = Dummy("Tower", at + Vec2{0, -6});
            Wait(0.2f);
            EXPECT_FLOAT_EQ(tower->GetAspd(), 1 / (1 - value / 100)) << "seconds between attacks";
            EXPECT_FLOAT_EQ(farAway->GetAspd(), 1);
            Wait(11);
            EXPECT_EQ(thorns, 0) << "its card tells of no thorns";
            EXPECT_FALSE(boss->IsEf(Ef_Type::Ef_Loading));
            Kill(boss);
            EXPECT_FLOAT_EQ(tower->GetAspd(), 1);
            break;
        }
        case Hatching: {
            const std::vector<float> hatchings =
                MomentsOf([this] { return static_cast<int>(hatched.size()); }, 2 * value + 2.6f);
            ExpectEvery(hatchings, value, 2);
            for (const Vec2 spider : hatched) {
                EXPECT_LE(Distance(spider, at), 2.01f) << "spiders hatch beside the boss";
            }
            break;
        }
        case ThornRain: {
            // The thorns of one rain are gone before the next when the period is longer than their fall.
            ASSERT_GT(value, 4.9f);
            const std::vector<float> rains = MomentsOf(ShownRainThorns, 2 * value + 0.5f);
            ExpectEvery(rains, value, 2);
            Wait(0.5f);
            EXPECT_EQ(ShownRainThorns(), 3);
            break;
        }
        case None:
            ADD_FAILURE() << "boss " << static_cast<int>(boss->unitType) << " has no card";
        }
    }

    static constexpr int kFirstBossSecond = 151;  // the first second of the first boss wave

    int thorns = 0;  // shot so far
    std::vector<Vec2> hatched;

private:
    Tracked listener_;
};

TEST_F(DungeonBossTest, EachBossDoesWhatItsCardSaysWithTheNumberOfItsRow) {
    std::vector<Meeting> meetings;
    meetings.reserve(9);
    for (int day = 0; day < 5; ++day) {
        meetings.push_back({MapType::DailyDungeon, day});
    }
    for (int week = 0; week < 4; ++week) {
        meetings.push_back({MapType::Guild_2, week});
    }
    for (const Meeting& meeting : meetings) {
        SCOPED_TRACE(fmt::format("{} table {}", EnumName(meeting.dungeon), meeting.chart));
        Monster* boss = MeetBoss(meeting);
        ASSERT_NE(boss->data().AbilityID, 0);
        ExpectAbility(boss, boss->data().AbilityValue);
    }
}

TEST_F(DungeonBossTest, AnotherNumberInTheRowChangesWhatTheBossDoes) {
    struct Case {
        Meeting meeting;
        UnitType boss;
        float value;
    };
    for (const Case& each : {Case{{MapType::DailyDungeon, 0}, UnitType::Boss_Daily_1, 3},
                             Case{{MapType::DailyDungeon, 1}, UnitType::Boss_Daily_2, 12},
                             Case{{MapType::Guild_2, 0}, static_cast<UnitType>(5513), 25},
                             Case{{MapType::DailyDungeon, 3}, UnitType::Boss_Daily_4, 4},
                             Case{{MapType::DailyDungeon, 4}, UnitType::Boss_Daily_5, 6.5f}}) {
        SCOPED_TRACE(EnumName(each.boss));
        SetCell(Chart::Chart_Mon, each.boss, "AbilityValue", fmt::format("{}", each.value));
        Monster* boss = MeetBoss(each.meeting);
        ASSERT_EQ(boss->unitType, each.boss);
        ExpectAbility(boss, each.value);
    }
}

TEST_F(DungeonBossTest, ARowThatPromisesWhatTheBossCannotDoIsAnError) {
    struct Case {
        std::string_view id;
        std::string_view value;
    };
    for (const Case& each : {Case{"9", "5"}, Case{"3", "0"}, Case{"3", "100"}, Case{"1", "2.5"}}) {
        SetCell(Chart::Chart_Mon, UnitType::Boss_Daily_1, "AbilityID", each.id);
        SetCell(Chart::Chart_Mon, UnitType::Boss_Daily_1, "AbilityValue", each.value);
        EXPECT_THROW(MonsterData(ChartManager::GetRow(Chart::Chart_Mon, UnitType::Boss_Daily_1)), Error)
            << each.id << " with " << each.value;
    }

    // The archer told to burn: its card would say what it never does.
    SetCell(Chart::Chart_Mon, UnitType::Boss_Daily_1, "AbilityID", "2");
    SetCell(Chart::Chart_Mon, UnitType::Boss_Daily_1, "AbilityValue", "5");
    StartBattle(MapType::DailyDungeon);
    ExpectError("is to have the ability BurningAura, but its template Boss_Archer gives it ThornVolley");
    Summon({0, 5}, UnitType::Boss_Daily_1);
    Wait(6);
}

}  // namespace
}  // namespace game
