#pragma once

#include "engine/scene/component.h"
#include "engine/scene/timers.h"
#include "game/foundation/prelude.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class EffectBase;
class Monster;
struct StructShopCard;
enum class ShopGoodsType;
enum class UnitType;

// Makes curse cards bite: once when they are played, and for some kinds on every wave while they are held.
// That any held curse toughens the monsters is MapManager's business.
class CurseManager : public Component {
public:
    static CurseManager* instance();
    // How many cards of the kind have been played in this battle.
    static int GetNerfCnt(ShopGoodsType kind);
    static void AddNerf(ShopGoodsType kind);

    void OnCreate() override;

private:
    struct Curse {
        int c = 0;  // cards played
    };

    struct LastBoss {
        UnitType t{};
        float hp = 0;
        float atk = 0;
        float moveSpeed = 0;  // the factor it was summoned with
    };

    void DoNerf(const StructShopCard& card);
    void Apply(ShopGoodsType kind);
    void StartThorns();
    void DropThorns(int count, float hpRatio);
    void WaveChanged(int wave);
    void InstantiateMon(Monster& monster);
    void DestroyMon(Monster& monster);
    void TowerBuiltCntChanged(int count);

    std::map<ShopGoodsType, Curse> _nerfUsed;
    Timer _nerf_15;
    std::vector<std::pair<Handle<EffectBase>, int>> thorns;  // each with its life when it was dropped
    std::optional<LastBoss> _last_boss;
};

}  // namespace game
