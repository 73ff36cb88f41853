/*
 * Runs a breakable block from its showing to its payout. Show resets it to a plain block with the
 * blows of its kind, and DoTreasure or DoGold may then turn it into a box by changing `type`.
 * Blows through Break, or the digging gauge of Obstruction_G2, end in Hide, which removes the
 * block and pays according to `type`. PayOut and PayTreasure get the position as an argument,
 * since the block is already hidden by then.
 */
#include "game/battle/objects/obstruction.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/control/game_manager.h"
#include "game/battle/effects/effect_manager.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/objects/drop_rules.h"
#include "game/battle/objects/drops.h"
#include "game/battle/objects/map_obj_manager.h"
#include "game/battle/stats/stat_manager.h"
#include "game/catalogue/item_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/main_ui_helper.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/trigger_2d.h"
#include "game/towers/tower_manager.h"

namespace game {
namespace {

// A gold box holds this many times what the map pays for a wave.
constexpr int kGoldBoxWaves = 10;
constexpr int kGoldBoxCoins = 15;
constexpr int kNuggetChance = 15;
constexpr int kTreasureNuggetChance = 40;

// What one tier pays: either this many nuggets or a single item, whose grade is drawn by weight. A
// weight's index is cast to ItemGrade, so the order of the list must match that enum.
struct Treasure {
    int nuggets;
    std::vector<float> gradeWeights;
};

const Treasure& TreasureOf(ObstructionType type) {
    static const Treasure treasures[]{
        {3, {0, 0, 71.8025f, 20, 5.5f, 1.6085f, 0.85f, 0.239f}},
        {5, {0, 0, 59.2025f, 30.5f, 7, 2.0085f, 0.95f, 0.339f}},
        {7, {0, 0, 40.5025f, 45, 10, 3.0085f, 1.05f, 0.439f}},
    };
    // Counts from Treasure_1, so Treasure_3 reads index 2. The treasure types must stay
    // consecutive and in the table's order, and callers must pass no other type; PayOut sorts out
    // Normal and Gold first.
    return treasures[ToInt(type) - ToInt(ObstructionType::Treasure_1)];
}

int LivesOf(MapObjType kind) {
    switch (kind) {
    case MapObjType::Obstruction_Life3:
    case MapObjType::Obstruction_G2_Life3:
        return 3;
    case MapObjType::Obstruction_G2_Life2:
    case MapObjType::Obstruction_T_Life2:
        return 2;
    default:
        // Not unbreakable: the first blow takes it to -1, which Break treats as used up.
        return 0;
    }
}

const ChartRow& MapRow() {
    return ChartManager::GetRow(Chart::Chart_MapManager, GameManager::MapID());
}

// A block that the hero also digs away by standing beside it.
class Obstruction_G2 : public Obstruction {
public:
    void OnCreate() override {
        node()
            ->Find<Trigger2D>("find_hero")
            ->SetCallBack(
                this, [this](Collider* other) { OnHeroEnter(other); },
                [this](Collider* other) { OnHeroExit(other); });
    }

private:
    static constexpr float kDigSeconds = 8;

    void OnHeroEnter(Collider* other) {
        if (other->HasTag("Hero")) {
            auto* gauge = ShowEf(Ef_Type::Ef_Gauge)->As<Ef_Gauge>();
            gauge->SetSkill(kDigSeconds);
            // A full gauge ends in the same Hide as the last blow, so digging pays the same,
            // however many blows are left.
            gauge->SetCallBack(this, [this] { Hide(); });
        }
    }

