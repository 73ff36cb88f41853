/*
 * Creates relics, levels them and keeps the player's collection. The Init overloads fill in
 * whatever the caller leaves open by chance, and end in the fullest one, which rolls abilities
 * through SetLv. The collection gives out ids, and tells the brand-new marks and the inventory
 * when the owned set may have changed.
 */
#include "game/player/relics_data.h"

#include "game/catalogue/chart_rows.h"
#include "game/catalogue/relics_helper.h"
#include "game/foundation/main_ui_helper.h"
#include "game/player/brand_new.h"
#include "game/player/catalogue.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

using Relics = RelicsData::Relics;

constexpr int kAbilities = 3;

}  // namespace

void Relics::Ab::Init(RelicsGrade g) {
    std::tie(t, i) = RollAbilityStat(ChartManager::GetRow(Chart::Chart_RelicsGrade, g));
    l = 0;
}

float Relics::Ab::GetValueSum(RelicsGrade g) const {
    const ChartRow& grade = ChartManager::GetRow(Chart::Chart_RelicsGrade, g);
    const std::vector<int> stats = grade.IntList("AbilityStat");
    const auto position = std::find(stats.begin(), stats.end(), ToInt(t)) - stats.begin();
    // Level 0 already gives one full step: a chart value of 2.5 yields 2.5 at level 0 and 7.5 at
    // level 2.
    return grade.Float("AbilityValue", static_cast<int>(position)) * static_cast<float>(l + 1);
}

Relics& Relics::Init(RelicsType type, RuneType rune, RelicsGrade grade, int piece) {
    t = type;
    r = rune;
    g = grade;
    p = piece;
    // SetLv only fills up missing abilities, so old ones must go first. It also rolls from the
    // grade, which has to be set by now.
    l_ab.clear();
    SetLv(0);
    return *this;
}

Relics& Relics::Init(RelicsType type, RelicsGrade grade, int piece) {
    return Init(type, GetRandRuneType(type), grade, piece);
}

Relics& Relics::Init(RelicsType type, RelicsGrade grade) {
    // Drawn in its own statement because C++ leaves the order of arguments open; the rune roll
    // thus always precedes the piece roll.
    const RuneType rune = GetRandRuneType(type);
    return Init(type, rune, grade, GetRandPiece());
}

Relics& Relics::Init(RelicsGrade grade) {
    const RelicsType type = GetRandRelicsType();
    return Init(type, grade, GetRandPiece());
}

RelicsType Relics::GetRandRelicsType() {
    return MainUiHelper::PickOne(RelicsHelper::GetAllRelics(), MainUiHelper::CurrentRandom());
}

int Relics::GetRandPiece() {
    return MainUiHelper::GetRandom(0, PIECES);
}

RuneType Relics::GetRandRuneType(RelicsType type) {
    const std::vector<int> runes = ChartManager::GetIntList(Chart::Chart_Relics, type, "Rune");
    return RuneType{MainUiHelper::PickOne(runes, MainUiHelper::CurrentRandom())};
}

// Tops the abilities up to three, then hands the levels not yet spread to random ones. With
// abilities at 1, 1 and 2, a call for level 6 makes two more raises. A lower level takes nothing
// away from them.
void Relics::SetLv(int lv) {
    l = lv;
    while (std::ssize(l_ab) < kAbilities) {
        l_ab.emplace_back().Init(g);
    }
    int spread = 0;
    for (const Ab& ability : l_ab) {
        spread += ability.l;
    }
    for (; spread < lv; ++spread) {
        l_ab[Random::Shared().Range(0, static_cast<int>(l_ab.size()))].LvUp();
    }
}

// Rerolls all abilities and spreads the present level anew; type, rune, grade and piece stay.
void Relics::ResetAD() {
    l_ab.clear();
    SetLv(l);
}

void RelicsData::Check() {
    CheckRemoved();
}

Relics* RelicsData::GetRelics(std::int64_t id) {
    return FindEntry(l_r, &Relics::id, id);
}

const Relics* RelicsData::GetRelics(std::int64_t id) const {
    return FindEntry(l_r, &Relics::id, id);
}

bool RelicsData::IsRelics(std::int64_t id) const {
    return GetRelics(id) != nullptr;
}

Relics& RelicsData::AddRelics(RelicsType t, RelicsGrade g, int p) {
    return AddRelics(Relics().Init(t, g, p));
}

Relics& RelicsData::AddRelics(Relics data) {
    // Any id the relic came with is replaced. The newest relic goes to the front, and the returned
    // reference holds only until the list next changes.
    data.id = seq++;
    l_r.insert(l_r.begin(), std::move(data));
    LocalSaving::GetBrandNew().AddRelics(l_r.front().id);
    return l_r.front();
}

void RelicsData::RemoveRelics(const std::vector<std::int64_t>& l_id) {
    std::erase_if(l_r, [&](const Relics& relic) { return Contains(l_id, relic.id); });
    // Runs after the erasure, so the lists are compared with what is left. Unknown ids are simply
    // ignored.
    CheckRemoved();
}

void RelicsData::CheckRemoved() const {
    const std::vector<std::int64_t> owned = KeysOf(l_r, &Relics::id);
    LocalSaving::GetBrandNew().CheckRelicsRemoved(owned);
    LocalSaving::GetInventory().CheckRelicsRemoved(owned);
}

void RelicsData::Describe(Fields& f) {
    f("l_r", l_r);
    // Kept with the relics, since a counter starting over could hand out ids still in use.
    f("seq", seq);
}

void Relics::Describe(Fields& f) {
    f("id", id);
    f("t", t);
    f("r", r);
    f("g", g);
    f("l", l);
    f("p", p);
    f("l_ab", l_ab);
}

void Relics::Ab::Describe(Fields& f) {
    f("t", t);
    f("i", i);
    f("l", l);
}

}  // namespace game
