/*
 * Runs the battle's panels for the wave, the monster count and the bosses. The first two only
 * follow events. The boss panel is opened by WaveChanged or InstantiateMon, and then its Tick
 * reads the monster list for health, fading and the timer. When that timer runs out, it ends the
 * battle itself through GameStateChanged. The panels share no state with one another.
 */
#include <algorithm>
#include <limits>

#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/control/main_camera.h"
#include "game/battle/control/out_game_data.h"
#include "game/battle/maps/map_manager.h"
#include "game/battle/monsters/monster_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/widgets/cell_list.h"

namespace game {

// The wave's number and the time that it has left.
class InGameUI_Wave : public Component {
public:
    void Load(const Element& element) override {
        oImage = node()->Find("oImage");
        tWave = node()->Find<Label>("tWave");
        tLeftTime = node()->Find<Label>("tLeftTime");
        gauge = node()->Find<Image>("gauge");
    }

    void OnCreate() override {
        oImage->SetActive(!GameManager::_outGameData().IsTuto());
        EventManager::Add_Event<UEventType::InGameTimer>(this, &InGameUI_Wave::InGameTimer);
    }

private:
    void InGameTimer(int seconds, const MapWave& wave, int finalWave) {
        constexpr float kPopSeconds = 0.4f;
        const std::string title = wave.wave == finalWave ? Lan::Get("Str_FinalWave")
                                                         : Lan::Format("Str_WaveCount", wave.wave, finalWave);
        // The timer event also comes while the wave stays the same, and the title must pop only
        // when it changes.
        if (title != tWave->text()) {
            tWave->SetText(title);
            // Brings the label back to its resting scale before the next punch starts from it.
            pop.Complete();
            pop = Tween::PunchScale(tWave->node(), {0.25f, 0.25f}, kPopSeconds).Unscaled();
        }
        // The last wave goes on past its end.
        const int left = std::max(0, wave.time + wave.duration - seconds);
        // For a wave that starts at 60 and lasts 30, second 75 leaves 15: the label reads "00:15"
        // and the gauge below stands at half.
        tLeftTime->SetText(Format("{0:D2}:{1:D2}", left / 60, left % 60));
        gauge->SetFill(1 - static_cast<float>(left) / static_cast<float>(wave.duration));
    }

    Handle<Node> oImage;
    Handle<Label> tWave;
    Handle<Label> tLeftTime;
    Handle<Image> gauge;
    Tween pop;
};

// The monsters on the field, against the number that loses the battle.
class Ui_Mon : public Component {
public:
    void Load(const Element& element) override {
        tCount = node()->Find<Label>("tCount");
        oWarning = node()->Find("oWarning");
    }

    void OnCreate() override {
        node()->SetActive(GameManager::MapType() != MapType::Tuto);
        EventManager::Add_Event<UEventType::MonCountChanged>(this, &Ui_Mon::MonCountChanged);
    }

    // The event tells only of changes, so the count at the start has to be read once.
    void OnBegin() override { MonCountChanged(static_cast<int>(MonsterManager::GetMonsters().size())); }

private:
    void MonCountChanged(int count) {
        const int limit = MapManager::MON_MAX;
        // The largest int stands for no limit: the label then shows the count alone and never
        // warns.
        const bool limited = limit != std::numeric_limits<int>::max();
        // Nine tenths of the limit in whole numbers: a limit of 100 warns from 90, and one of 25
        // from 23. The 64 bits keep the products from overflowing.
        const bool crowded = limited && std::int64_t{count} * 10 >= std::int64_t{limit} * 9;
        tCount->SetText(limited ? Format("{0}/{1}", count, limit) : Format("{0}", count));
        tCount->SetColor(crowded ? Color::Hex(0xFF0000) : Color::White());
        oWarning->SetActive(crowded);
    }

    Handle<Label> tCount;
    Handle<Node> oWarning;
};

// The bosses' health bars, and the timer that loses the battle when the bosses outlast it.
class InGameUI_Boss : public Component {
public:
    void Load(const Element& element) override {
        oImage = node()->Find("oImage");
        panel = oImage->Get<Widget>();
        listHp = {node()->Find<Image>("hp")};
        oTimer = node()->Find("oTimer");
        tTimer = node()->Find<Label>("tTimer");
    }

    void OnCreate() override {
        Hide();
        EventManager::Add_Event<UEventType::WaveChanged>(this, &InGameUI_Boss::WaveChanged);
        EventManager::Add_Event<UEventType::InstantiateMon>(this, &InGameUI_Boss::InstantiateMon);
    }

