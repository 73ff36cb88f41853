/*
 * Keeps one seed function for the whole program; Get calls it anew each time, and setting an empty
 * one withdraws it.
 */
#include "game/battle/maps/shared_seed.h"

namespace game {
namespace {

std::function<int()>& Source() {
    static std::function<int()> source;
    return source;
}

}  // namespace

void SharedSeed::SetSource(std::function<int()> source) {
    Source() = std::move(source);
}

int SharedSeed::Get() {
    if (!Source()) {
        Fail("a co-op field begins without its co-op game");
    }
    return Source()();
}

}  // namespace game
