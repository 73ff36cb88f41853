#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "engine/core/resources.h"
#include "game/foundation/red_dots.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The floors of src/game, from the ground up. A file may include its own floor and those below; an include of
// a floor above fails, naming the file and the line. The floor above speaks to one below by calling it, and
// one below speaks up by an event.
enum class Floor {
    Foundation,    // charts, texts, events, dates, the managers of scenes, sounds and assets
    Catalogue,     // read-only rows of the charts and the shared enumerations
    Player,        // the player's records and their rules, and the backend's session
    Transactions,  // the changes of the record that the backend confirms
    Display,       // the catalogue's names, icons and colours, for the battle's field and the screens
    Battle,        // the battle's logic and its units
    Kit,           // the screens' kit: popups, widgets, and the outside services that show themselves
    BattleUi,      // what lies over the field
    Screens,  // the lobby, its pages, collections, progression, guild, chat, co-op, developer tools, the app
    None,     // not the game's: the engine, the services and the backend are targets of their own
};

std::string_view Name(Floor floor) {
    static constexpr std::string_view names[] = {"foundation", "catalogue", "player",     "transactions",
                                                 "display",    "battle",    "screen kit", "battle interface",
                                                 "screens",    "none"};
    return names[static_cast<int>(floor)];
}

// The folders of each floor below src/game; the longest that a path begins with decides.
constexpr std::pair<std::string_view, Floor> kFolders[] = {
    {"foundation/", Floor::Foundation},
    {"foundation/popups/", Floor::Kit},
    {"foundation/widgets/", Floor::Kit},
    {"foundation/services/", Floor::Kit},
    {"catalogue/", Floor::Catalogue},
    {"player/", Floor::Player},
    {"transactions/", Floor::Transactions},
    {"display/", Floor::Display},
    {"battle/", Floor::Battle},
    {"towers/", Floor::Battle},
    {"heroes/", Floor::Battle},
    {"battle_ui/", Floor::BattleUi},
    {"lobby/", Floor::Screens},
    {"lobby_pages/", Floor::Screens},
    {"collection/", Floor::Screens},
    {"progression/", Floor::Screens},
    {"guild/", Floor::Screens},
    {"chat/", Floor::Screens},
    {"coop/", Floor::Screens},
    {"devtools/", Floor::Screens},
    {"app/", Floor::Screens},
};

// The floor of a path below src/, such as "game/player/hero_data.h".
Floor FloorOf(std::string_view path) {
    if (!path.starts_with("game/")) {
        return Floor::None;
    }
    path.remove_prefix(5);
    Floor floor = Floor::None;
    size_t matched = 0;
    for (const auto& [folder, its] : kFolders) {
        if (path.starts_with(folder) && folder.size() > matched) {
            floor = its;
            matched = folder.size();
        }
    }
    return floor;
}

struct Exception {
    std::string_view file;
    std::string_view header;
    std::string_view reason;
};

// The includes that may still run upward, each with its reason; none does now. An entry goes when its reason
// is mended, and a listed include that is gone fails too, so that the list only shrinks.
constexpr std::array<Exception, 0> kExceptions{};

struct Include {
    std::string file;
    int line;
    std::string header;
};

std::vector<Include> UpwardIncludes(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src" / "game")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string file = fs::relative(entry.path(), root).generic_string();
        const Floor own = FloorOf(std::string_view(file).substr(4));
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch match;
            if (std::regex_search(line, match, include)) {
                const Floor floor = FloorOf(match[1].str());
                if (floor != Floor::None && own != Floor::None && floor > own) {
                    found.push_back({file, number, match[1].str()});
                }
            }
        }
    }
    std::ranges::sort(found, {}, [](const Include& i) { return std::tie(i.file, i.line); });
    return found;
}

bool Listed(const Include& include) {
    return std::ranges::any_of(kExceptions, [&](const Exception& exception) {
        return exception.file == include.file && exception.header == include.header;
    });
}

TEST(Layering, NoIncludeRunsUpward) {
    std::vector<std::string> offending;
    for (const Include& include : UpwardIncludes(engine::Resources::Root())) {
        if (!Listed(include)) {
            offending.push_back(fmt::format("{}:{}: the {} includes {} of the {}", include.file, include.line,
                                            Name(FloorOf(std::string_view(include.file).substr(4))),
                                            include.header, Name(FloorOf(include.header))));
        }
    }
    EXPECT_THAT(offending, testing::IsEmpty());
}

TEST(Layering, EveryExceptionIsStillNeeded) {
    const std::vector<Include> upward = UpwardIncludes(engine::Resources::Root());
    std::vector<std::string> stale;
    for (const Exception& exception : kExceptions) {
        if (std::ranges::none_of(upward, [&](const Include& include) {
                return include.file == exception.file && include.header == exception.header;
            })) {
            stale.push_back(fmt::format("{}: {}", exception.file, exception.header));
        }
    }
    EXPECT_THAT(stale, testing::IsEmpty()) << "These no longer run upward: take them off the list";
}

TEST(Layering, EveryExceptionSaysWhy) {
    for (const Exception& exception : kExceptions) {
        EXPECT_FALSE(exception.reason.empty()) << exception.file;
    }
}

TEST(Layering, KnowsTheFloorsByFolder) {
    EXPECT_EQ(FloorOf("game/foundation/chart.h"), Floor::Foundation);
    EXPECT_EQ(FloorOf("game/catalogue/battle_types.h"), Floor::Catalogue);
    EXPECT_EQ(FloorOf("game/player/hero_data.h"), Floor::Player);
    EXPECT_EQ(FloorOf("game/player/server/server_manager.h"), Floor::Player);
    EXPECT_EQ(FloorOf("game/transactions/api.h"), Floor::Transactions);
    EXPECT_EQ(FloorOf("game/towers/tower.h"), Floor::Battle);
    EXPECT_EQ(FloorOf("game/heroes/hero.h"), Floor::Battle);
    EXPECT_EQ(FloorOf("game/foundation/popups/popup_manager.h"), Floor::Kit);
    EXPECT_EQ(FloorOf("game/display/hero_display.h"), Floor::Display);
    EXPECT_EQ(FloorOf("game/foundation/chart.h"), Floor::Foundation);
    EXPECT_EQ(FloorOf("game/battle_ui/hud/hero_panel.h"), Floor::BattleUi);
    for (const std::string_view screen : {"game/lobby/lobby.h", "game/guild/screens/guild_lobby.h",
                                          "game/coop/netplay_manager.h", "game/app/game_app.h"}) {
        EXPECT_EQ(FloorOf(screen), Floor::Screens) << screen;
    }
    EXPECT_EQ(FloorOf("engine/scene/node.h"), Floor::None);
    EXPECT_LT(Floor::Catalogue, Floor::Player);
    EXPECT_LT(Floor::Transactions, Floor::Display);
    EXPECT_LT(Floor::Display, Floor::Battle);
    EXPECT_LT(Floor::Battle, Floor::Kit);
}

}  // namespace
}  // namespace game
