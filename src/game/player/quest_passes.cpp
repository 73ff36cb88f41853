/*
 * Tracks what each pass has earned and paid. A pass holds a score, two bought-track flags and one
 * list of claimed row ids per track; the chart supplies the score each row needs. A query starts
 * from the row ids of a pass kind and drops those out of reach or already claimed. The season pass
 * runs the same queries on its own score, which mission rewards raise, and adds an extra box.
 * QuestData maps every listed kind to its pass, so callers need not know which field holds it.
 */
#include "game/catalogue/quest_helper.h"
#include "game/foundation/chart.h"
#include "game/foundation/lists.h"
#include "game/player/fields.h"
#include "game/player/quest_data.h"
#include "game/player/reward.h"
#include "game/player/reward_tables.h"

namespace game {

namespace {

using Pass = QuestData::Pass;
using SeasonPass = QuestData::SeasonPass;

const ChartRow& RowOf(int id) {
    return ChartManager::GetRow(Chart::Chart_Pass, id);
}

// Null for a number that is no track.
std::vector<int> Pass::*ClaimsOf(PassSort sort) {
    switch (sort) {
    case PassSort::Normal:
        return &Pass::l_n;
    case PassSort::Battle:
        return &Pass::l_b;
    case PassSort::Dark:
        return &Pass::l_d;
    }
    return nullptr;
}

}  // namespace

// Only records the claim: score and ownership are not checked, and claiming an id twice stores it
// twice. Callers pick ids from GetRewardAbleIds first.
void Pass::GetReward(PassSort sort, int id) {
    if (const auto claims = ClaimsOf(sort)) {
        (this->*claims).push_back(id);
    }
}

bool Pass::IsClaimed(PassSort sort, int id) const {
    const auto claims = ClaimsOf(sort);
    return claims && Contains(this->*claims, id);
}

bool Pass::IsOwned(PassSort sort) const {
    return sort == PassSort::Normal || (sort == PassSort::Battle && isB) || (sort == PassSort::Dark && isD);
}

std::vector<int> Pass::GetRewardAbleIds(PassKind passKind, PassSort sort, int atScore) const {
    if (!IsOwned(sort)) {
        return {};
    }
    std::vector<int> ids = QuestHelper::GetPassIds(passKind);
    // A score equal to the row's is enough. With rows at 100, 200 and 300, a score of 200 and the
    // first row claimed, only the second row is left.
    std::erase_if(ids, [&](int id) { return RowOf(id).Int("Score") > atScore || IsClaimed(sort, id); });
    return ids;
}

bool Pass::IsPassRewardAble(PassKind passKind, int atScore) const {
    for (const PassSort sort : {PassSort::Normal, PassSort::Battle, PassSort::Dark}) {
        if (!GetRewardAbleIds(passKind, sort, atScore).empty()) {
            return true;
        }
    }
    return false;
}

bool Pass::IsAllRewardGet(PassKind passKind, PassSort sort) const {
    const char* column = QuestHelper::GetRewardColumn(sort);
    for (const int id : QuestHelper::GetPassIds(passKind)) {
        // A pass without a Dark track leaves those cells empty.
        const bool pays = sort == PassSort::Dark ? !RowOf(id).Text(column).empty() : RowOf(id).Has(column);
        if (pays && !IsClaimed(sort, id)) {
            return false;
        }
    }
    return true;
}

// Flags are only ever switched on, and buying Dark does not bring Battle with it.
void Pass::BuyPass(PassSort sort) {
    isB = isB || sort == PassSort::Battle;
    isD = isD || sort == PassSort::Dark;
}

void Pass::ClearPass() {
    *this = {};
}

void SeasonPass::CheckInit(DateTime serverTime) {
    Quest::CheckInit(serverTime);
    // Set after the base class has run, so this value is the one that stands.
    sort = QuestSort::SeasonPass;
}

QuestData::QuestElement& SeasonPass::GetMissionReward(QuestType questType) {
    // Every call adds the first reward's count to the score, cut to a whole number, so call this
    // once per claimed mission.
    p.score += static_cast<int>(GetReward(questType, 0).count);
    return Quest::GetMissionReward(questType);
}

// Relies on rows in rising score order. If levels 1, 2 and 3 need 0, 100 and 250, a score of 120
// stops at level 3 and gives {2, 250}; a score of 250 passes every row and gives {3, -1}.
std::pair<int, int> SeasonPass::GetLvAndMax() const {
    int lv = 0;
    for (const int id : QuestHelper::GetPassIds(PassKind::Season)) {
        lv = RowOf(id).Int("PassLv");
        if (const int need = RowOf(id).Int("Score"); need > p.score) {
            return {lv - 1, need};
        }
    }
    return {lv, -1};
}

bool SeasonPass::IsAbleToGetExtraBox() const {
    return extraBox < EXTRA_BOX_MAX && p.score >= RowOf(EXTRA_BOX_ROW).Int("Score");
}

std::vector<Reward> SeasonPass::GetExtraBoxRewards() const {
    const PassSort best = p.isD ? PassSort::Dark : p.isB ? PassSort::Battle : PassSort::Normal;
    return RewardTables::GetReward(best, EXTRA_BOX_ROW);
}

std::vector<int> SeasonPass::GetRewardAbleIds(PassSort track) const {
    return p.GetRewardAbleIds(PassKind::Season, track, p.score);
}

bool SeasonPass::IsPassRewardAble() const {
    return p.IsPassRewardAble(PassKind::Season, p.score) || IsAbleToGetExtraBox();
}

// The pointers lead into this object, so they must not outlive it.
std::vector<std::pair<PassKind, Pass*>> QuestData::AllPass() {
    return {{PassKind::Season, &sp24.p},  {PassKind::Level, &l_p},      {PassKind::NormalStage, &n_p},
            {PassKind::Event, &l_e},      {PassKind::Medusa, &l_me},    {PassKind::Penguin, &l_pe},
            {PassKind::Hero_110, &p_110}, {PassKind::Hero_112, &p_112}, {PassKind::Hero_106, &p_106},
            {PassKind::Hero_108, &p_108}, {PassKind::Hero_109, &p_109}, {PassKind::Hero_102, &p_102},
            {PassKind::Hero_104, &p_104}, {PassKind::Hero_103, &p_103}, {PassKind::Hero_107, &p_107},
            {PassKind::Hero_114, &p_114}, {PassKind::Hero_115, &p_115}, {PassKind::Ad, &ad}};
}

Pass& QuestData::GetPass(PassKind kind) {
    for (const auto& [itsKind, pass] : AllPass()) {
        if (itsKind == kind) {
            return *pass;
        }
    }
    // Reached for a kind absent from AllPass, such as Hell.
    Fail("There is no pass of kind {}", ToInt(kind));
}

void Pass::Describe(Fields& f) {
    f("score", score);
    f("isD", isD);
    f("isB", isB);
    f("l_n", l_n);
    f("l_b", l_b);
    f("l_d", l_d);
}

void SeasonPass::Describe(Fields& f) {
    Quest::Describe(f);
    f("p", p);
    f("extraBox", extraBox);
}

}  // namespace game
