#pragma once

#include <optional>
#include <string_view>
#include "game/battle/effects/effect_base.h"
#include "game/battle/units/damage.h"

namespace engine {
class SortingGroup;
class WorldText;
}  // namespace engine

namespace game {

// A text that pops, rises, fades and then hides.
class FloatingText : public EffectBase {
public:
    void Load(const Element& element) override;
    void FixedTick() override;
    void LateTick() override;
    void OnHidden() override { elapsed_.reset(); }

protected:
    // Starts the motion anew, a little off its parent's middle.
    void Start(std::string_view content);

    Handle<WorldText> text;
    Handle<SortingGroup> group;  // All that moves and fades.

private:
    void Pose(float time);

    std::optional<float> elapsed_;
};

// A notice over a monster.
class Ef_Text : public FloatingText {
public:
    Ef_Text* SetText(std::string_view content);
};

// A damage number. It floats on in the world when its monster is gone.
class Ef_Damaged : public FloatingText {
public:
    void Load(const Element& element) override;
    void Kill() override;

    void SetText(std::string_view content);
    // Call it after SetText.
    void SetColor(float dmg, DamageType type);

private:
    // Newer numbers are drawn over older ones.
    static inline int sortingOrder = 0;

    Handle<Node> sprCri;
};

}  // namespace game
