/*
 * Drives the in-battle developer menu by simulated taps and keys, then reads the battle's managers
 * directly to see the effect. SetUp starts a battle and opens the menu, and Fill and Press scroll
 * to a control before touching it, so a test only names it. Some buttons close the menu, and a
 * test that goes on after one has to call Open again before the next press.
 */
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/battle/objects/map_obj.h"
#include "game/battle/stats/buff_manager.h"
#include "game/battle_ui/battle_ui_test.h"
#include "game/devtools/dev/cheat_menu.h"
#include "game/devtools/popup_cheat_in_game.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/scene_manager.h"
#include "game/heroes/hero.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

// A quiet battle of a development build, with its developer menu open from the frame counter.
class BattleCheat : public BattleUiTest {
protected:
    void SetUp() override {
        BattleUiTest::SetUp();
        // Only the way there matters, not what the lobby then does with the result.
        Templates::Replace(SceneManager::kLobby, "<Node/>");
        StartBattle();
        Open();
    }
    // The assertion returns from this helper only. In SetUp a failure still keeps the test body
    // from running, but after a later call the test goes on with its next line.
    void Open() {
        Play("tap UiFPS; wait 0.5");
        ASSERT_TRUE(IsOpen(PopUpState::Popup_Cheat_InGame));
    }
    void Press(std::string_view button) {
        ScrollMenuTo(*this, driver(), "Popup_Cheat_InGame", button);
        Play(fmt::format("tap {}; wait 0.3", button));
    }
    void Fill(std::string_view field, std::string_view text) {
        ScrollMenuTo(*this, driver(), "Popup_Cheat_InGame", field);
        Play(fmt::format("tap {}; key End", field));
        // Eight backspaces from the end clear at most eight characters; the start of a longer
        // earlier text would stay in front of the new one.
        for (int letter = 0; letter < 8; ++letter) {
            Play("key Backspace");
        }
        Play(text.empty() ? std::string("key Enter") : fmt::format("type {}; key Enter", text));
    }
    static size_t Alive() {
        return std::ranges::count_if(MonsterManager::GetMonsters(), [](Monster* m) { return !m->IsDead(); });
    }
};

TEST_F(BattleCheat, TheMenuHoldsTheBattleAndIsAlsoOnThePauseScreen) {
    EXPECT_EQ(Time::scale(), 0);
    // Escape is there to leave the menu that SetUp opened, so that the one found afterwards comes
    // from btCheat on the option screen.
    Play("key Escape; wait 0.3; tap Bt_Option; wait 0.5; tap btCheat; wait 0.5");
    EXPECT_TRUE(IsOpen(PopUpState::Popup_Cheat_InGame));
}

TEST_F(BattleCheat, ABossIsSummonedOnlyFromANumberAndKillAllClearsTheField) {
    const size_t before = Alive();
    // None of these is a whole number. "12x" matters most: a parser that stops at the first wrong
    // letter would take it as 12 and summon something.
    for (const char* typed : {"boss", "12x", ""}) {
        Fill("_bossID", typed);
        Press("summonBoss");
        EXPECT_EQ(Alive(), before) << typed;
    }
    Fill("_bossID", std::to_string(static_cast<int>(UnitType::Mon_Slime)));
    Press("summonBoss");
    ASSERT_EQ(Alive(), before + 1);
    // Reading back() relies on the newcomer being last in the list, and the assertion above makes
    // sure that there is one.
    EXPECT_FLOAT_EQ(MonsterManager::GetMonsters().back()->GetFullHp(), Popup_Cheat_InGame::kBossHp);

    // Puts a second living monster on the field, so killAll has more than the summoned boss to
    // remove.
    Summon({2, 0});
    Press("killAll");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Cheat_InGame));
    Wait(1);
    EXPECT_EQ(Alive(), 0u);
    // On an empty field it only closes.
    Open();
    Press("killAll");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Cheat_InGame));
}

TEST_F(BattleCheat, CountersClockAndHandMoveByTheirButtons) {
    const int kills = MonsterManager::instance()->monKillCnt;
    const int clock = MapManager::GetTimer();
    const size_t cards = hand().size();
    Press("monKill");
    Press("bossKill");
    Press("time60");
    Press("hammer2");
    Press("obstruction");
    EXPECT_EQ(MonsterManager::instance()->monKillCnt, kills + 100);
    EXPECT_EQ(MonsterManager::instance()->bossKillCnt, 1);
    // The exact sum holds because the menu stays open through these presses and the time scale is
    // 0 meanwhile. With a running clock the difference could miss 60.
    EXPECT_EQ(MapManager::GetTimer(), clock + 60);
    // The hand is counted once, after both hammer2 and obstruction, so two cards is their joint
    // total.
    EXPECT_EQ(hand().size(), cards + 2);
}

