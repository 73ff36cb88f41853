#pragma once

#include "engine/scene/component.h"
#include "game/foundation/prelude.h"

namespace game {

// The page's tabs, in their order.
enum class ShopSub { DailyShop = 0, Box = 1, Pack = 2, Skin = 3, Etc = 4 };

// One tab of the shop page. It redraws whenever it is shown.
class UiShopSub : public Component {
public:
    virtual ShopSub GetShopSub() const { return ShopSub::DailyShop; }
    virtual void UpdateUi() {}
    virtual void Show() {
        node()->SetActive(true);
        UpdateUi();
    }
    virtual void Hide() { node()->SetActive(false); }
};

}  // namespace game
