/*
 * Turns leaderboard records into JSON and back, with Describe naming the fields for both
 * directions, so a renamed key no longer matches records already stored.
 */
#include "game/player/rank_data.h"

#include "game/foundation/system_language.h"
#include "game/player/fields.h"

namespace game {

RankData::RankData() : la(SystemLanguage::Unknown) {}

RankData RankData::FromJson(std::string_view text) {
    // The namespace must be spelled out, or the name would find this member function instead of
    // the free one.
    return game::FromJson<RankData>(text);
}

std::string RankData::ToJson() const {
    return game::ToJson(*this);
}

void RankData::Describe(Fields& f) {
    f("t", t);
    f("h", h);
    f("sk", sk);
    f("l_p", l_p);
    f("l_t", l_t);
    f("l_h", l_h);
    f("l_i", l_i);
    f("n", n);
    f("w", w);
    f("l", l);
    f("h_l", h_l);
    f("s", s);
    f("r", r);
    f("la", la);
    f("e", e);
    f("v", v);
}

void RankData::Multi::Describe(Fields& f) {
    f("n", n);
    f("la", la);
}

void GuildRankData::Describe(Fields& f) {
    f("t", t);
    f("n", n);
    f("la", la);
    f("s", s);
    f("p", p);
}

}  // namespace game