    void Tick() override {
        size_t bosses = 0;
        bool covering = false;
        for (const Monster* monster : MonsterManager::GetMonsters()) {
            // Dead monsters can still be in the list, and must neither take a bar nor keep the
            // timer going.
            if (monster->data().IsBoss && !monster->IsDead()) {
                // Bars go by the order of the living bosses, not by boss: once the first of two is
                // dead, the second fills bar 0.
                ShowCell(listHp, bosses++)->SetFill(monster->GetHpRatio());
                covering = covering || IsUnderPanel(*monster);
            }
        }
        // Comes before the return below, so that the panel also fades in waves without a timer.
        FadeOver(covering);
        // Without a timer the panel is not hidden when the bosses are gone. A timer that is set
        // stands still until the game has started.
        if (!oTimer->IsActiveSelf() || !GameManager::_gameStart) {
            return;
        }
        // The bosses fell in time. A living boss must be in the list by the first Tick after
        // StartTimer, or the timer is put away here.
        if (bosses == 0) {
            Hide();
            return;
        }
        SetTimer(timer - Time::Delta());
        if (timer <= 0) {
            // Outside coop, Bt_Speed answers this End by stopping time.
            EventManager::Invoke_Event<UEventType::GameStateChanged>(GameState::End,
                                                                     EndResult::DefeatByBossTimer);
        }
    }

private:
    static constexpr int kFirstTimedStage = 80;
    static constexpr float kStageSeconds = 180.5f;
    // These are seconds of game time, as Tick takes off Time::Delta(): at a time scale of 2 they
    // pass in 90 real seconds.
    static constexpr float kBossSeconds = 180;
    static constexpr float kMedusaSeconds = 150;

    void WaveChanged() {
        using enum MapType;
        // On these maps the final wave does not open the panel. Medusa, AutoChess and TopToBottom
        // open it from InstantiateMon instead, when their boss appears.
        constexpr std::array kWithoutFinalBoss{Rank_BossDeal, Rank_4Way, DailyDungeon, Guild_1, Guild_2,
                                               Medusa,        AutoChess, Multi_1,      Ice,     TopToBottom};
        const MapType map = GameManager::MapType();
        if (!MapManager::IsFinalWave() || std::ranges::count(kWithoutFinalBoss, map) > 0) {
            return;
        }
        oImage->SetActive(true);
        // On other maps, and on earlier stages, the bars show without a timer.
        if (map == Stage_1 && GameManager::Stage() >= kFirstTimedStage) {
            StartTimer(kStageSeconds);
        }
    }

    void InstantiateMon(const Monster& monster) {
        const MapType map = GameManager::MapType();
        const MonKind kind = monster.data().Kind;
        const bool bigBoss = kind == MonKind::BigBoss;
        const bool anyBoss = bigBoss || kind == MonKind::Boss;
        // Each boss that matches starts the timer anew: on TopToBottom, a second one appearing
        // with 40 seconds left sets it back to 180.
        if (bigBoss && map == MapType::Medusa) {
            StartTimer(kMedusaSeconds);
        } else if ((bigBoss && map == MapType::AutoChess) || (anyBoss && map == MapType::TopToBottom)) {
            StartTimer(kBossSeconds);
        }
    }

    // The bars sit over the gates, so a boss that has just come out walks under them: they then let it show
    // through, and come back once it has walked on.
    bool IsUnderPanel(const Monster& boss) const {
        const Collider* body = boss.hitCollider();
        // With the panel hidden, or no body or camera to measure by, nothing counts as covered and
        // the panel returns to full opacity.
        if (!oImage->IsActive() || !body || !MainCamera::instance()) {
            return false;
        }
        Rect world = body->Bounds();
        // The picture stands above the feet by about the body's height again.
        world.max.y += world.Size().y;
        const Vec2 low = MainCamera::WorldToScreen(world.min);
        const Vec2 high = MainCamera::WorldToScreen(world.max);
        // The screen's axes may run against the world's, so that the lower corner lands above the
        // upper one. Sorting the corners gives Overlaps a proper rectangle.
        const Rect screen{{std::min(low.x, high.x), std::min(low.y, high.y)},
                          {std::max(low.x, high.x), std::max(low.y, high.y)}};
        return panel->ScreenRect().Overlaps(screen);
    }

    void FadeOver(bool covering) {
        constexpr float kSeeThrough = 0.3f;
        constexpr float kFadePerSecond = 4;
        const float target = covering ? kSeeThrough : 1.0f;
        // In real time, so the fade keeps its pace in slow motion. From 1 down to 0.3 takes 0.7 /
        // 4, about 0.18 seconds.
        const float step = kFadePerSecond * Time::UnscaledDelta();
        const float now = panel->opacity();
        // The min and max stop the step at the target, so the opacity does not swing around it.
        panel->SetOpacity(now < target ? std::min(target, now + step) : std::max(target, now - step));
    }

    void SetTimer(float seconds) {
        timer = seconds;
        // The timer itself may fall below 0, which Tick looks for, but the label stops at 0.
        tTimer->SetText(Format("{0:F0}", std::max(timer, 0.0f)));
    }

    void StartTimer(float seconds) {
        SetTimer(seconds);
        oImage->SetActive(true);
        oTimer->SetActive(true);
    }

    void Hide() {
        // Hiding oTimer is also what halts the countdown, as Tick goes by its active flag and not
        // by the seconds left.
        oImage->SetActive(false);
        oTimer->SetActive(false);
    }

    Handle<Node> oImage;
    Handle<Widget> panel;
    std::vector<Handle<Image>> listHp;
    Handle<Node> oTimer;
    Handle<Label> tTimer;
    float timer = 0;
};

REGISTER_COMPONENT(InGameUI_Wave);
REGISTER_COMPONENT(Ui_Mon);
REGISTER_COMPONENT(InGameUI_Boss);

}  // namespace game
