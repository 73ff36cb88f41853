#pragma once

#include <string>
#include <utility>
#include <vector>
#include "game/catalogue/player_types.h"
#include "game/display/grade_display.h"
#include "game/player/relics_data.h"

namespace game {

// How relics and runes read and look: names, abilities and sprites.
class RelicsDisplay : public GradeDisplay<RelicsGrade> {
public:
    static std::string GetNameOrigin(RelicsType t);
    static std::string GetNameOrigin(RuneType r);
    static std::string GetPieceName(int p);
    static std::string GetName(const RelicsData::Relics& relic);
    // Each ability's level and explanation.
    static std::vector<std::pair<std::string, std::string>> GetRelicsAbilityInfos(
        const RelicsData::Relics& relic);
    static std::string GetRelicsSprite(RelicsType t, int p);
    static std::string GetRuneSprite(RuneType r, RelicsGrade g);
    // `super` is for the complete set.
    static std::string GetRelicsSetSprite(RelicsType t, bool super);
};

}  // namespace game
