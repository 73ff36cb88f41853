#pragma once

#include "game/player/grade_rules.h"
#include "game/player/relics_data.h"

#include <optional>

namespace game {

// The catalogue of relics and runes: where they drop, their set bonuses, prices, texts and sprites.
class RelicsHelper : public GradeRules<RelicsGrade, Chart::Chart_RelicsGrade> {
public:
    using InventorySort = RelicsInventorySort;
    // By piece; an empty slot is a gap.
    using Equips = std::vector<std::optional<RelicsData::Relics>>;

    // The bonus of a type or a rune.
    struct SetValue {
        StatType stat{};
        std::vector<float> two;   // with two or three worn
        std::vector<float> four;  // with all four

        const std::vector<float>& For(int worn) const {
            return worn == RelicsData::Relics::PIECES ? four : two;
        }
    };

    static std::vector<RelicsType> GetAllRelics();
    static std::vector<RuneType> GetAllRune();
    static std::vector<ItemAcquisition> GetAcquisitions(RelicsType t);
    static std::vector<RelicsType> GetAll(ItemAcquisition itemAcquisition);
    static RelicsGrade GetMapRandGrade(int mapID, int stage);
    // A new relic, not yet the player's; none on a map that drops no relics.
    static std::optional<RelicsData::Relics> GetDrop(int mapID, int stage);

    static Equips GetEquips();
    // The types, or runes, worn at least twice, each with its count.
    static std::vector<std::pair<RelicsType, int>> GetRelicsSet(const Equips& equips);
    static std::vector<std::pair<RuneType, int>> GetRuneSet(const Equips& equips);
    static SetValue GetSetValue(RelicsType t);
    static SetValue GetSetValue(RuneType r);
    static StatType GetStatType(RelicsType t) { return GetSetValue(t).stat; }
    static StatType GetStatType(RuneType r) { return GetSetValue(r).stat; }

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
