#pragma once

#include "driver/driver.h"

namespace game {
enum class TowerGrade;
enum class UnitType;
}  // namespace game

// How the towers of a grade are weighed against each other: each alone against the same common wave, the
// one measure that the balance tool prints and the tower tests hold to.
namespace driver {

// A minute of the match, with the wave coming from its first second.
inline constexpr int kCommonWaveSeconds = 60;
// The second of its stage at which the common wave runs: past the opening, well before the boss.
inline constexpr int kCommonWaveSecond = 120;

// The stage (counted from 1) whose common wave a grade's towers face: the common towers are the starting deck
// of the first stages; rare ones come with the first tower boxes (about one draw in five); legends, at first
// one draw in fifty, mostly join the deck later on.
int CommonStage(game::TowerGrade grade);

// What the tower, alone at card level 0 in the middle of the field of its grade's common stage, takes from
// that stage's common wave in a minute. The wave is the stage's row at its common second, summoned every
// second as the match does it, and walks the map's route past the tower. Only the health that the monsters
// lose counts: a hit beyond a monster's last health does nothing for the player. A tower that turns to one of
// two sides by chance when built counts the mean of both sides. The loadout adds nothing to the tower. Starts
// the battle itself.
double DamageOnACommonWave(Driver& driver, game::UnitType tower);

}  // namespace driver
