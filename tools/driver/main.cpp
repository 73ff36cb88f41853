/*
 * Turns a command line into either one scripted run of the game or a gallery of pictures, and the
 * outcome into the exit status of the process. Drive takes the named options out first and only
 * then asks TakeRest for what is left, which is the gallery's folder or the script's path. For a
 * script, a Driver is started, run over the whole input and finished, in that order.
 */
#include <fstream>
#include <iostream>

#include "driver/gallery.h"
#include "driver/picture_compare.h"
#include "engine/render/draw_list.h"
#include "game/app/command_line.h"

namespace {

using driver::Driver;

constexpr const char* kUsage = R"(usage: ./dev drive [OPTIONS] [SCRIPT]
       ./dev gallery DIR [--only TEXT] [--compare BEFORE] [OPTIONS]

Plays the game without a display, reading commands from the script or from standard input.

  --profile DIR     keep progress in DIR (default: a temporary folder)
  --seed N          for the game's dice (default: 1)
  --size WxH        of the screen (default: 540x960)
  --language NAME   English, Korean, German, ...
  --server URL      play on a gladeward-server
  --scene NAME      start in this scene; "none" starts on an empty stage
  --record FILE     start from this player record (the command "record" prints one)
  --battle MAP[:STAGE]  go straight into a battle, with that record's loadout or else the default one.
                    MAP is a map id or a MapType, and stages count from 0: Stage_1:7, Medusa, 401:3
  --keep-going      do not stop at a logged error
  --compare BEFORE  (gallery) compare each picture with BEFORE's of the same name, write pictures of the
                    differences to DIR/differences, and fail where a pixel differs visibly
  --quads           draw every picture as a rectangle, never as the polygon round what can show of it

A TARGET is a node's name or path (Popup_Info/ok), the Nth of its name (cell#3), a text (text:Battle),
a point of the screenshot (120,800) or one of the world (world:2,-3). Commands, one to a line or with ';':

)";

bool Drive(game::CommandLine commandLine) {
    if (commandLine.TakeFlag("--help")) {
        std::cout << kUsage << Driver::DescribeCommands();
        return true;
    }
    Driver::Options options;
    options.Read(commandLine);
    // Polygons are on unless --quads is given. The setting belongs to DrawList as a whole, so it
    // is made here, before either branch draws anything.
    engine::DrawList::SetPolygons(!commandLine.TakeFlag("--quads"));
    if (commandLine.TakeFlag("--gallery")) {
        const std::string only = commandLine.TakeValue("--only").value_or("");
        const std::optional<std::string> before = commandLine.TakeValue("--compare");
        const std::vector<std::string> folder = commandLine.TakeRest(1);
        if (folder.empty()) {
            engine::Fail("the gallery needs a folder to write to");
        }
        const bool written = driver::Gallery::Write(folder.front(), options, only);
        // ComparePictures stands to the left of && so that it runs and prints its report even when
        // Write returned false. The result is true only when both are.
        return before ? driver::ComparePictures(folder.front(), *before) && written : written;
    }
    const std::vector<std::string> script = commandLine.TakeRest(1);
    std::ifstream file;
    if (!script.empty()) {
        file.open(script.front());
        if (!file) {
            engine::Fail("cannot read {}", script.front());
        }
    }
    Driver driver(options);
    driver.Start();
    // Run reads from std::cin or from the file opened above, which stays closed when no script is
    // named. The second argument names the source: "input" or the script's path.
    driver.Run(script.empty() ? std::cin : file, script.empty() ? "input" : script.front());
    driver.Finish();
    return true;
}

}  // namespace

int main(int count, char** arguments) {
    try {
        // A false from Drive and an exception both end in EXIT_FAILURE, but only the exception
        // prints a message here.
        return Drive({count, arguments}) ? EXIT_SUCCESS : EXIT_FAILURE;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