TEST_F(BattleCheat, WinningAtOnceEndsTheBattleAsWon) {
    Press("win");
    Wait(1);
    // Stops the test here if the battle has no result yet, since the next line dereferences it.
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->clear);
}

TEST_F(BattleCheat, TheHeroFallsEvenAtFullHealth) {
    Play("key Escape; wait 0.3");
    PlaceHero({0, -2});
    Open();
    // Fixes the starting point: without full health, the fall could be owed to earlier damage.
    ASSERT_FLOAT_EQ(hero()->GetHp(), hero()->GetFullHp());
    Press("playerDead");
    EXPECT_FALSE(IsOpen(PopUpState::Popup_Cheat_InGame));
    EXPECT_TRUE(hero()->IsDead() || hero()->GetHp() <= 0);
}

TEST_F(BattleCheat, EveryOtherButtonDoesWhatItSays) {
    // Builds a counter for one kind of drop. It searches the scene anew at each call and skips
    // inactive objects, so a before and after pair shows what appeared in between.
    const auto drops = [](MapObjType type) {
        return [type]() -> std::int64_t {
            const auto all = World::Root()->AllInChildren<MapObj>(/*includeInactive=*/false);
            return static_cast<std::int64_t>(std::ranges::count_if(
                all, [type](const MapObj* drop) { return drop->mapObjType() == type; }));
        };
    };
    const auto buffs = [] { return static_cast<std::int64_t>(BuffManager::GetBuff().size()); };
    const auto cards = [this] { return static_cast<std::int64_t>(hand().size()); };
    const auto clock = [] { return static_cast<std::int64_t>(MapManager::GetTimer()); };
    // One row per press. An empty field means nothing is typed first, and a least of 0 means that
    // the count must not change at all, as for the buff id "x1".
    const struct {
        const char* field;
        const char* typed;
        const char* button;
        std::function<std::int64_t()> measure;
        std::int64_t least;  // the change is at least this
    } cases[] = {
        {"", "", "randomBuff", buffs, 1},
        {"", "", "randomBuff10", buffs, 2},
        {"_buffID", "x1", "addBuff", buffs, 0},
        {"_buffID", "204", "addBuff", buffs, 1},
        {"", "", "hammer", cards, 1},
        {"", "", "time600", clock, 600},
        {"", "", "dropItem", drops(MapObjType::DropItem), 1},
        {"", "", "dropPet", drops(MapObjType::DropPet), 1},
        {"", "", "dropRelics", drops(MapObjType::DropRelics), 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.button);
        // Measured anew for each row, because all rows share one battle and earlier buffs, cards
        // and drops are still there.
        const std::int64_t before = entry.measure();
        if (*entry.field) {
            Fill(entry.field, entry.typed);
        }
        Press(entry.button);
        const std::int64_t change = entry.measure() - before;
        if (entry.least == 0) {
            EXPECT_EQ(change, 0);
        } else {
            EXPECT_GE(change, entry.least);
        }
    }

    // Experience counts from the hero's next gain on, which then shows the level that it reaches.
    const Tracked listener;
    // Starts below any real level, so the check fails if the event never arrives.
    int shownLevel = -1;
    EventManager::Add_Event<UEventType::ExpChanged>(&listener, [&](int level, float) { shownLevel = level; });
    const int level = HeroManager::GetLv();
    Press("exp");
    EventManager::Invoke_Event<UEventType::AddExp>(1.0f);
    // The level was read before the press, so the jump must be at least three: from level 1, the
    // event has to report 4 or more.
    EXPECT_GT(shownLevel, level + 2);
    PopUpManager::HideAll();
    Open();

    // The choices that open on top of the battle, and the menu goes.
    for (const auto& [button, popup] :
         {std::pair{"pick1", PopUpState::Popup_BuffSelect}, {"bossBuff", PopUpState::Popup_BonusSelect}}) {
        SCOPED_TRACE(button);
        Press(button);
        EXPECT_TRUE(IsOpen(popup));
        EXPECT_FALSE(IsOpen(PopUpState::Popup_Cheat_InGame));
        PopUpManager::ClosePopUp(popup);
        Play("wait 0.3");
        // The menu may or may not be back once the choice is closed; the next round needs it open
        // either way.
        if (!IsOpen(PopUpState::Popup_Cheat_InGame)) {
            Open();
        }
    }
}

}  // namespace
}  // namespace game
