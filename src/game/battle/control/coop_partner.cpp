/*
 * Keeps one replaceable callback for the whole program and calls it on each Get, so no answer is
 * stored here.
 */
#include "game/battle/control/coop_partner.h"

namespace game {
namespace {

CoopPartner::Source& Current() {
    static CoopPartner::Source source;
    return source;
}

}  // namespace

void CoopPartner::SetSource(Source source) {
    Current() = std::move(source);
}

std::optional<RankData::Multi> CoopPartner::Get() {
    return Current() ? Current()() : std::nullopt;
}

}  // namespace game
