#pragma once

#include <exception>
#include <string>

namespace game {

// What a load, a save or a change of the player's record reports to its caller, once, when it ends.
struct CallBack_Load {
    bool success = false;
    bool newbie = false;    // this load created the record
    std::string errorCode;  // the backend's, when its read failed
};

struct CallBack_Save {
    bool success = false;
};

struct CallBack_Change {
    bool success = false;
    std::exception_ptr error;  // what the change threw, if that is why it failed
};

// Which halves of a change go to the backend even in local-save mode.
struct StorageRoute {
    bool loadFromServer = false;
    bool saveToServer = false;
};

}  // namespace game
