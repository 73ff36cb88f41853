#pragma once

#include <optional>
#include <vector>

#include "game/battle/stats/buff_manager.h"
#include "game/foundation/popups/ui_popup.h"

namespace game {

// The choice of a buff card.
class Popup_BuffSelect : public UIPopUp {
public:
    // Adds picks that the player is owed, and deals the next.
    void AddBuff(int cnt, std::optional<std::vector<Buff_Select>> buffs = std::nullopt);
    void ShowSkip(bool show);
    void SetTitle(const std::string& text);
    void SetExtra(const std::string& text);
};

}  // namespace game
