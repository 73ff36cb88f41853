#pragma once

#include "game/battle/objects/map_obj.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Ef;
class EffectBase;
class Trigger2D;
enum class Ef_Type;

ENGINE_ENUM(ObstructionType, Normal, Gold, Treasure_1, Treasure_2, Treasure_3);

// A breakable block of 2 x 2 cells. A new wave may turn it into a box of gold or treasure, which pays out
// when it breaks; with the right equipment it strengthens the towers beside it.
class Obstruction : public MapObj {
public:
    void Load(const Element& element) override;
    void Show(MapObjType kind) override;
    // Breaks it for good, with its payout.
    void Hide() override;

    ObstructionType GetObstructionType() const { return type; }
    // One blow; the sturdy kinds take two or three.
    void Break();
    void DoTreasure();
    void DoGold();
    void Cheat() { DoGold(); }

    EffectBase* ShowEf(Ef_Type effect);
    void HideEf(Ef_Type effect);
    bool IsEf(Ef_Type effect) const;

private:
    void InitObj();
    void BecomeBox(ObstructionType box, const std::string& sprite, const std::string& sound);
    void PayOut(Vec2 position);
    void PayTreasure(Vec2 position);

    // The pictures of a plain block.
    static constexpr int max = 9;

    int _life = 0;  // blows left
    ObstructionType type = ObstructionType::Normal;
    Handle<SpriteRenderer> image;  // shown in place of `block`, where there is one
    Handle<Node> block;            // the figure of a sturdy kind
    Handle<Trigger2D> _find_tower;
    Handle<Animator> animator;
    Handle<Ef> ef;
};

}  // namespace game
