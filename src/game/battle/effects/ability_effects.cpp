/*
 * Pooled battle effects with rules of their own: a banner that works through a queue of buffs, an
 * egg that hatches over time, a curse mark the hero can lift, and a tile that strengthens towers.
 * Load looks up the nodes and components; from then on clips, contacts and Tick drive each effect.
 * The objects are reused, so what an earlier showing left behind has to be reset when an effect is
 * shown, set up or hidden.
 */
#include "game/battle/effects/ability_effects.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "game/battle/cards/in_game_shop.h"
#include "game/battle/cards/shop_card.h"
#include "game/battle/effects/gauges.h"
#include "game/battle/stats/buff_display.h"
#include "game/battle/stats/stat_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/heroes/hero_manager.h"

namespace game {
namespace {

constexpr float kBroodingSpeed = 2;

// The attack bonus is always in the list, the two critical ones only with Hero113_4. Both contact
// handlers of the tile build their list here, so giving and taking back follow one description.
std::vector<CC_Bonus> TileBonuses() {
    std::vector<CC_Bonus> bonuses{
        CC_Att(CrowdControl::AttUp_By_TileUp, HeroManager::GetData(UnitType::Hero_13).Values.at(0))};
    if (StatManager::IsStat(StatType::Hero113_4)) {
        bonuses.push_back(
            CC_Cri(CrowdControl::CriUp_By_TileUp, StatManager::GetStat(StatType::Hero113_4, 0)));
        bonuses.push_back(
            CC_CriDmg(CrowdControl::CriDmg_By_TileUp, StatManager::GetStat(StatType::Hero113_4, 1)));
    }
    return bonuses;
}

}  // namespace

REGISTER_COMPONENT(Ef_BonusSkill);
REGISTER_COMPONENT(Ef_Hero22Ability);
REGISTER_COMPONENT(Ef_R6_Ability);
REGISTER_COMPONENT(Ef_TileUp);

void Ef_BonusSkill::Load(const Element& element) {
    EffectBase::Load(element);
    animator = node()->Get<Animator>();
    icon = node()->Find<SpriteRenderer>("icon");
    tExplain = node()->Find<WorldText>("tExplain");
    Expose("EndAnimation", &Ef_BonusSkill::StartAnimation);
}

// While a buff is on show, a new one only joins the queue and the clip's end fetches it. Of two
// buffs added in a row, the first appears at once and the second when the first clip is over.
void Ef_BonusSkill::AddBonus(const Buff_Select& buff) {
    listBonus.push_back(buff);
    if (!isPlaying) {
        StartAnimation();
    }
}

void Ef_BonusSkill::StartAnimation() {
    if (listBonus.empty()) {
        return Hide();
    }
    // A copy, because pop_front destroys the element that front refers to.
    const Buff_Select buff = listBonus.front();
    listBonus.pop_front();
    isPlaying = true;
    animator->Play("Show");
    tExplain->SetText(BuffDisplay::GetExplain(buff));
    icon->SetSprite(BuffDisplay::GetBuffElementIcon(buff));
    Sound_Manager::Play_Sound("SelectSkillBox");
}

void Ef_BonusSkill::Tick() {
    SetPos(HeroManager::GetHero()->node()->DrawTransform().origin);
}

void Ef_Hero22Ability::Load(const Element& element) {
    EffectBase::Load(element);
    animator = node()->Get<Animator>();
    _find_hero = node()->Get<Collider>();
    gauge = node()->Find<SpriteRenderer>("gauge");
}

void Ef_Hero22Ability::Show(Ef_Type type, Node* parent) {
    EffectBase::Show(type, parent);
    isHero = false;
    // With the collider off no hero contact arrives, so without Hero122_1 the egg keeps its normal
    // pace.
    _find_hero->SetEnabled(StatManager::IsStat(StatType::Hero122_1));
}

void Ef_Hero22Ability::SetDuration(float seconds, bool success, const Tracked* owner,
                                   std::function<void()> end) {
    duration = 0;
    max = seconds;
    // The clip is started outside the owner's check, so it plays even when the owner is gone and
    // `end` is skipped.
    onEnd_ = [this, success, end = Owned(owner, std::move(end))]() mutable {
        animator->Play(success ? "Success" : "Fail");
        end();
    };
}

void Ef_Hero22Ability::OnContactEnter(Collider* other) {
    isHero = isHero || other->HasTag("Hero");
}

void Ef_Hero22Ability::OnContactExit(Collider* other) {
    isHero = isHero && !other->HasTag("Hero");
}

void Ef_Hero22Ability::Tick() {
    if (!onEnd_) {
        return;
    }
    // With `max` at 10 the egg takes 10 seconds alone, and 5 if the hero stands on it throughout.
    duration += Time::Delta() * (isHero ? kBroodingSpeed : 1);
    // The comparison caps the fill at 1 and also keeps a `max` of 0 away from the division.
    gauge->SetFill(duration < max ? duration / max : 1);
    if (duration >= max) {
        // Emptied before the call, so it runs once per SetDuration, and a new one set from within
        // the callback is not wiped afterwards.
        std::exchange(onEnd_, {})();
    }
}

void Ef_R6_Ability::Load(const Element& element) {
    EffectBase::Load(element);
    animator = node()->Get<Animator>();
    ef = node()->Get<Ef>();
}

void Ef_R6_Ability::OnContactEnter(Collider* other) {
    if (other->HasTag("Hero")) {
        // The ring belongs to this effect's own Ef, which lets OnContactExit find it by type.
        // Leaving early removes it before its callback can hide the mark.
        auto* ring = ef->ShowEf(Ef_Type::Ef_Loading_OnlyOne)->As<Ef_Loading_OnlyOne>();
        ring->StartGauge(InGameShop::GetData(ShopGoodsType::Nerf_29).Value_3, this, [this] { Hide(); });
    }
}

void Ef_R6_Ability::OnContactExit(Collider* other) {
    if (other->HasTag("Hero")) {
        ef->HideEf(Ef_Type::Ef_Loading_OnlyOne);
    }
}

void Ef_R6_Ability::Hide() {
    // A repeated call leaves a clip "Off" alone that has already begun. Kill is not overridden, so
    // a forced end skips the clip.
    if (animator->state() != "Off") {
        animator->Play("Off");
    }
}

void Ef_TileUp::Load(const Element& element) {
    EffectBase::Load(element);
    oEf = node()->Find("oEf");
}

void Ef_TileUp::Show(Ef_Type type, Node* parent) {
    EffectBase::Show(type, parent);
    Sound_Manager::Play_Sound("GoldBox");
}

void Ef_TileUp::OnContactEnter(Collider* other) {
    if (BattleUnit* tower = UnitOf(other, "Tower")) {
        for (const CC& bonus : TileBonuses()) {
            tower->AddCC(bonus);
        }
        oEf->SetActive(true);
    }
}

void Ef_TileUp::OnContactExit(Collider* other) {
    if (BattleUnit* tower = UnitOf(other, "Tower")) {
        for (const CC& bonus : TileBonuses()) {
            tower->RemoveCC(bonus);
        }
        oEf->SetActive(false);
    }
}

}  // namespace game
