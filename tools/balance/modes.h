#pragma once

#include <functional>
#include <string>
#include <vector>

namespace driver {
class Driver;
}

namespace balance {

// What the modes borrow from the campaign. The new player's way through the tutorial and its training.
void StartAsANewPlayer(driver::Driver& driver);
// The stage that the lobby offers next, with its rewards taken home and spent; reported as that kind of
// battle.
void PlayTheNextStage(driver::Driver& driver, std::string what);
// The plain bot plays the battle that has begun until its result shows or the match clock passes the seconds;
// whether the result shows. The mode's own moves go first whenever they return true.
bool PlayOut(driver::Driver& driver, int longestSeconds, const std::function<bool()>& modeMoves);
// From a battle whose result is not taken home.
void ComeBackToTheLobby(driver::Driver& driver);

// A campaign that stops to play every game mode but the normal stages as soon as the account level opens it,
// with the loadout it has then, and prints a "mode" line for each.
int PlayModes(driver::Driver& driver, int battles);
// The modes' table and their figures, from the lines of any number of such runs.
void SummariseModes(const std::vector<std::string>& lines);

}  // namespace balance
