#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/foundation/system_language.h"
#include "game/foundation/text_format.h"

namespace game {

// Every text that the player sees, looked up by its key in the language tables. A text that is not
// translated yet is shown in English, and a key that no table holds is shown as it is.
class Lan {
public:
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, SystemLanguage language);
    static bool Has(std::string_view key);

    // The tables that make the one language table: the two main ones, then every file of data/lang in the
    // order of its name, so that each feature adds its texts in a file of its own.
    static std::vector<std::string> TableNames();

    // The text of the key with its placeholders filled.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        return engine::Format(Get(key), args...);
    }

    // Makes an unknown key a logged error. The driver and the tests switch this on.
    static void ReportMissingKeys(bool report);
};

}  // namespace game
