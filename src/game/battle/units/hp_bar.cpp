/*
 * Squeezes the bar to the HP ratio times the x scale that Load measured, so SetHp needs Load to
 * have run.
 */
#include "game/battle/units/hp_bar.h"

#include <algorithm>
#include "engine/scene/node.h"

namespace game {

REGISTER_COMPONENT(HpBar);

void HpBar::Load(const Element& element) {
    oImage = node()->Find("oImage");
    trBar = oImage->Find("trBar");
    init = trBar->localScale().x;
}

void HpBar::SetHp(float ratio) {
    const bool hurt = ratio < 1;
    if (hurt) {
        trBar->SetLocalScale({std::max(ratio, 0.0f) * init, trBar->localScale().y});
    }
    // At full HP the hidden bar keeps its last width.
    oImage->SetActive(hurt);
}

}  // namespace game
