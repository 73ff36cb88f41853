#include <filesystem>
#include <fstream>
#include <regex>

#include <gmock/gmock.h>

#include "engine/core/resources.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Rules answer and screens speak: a record, rule or transaction returns an outcome, and only a screen shows a
// toast or a dialog. So no rule file may include a screen's header.
//
// Rule files: the player's records and their rules (src/game/player, the backend session included, which
// asks for its dialogs through SessionDialogs), the transactions, the catalogue, and every class named
// *_helper. Screens: the lobby, its pages, the battle's interface, the
// popups and widgets of the foundation, and every popup, cell or page by its name. The red dots' store
// (foundation/red_dots.h), which rules may set, is no screen.
bool IsRuleFile(const fs::path& relative) {
    const std::string path = relative.generic_string();
    const std::string stem = relative.stem().string();
    return path.starts_with("src/game/player/") || path.starts_with("src/game/transactions/") ||
           path.starts_with("src/game/catalogue/") || stem.ends_with("_helper");
}

bool IsScreenHeader(const std::string& include) {
    static const std::regex screenFolder(
        "game/(lobby|lobby_pages|battle_ui|foundation/popups)/.*|game/foundation/widgets/.*|.*/screens/.*");
    static const std::regex screenName(".*/(popup|ui|page)_[^/]*\\.h");
    return std::regex_match(include, screenFolder) || std::regex_match(include, screenName);
}

// The includes of the file that name a screen, each as "file:line: header".
std::vector<std::string> ScreenIncludes(const fs::path& root, const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<std::string> found;
    std::ifstream in(root / file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (std::regex_search(line, match, include) && IsScreenHeader(match[1].str())) {
            found.push_back(fmt::format("{}:{}: {}", file.generic_string(), number, match[1].str()));
        }
    }
    return found;
}

TEST(RulesAndScreens, NoRuleFileIncludesAScreen) {
    const fs::path root = engine::Resources::Root();
    std::vector<std::string> offending;
    int rules = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / "game")) {
        const fs::path relative = fs::relative(entry.path(), root);
        const std::string extension = relative.extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp") && IsRuleFile(relative)) {
            ++rules;
            std::ranges::move(ScreenIncludes(root, relative), std::back_inserter(offending));
        }
    }
    EXPECT_THAT(offending, testing::IsEmpty());
    EXPECT_GT(rules, 50);
}

TEST(RulesAndScreens, TellsScreensFromRulesByFolderAndName) {
    for (const std::string screen :
         {"game/lobby/lobby.h", "game/lobby_pages/shop/page_shop.h", "game/battle_ui/hud/hero_panel.h",
          "game/foundation/popups/toast_manager.h", "game/foundation/widgets/tab_view.h",
          "game/collection/items/popup_item_info.h", "game/guild/screens/guild_lobby.h",
          "game/progression/mail/ui_post_element.h"}) {
        EXPECT_TRUE(IsScreenHeader(screen)) << screen;
    }
    for (const std::string rule :
         {"game/player/hero_data.h", "game/foundation/red_dots.h", "game/guild/guild_helper.h",
          "game/foundation/shop_helper.h", "game/transactions/api.h", "game/player/unlocks.h"}) {
        EXPECT_FALSE(IsScreenHeader(rule)) << rule;
    }
    EXPECT_TRUE(IsRuleFile("src/game/player/pet_helper.cpp"));
    EXPECT_TRUE(IsRuleFile("src/game/guild/guild_helper.cpp"));
    EXPECT_TRUE(IsRuleFile("src/game/catalogue/chart_rows.cpp"));
    EXPECT_TRUE(IsRuleFile("src/game/player/server/server_manager.cpp"));
    EXPECT_FALSE(IsRuleFile("src/game/foundation/shop_helper_popups.cpp"));
}

}  // namespace
}  // namespace game
