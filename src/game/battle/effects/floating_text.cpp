/*
 * Floating battle texts run on one clock, elapsed_: Start sets it to 0, FixedTick advances it and
 * hides the effect at the end, LateTick hands it to Pose, and OnHidden clears it, after which both
 * ticks do nothing. Pose derives scale, height and alpha from the time alone. Ef_Text and
 * Ef_Damaged both begin their motion through Start, and the Ef_Damaged instances share one counter
 * for their drawing order.
 */
#include "game/battle/effects/floating_text.h"

#include <cmath>
#include "engine/animation/ease.h"
#include "engine/core/random.h"
#include "engine/render/world_text.h"
#include "engine/scene/time.h"

namespace game {
namespace {

constexpr float kScatter = 0.1f;
constexpr float kPunchSeconds = 0.5f;
constexpr float kPunchScale = 0.2f;
constexpr float kPunchSwings = 5;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRiseHeight = 1;
constexpr float kFadeSeconds = 1;

constexpr int kSortingOrders = 32768;
constexpr float kCriticalLift = 0.22f;

// A negative dmg is green whatever its flags. Otherwise the first matching row wins, so the order
// of kColors is a ranking: a hit with both Execution and Cri gets the colour of Execution.
Color ColorOf(float dmg, DamageType type) {
    constexpr std::pair<DamageType, Color> kColors[]{{DamageType::Execution, Color::Hex(0xCC00CC)},
                                                     {DamageType::Cri, Color::Hex(0xFFA500)},
                                                     {DamageType::Poison, Color::Hex(0x228B22)},
                                                     {DamageType::Burn, Color::Hex(0xFF4500)}};
    if (dmg < 0) {
        return Color::Hex(0x00FF00);
    }
    for (const auto& [flag, color] : kColors) {
        if (HasFlag(type, flag)) {
            return color;
        }
    }
    return Color::White();
}

}  // namespace

REGISTER_COMPONENT(Ef_Text);
REGISTER_COMPONENT(Ef_Damaged);

void FloatingText::Load(const Element& element) {
    EffectBase::Load(element);
    group = node()->Find<SortingGroup>("trText");
    text = node()->Find<WorldText>("text");
}

void FloatingText::Start(std::string_view content) {
    text->SetText(content);
    Random& random = Random::Shared();
    node()->SetLocalPosition({random.Range(-kScatter, kScatter), random.Range(-kScatter, kScatter)});
    elapsed_ = 0;
    // Resets scale, height and alpha at once, so that a reused text does not keep the faded pose
    // of its last run.
    Pose(0);
}

void FloatingText::FixedTick() {
    if (!elapsed_) {
        return;
    }
    *elapsed_ += Time::Delta();
    if (*elapsed_ >= kPunchSeconds + kFadeSeconds) {
        Hide();
    }
}

// Only the last pose of a frame is seen, so it is worked out once a frame, however many physics steps it
// took.
void FloatingText::LateTick() {
    if (elapsed_) {
        Pose(*elapsed_);
    }
}

// Worked out from the time instead of tweened: a crowded battle restarts hundreds of these a second.
void FloatingText::Pose(float time) {
    const float punch = Clamp01(time / kPunchSeconds);
    // Negative during the punch, so Clamp01 holds the rise and the fade at 0 until 0.5 s. At 0.75
    // s it is 0.25: the rise is half through, eased to a height of 0.75, and the fade a quarter
    // through, which leaves an alpha of 0.5625.
    const float since = time - kPunchSeconds;
    Node* trText = group->node();
    // The factor (1 - punch) damps the swings: at 0.05 s the scale is 1 + 0.2 * 0.9 = 1.18, and
    // from 0.5 s on it stays at 1.
    trText->SetLocalScale(1 + kPunchScale * (1 - punch) * std::sin(punch * kPunchSwings * kPi));
    trText->SetLocalPosition({0, kRiseHeight * ApplyEase(Ease::OutQuad, Clamp01(since / kRiseSeconds))});
    group->SetAlpha(1 - ApplyEase(Ease::OutQuad, Clamp01(since / kFadeSeconds)));
}

Ef_Text* Ef_Text::SetText(std::string_view content) {
    Start(content);
    return this;
}

void Ef_Damaged::Load(const Element& element) {
    FloatingText::Load(element);
    sprCri = node()->Find("sprCri");
}

void Ef_Damaged::Kill() {
    RunFinished();
    Detach();
}

void Ef_Damaged::SetText(std::string_view content) {
    Start(content);
    group->SetOrder(sortingOrder);
    // Orders run from 0 to 32767 and then begin again at 0.
    sortingOrder = (sortingOrder + 1) % kSortingOrders;
}

void Ef_Damaged::SetColor(float dmg, DamageType type) {
    const bool critical = HasFlag(type, DamageType::Cri);
    text->SetColor(ColorOf(dmg, type));
    sprCri->SetActive(critical);
    if (critical) {
        // The lift is added to the position that Start chose; a later Start would overwrite it.
        SetPos(GetPos() + Vec2{0, kCriticalLift});
    }
}

}  // namespace game
