#pragma once

#include "game/catalogue/player_types.h"
#include "game/catalogue/stat_type.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Puts a modifier into the player's words.
class StatDisplay {
public:
    static std::string GetStatExplain(StatType statType, float value);
    static std::string GetStatExplain(StatType statType, std::string_view value);
    // Placeholders for which there is no value stay empty.
    static std::string GetStatExplain(StatType statType, const std::vector<float>& values);
};

// The stats' explanations with `separator` between them.
std::string ExplainStats(const std::vector<StatValues>& stats, std::string_view separator);

}  // namespace game