    void OnHeroExit(Collider* other) {
        if (other->HasTag("Hero")) {
            HideEf(Ef_Type::Ef_Gauge);
        }
    }
};

}  // namespace

REGISTER_COMPONENT(Obstruction);
REGISTER_COMPONENT(Obstruction_G2);

void Obstruction::Load(const Element& element) {
    image = node()->Find<SpriteRenderer>("image");
    // Null for kinds without a separate figure. InitObj and BecomeBox choose between `block` and
    // `image` by this.
    block = node()->TryFind("block");
    _find_tower = node()->Find<Trigger2D>("find_tower");
    animator = node()->Get<Animator>();
    ef = node()->Get<Ef>();
}

void Obstruction::Show(MapObjType kind) {
    MapObj::Show(kind);
    InitObj();
    _life = LivesOf(kind);
}

void Obstruction::InitObj() {
    // The object is pooled and may have been a box in its last use; without this reset it would
    // pay out as one again.
    type = ObstructionType::Normal;
    image->node()->SetActive(!block);
    if (block) {
        block->SetActive(true);
    } else {
        // Multi_1 always gets picture 1 and AutoChess picture 10, which lies outside the `max` of
        // 9 used for the random choice.
        const MapType mode = GameManager::MapType();
        const int variant = mode == MapType::Multi_1     ? 1
                            : mode == MapType::AutoChess ? 10
                                                         : Random::Shared().Range(1, max + 1);
        image->SetSprite(Format("Impediments_{0}", variant));
    }

    // Captured by value in both callbacks, so a tower leaving the area gives back the same bonus
    // it received, even if the stat has changed since the block was shown.
    const CC_Att bonus(CrowdControl::AttUp_By_Obstruction,
                       StatManager::GetStat(StatType::ObstructionTowerAtt));
    _find_tower->node()->SetActive(StatManager::IsStat(StatType::ObstructionTowerAtt));
    _find_tower->SetCallBack(
        this,
        [bonus](Collider* other) {
            if (BattleUnit* tower = UnitOf(other, "Tower")) {
                tower->AddCC(bonus);
            }
        },
        [bonus](Collider* other) {
            if (BattleUnit* tower = UnitOf(other, "Tower")) {
                tower->RemoveCC(bonus);
            }
        });
}

void Obstruction::Break() {
    --_life;
    if (_life <= 0) {
        Hide();
    } else {
        // The picture follows the blows left, not the blows taken: a block of three lives shows
        // Broken_1 and then Broken_2, while one of two lives goes straight to Broken_2.
        animator->Play(_life == 2 ? "Broken_1" : "Broken_2");
    }
}

void Obstruction::Hide() {
    // Keeps a block that is already gone from paying twice, for instance when a blow and the
    // digging gauge finish it together.
    if (!IsActive()) {
        return;
    }
    // Read before the block goes back to its pool, as the payout and the event still need the
    // place.
    const Vec2 position = GetPos();
    MapObj::Hide();
    ef->HideAll();
    PayOut(position);
    if (MainUiHelper::Is_Lotto(StatManager::GetStat(StatType::GetTowerByBreaker))) {
        // PickOne needs something to pick from, so with no towers equipped the won card is
        // dropped.
        if (const std::vector<UnitType> towers = TowerManager::GetEquips(); !towers.empty()) {
            InGameShop::AddTowerCard(MainUiHelper::PickOne(towers));
        }
    }
    EventManager::Invoke_Event<UEventType::HideObstruction>(position);
}

void Obstruction::PayOut(Vec2 position) {
    if (type == ObstructionType::Gold) {
        // On a map whose Gold is 30 this is 300 gold, in 15 coins of 20.
        MapObjManager::BurstGold(MapRow().Int("Gold") * kGoldBoxWaves, kGoldBoxCoins, position);
    } else if (type != ObstructionType::Normal) {
        PayTreasure(position);
    } else {
        if (GameManager::IsGoldNugget() && MainUiHelper::Is_Lotto(kNuggetChance)) {
            MapObjManager::CreateMapObj(MapObjType::GoldNugget, position);
        }
        Sound_Manager::Play_Sound("BreakObsturction");
    }
}

void Obstruction::PayTreasure(Vec2 position) {
    const Treasure& treasure = TreasureOf(type);
    if (MainUiHelper::Is_Lotto(kTreasureNuggetChance)) {
        for (int i = 0; i < treasure.nuggets; ++i) {
            MapObjManager::CreateMapObj(MapObjType::GoldNugget, position)->Scatter();
        }
        // Nuggets replace the item; a box never gives both.
        return;
    }
    auto* drop =
        MapObjManager::CreateMapObj(MapObjType::EventDropItem, position)->node()->Get<EventDropItem>();
    const auto grade = static_cast<ItemGrade>(MainUiHelper::Pick_Among_Possibility(treasure.gradeWeights));
    // If the map's ItemDrop can't be parsed, the drop still appears, with ItemType::None and the
    // drawn grade.
    const std::optional<ItemAcquisition> source = ItemHelper::ParseAcquisition(MapRow().Text("ItemDrop"));
    drop->SetUi(source ? ItemHelper::GetRandDrop({*source, ItemAcquisition::SeasonGrowth}, grade,
                                                 DropRules::GetItemSort())
                       : ItemType::None,
                grade);
}

void Obstruction::DoTreasure() {
    const float better = 28 + StatManager::GetStat(StatType::ExpensiveBox, 0);
    const float best = 7 + StatManager::GetStat(StatType::ExpensiveBox, 1);
    // The three weights add up to 100: without bonuses 65, 28 and 7; with bonuses of 5 and 3 they
    // are 57, 33 and 10. The bonuses are thus taken from the lowest tier.
    const int tier = MainUiHelper::Pick_Among_Possibility(std::vector{100 - better - best, better, best});
    // The drawn index gives both type and picture: 1 makes Treasure_2 with Ob_Box_Treasure2.
    BecomeBox(static_cast<ObstructionType>(ToInt(ObstructionType::Treasure_1) + tier),
              Format("Ob_Box_Treasure{0}", tier + 1), "TreasureBox");
}

void Obstruction::DoGold() {
    BecomeBox(ObstructionType::Gold, "Impediments_Gold", "GoldBox");
}

void Obstruction::BecomeBox(ObstructionType box, const std::string& sprite, const std::string& sound) {
    // Decides the later payout. The blows left are not touched, so a sturdy block stays as sturdy
    // when it becomes a box.
    type = box;
    if (block) {
        block->SetActive(false);
    }
    image->node()->SetActive(true);
    image->SetSprite(sprite);
    EffectManager::ShowAt(Ef_Type::Ef_Treasure, GetPos());
    Sound_Manager::Play_Sound(sound);
}

EffectBase* Obstruction::ShowEf(Ef_Type effect) {
    return ef->ShowEf(effect);
}

void Obstruction::HideEf(Ef_Type effect) {
    ef->HideEf(effect);
}

bool Obstruction::IsEf(Ef_Type effect) const {
    return ef->IsEf(effect);
}

}  // namespace game
