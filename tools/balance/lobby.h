#pragma once

#include <filesystem>

namespace driver {
class Driver;
}

namespace balance {

// Answers whatever the lobby puts in front of the battle button as a player who wants to play on would, by
// the screens' own buttons: takes what a popup grants and acknowledges what it tells, closes offers and
// every other screen by its close button or the back key (never buying), follows the tutorial's hands, and
// comes back to the game page. When the battle button stays out of reach it fails, naming what held the
// player and where a picture of the screen went.
void GetToTheBattleButton(driver::Driver& driver);

// Writes a picture of the screen as it is now, and returns its path.
std::filesystem::path Picture(driver::Driver& driver);
// Where those pictures go: the temporary folder unless set.
void SetPictureFolder(std::filesystem::path folder);

}  // namespace balance
