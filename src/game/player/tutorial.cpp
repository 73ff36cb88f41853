/*
 * Counts how often tutorial steps were shown; a step is finished as soon as it has an entry, so
 * the first DoTuto finishes it.
 */
#include "game/player/tutorial.h"

#include "game/foundation/lists.h"

namespace game {

bool Tutorial::IsTutoFinished(TutoType t) const {
    return FindEntry(l_t, &Tuto::t, t) != nullptr;
}

void Tutorial::DoTuto(TutoType t) {
    ++FindOrAddEntry(l_t, &Tuto::t, t).c;
    Save();
}

void Tutorial::Describe(Fields& f) {
    f("l_t", l_t);
}

void Tutorial::Tuto::Describe(Fields& f) {
    f("t", t);
    f("c", c);
}

}  // namespace game
