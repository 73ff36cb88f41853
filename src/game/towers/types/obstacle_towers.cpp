// Blocks that the player places to bend the monsters' route.

#include "game/battle/control/game_manager.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/towers/tower.h"
#include "game/towers/tower_areas.h"

namespace game {
namespace {

// Barricade: counts as one of the map's obstructions, for the towers beside it and when it breaks.
class Tower_Obstruction : public Tower {
public:
    void Load(const Element& element) override {
        Tower::Load(element);
        _find_tower = node()->Find<Aura>("towers");
        // The giver captures nothing and asks for the stat whenever it runs, so the bonus isn't
        // fixed at loading.
        _find_tower->SetGiver([](Aura::Loan& loan) {
            loan.GiveBonus(CrowdControl::AttUp_By_Obstruction,
                           StatManager::GetStat(StatType::ObstructionTowerAtt));
        });
    }

    void Build() override {
        Tower::Build();
        // Building decides whether the aura works at all: without the stat its node is switched
        // off, and the towers beside the barricade get nothing from it.
        _find_tower->node()->SetActive(StatManager::IsStat(StatType::ObstructionTowerAtt));
    }

    void MyDestroyed() override {
        // Place and drag state are read before the base class tears the tower down, because the
        // steps below still need them afterwards.
        const Vec2 position = GetPos();
        const bool stood = !_isDragging;
        Tower::MyDestroyed();
        // A barricade that goes while it is being dragged drops no nugget, makes no sound and
        // sends no event.
        if (!stood) {
            return;
        }
        // The draw is made only when IsGoldNugget holds, since && stops at the first false.
        if (GameManager::IsGoldNugget() && MainUiHelper::Is_Lotto(kNuggetChance)) {
            MapObjManager::CreateMapObj(MapObjType::GoldNugget, position);
        }
        Sound_Manager::Play_Sound("BreakObsturction");
        EventManager::Invoke_Event<UEventType::HideObstruction>(position);
    }

private:
    static constexpr int kNuggetChance = 15;

    Handle<Aura> _find_tower;
};

// Ice Barricade: also slows the monsters that pass it.
class Tower_Obstruction_Ice : public Tower_Obstruction {
public:
    void Load(const Element& element) override {
        Tower_Obstruction::Load(element);
        // This is a separate aura from "towers", whose giver the base class has just set, so the
        // ice kind keeps both effects.
        node()->Find<Aura>("monsters")->SetGiver([](Aura::Loan& loan) {
            loan.GiveSlow(CrowdControl::Slow_By_IceObstruction,
                          StatManager::GetStat(StatType::AddIceObstructionWaveChanged, 1));
        });
    }
};

}  // namespace

REGISTER_COMPONENT(Tower_Obstruction);
REGISTER_COMPONENT(Tower_Obstruction_Ice);

}  // namespace game
