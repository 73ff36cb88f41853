/*
 * Runs scripts of text commands against the game. Each line is split into commands and words, each
 * command is looked up by its first word in one table, its words are counted against the usage
 * text there, and its function is called with the rest. The same table yields the help. Failures
 * are thrown, and Run adds the script's name, the line and the command to them, which also ends
 * the script.
 */
#include <iostream>
#include <sstream>

#include "driver/driver.h"
#include "driver/targets.h"
#include "engine/core/strings.h"
#include "engine/platform/input.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"

namespace driver {
namespace {

// The words after a command's name.
class Arguments {
public:
    // Only a view: the words belong to the caller and must outlive this object.
    explicit Arguments(std::span<const std::string> words) : words_(words) {}

    bool Has(std::size_t index) const { return index < words_.size(); }
    const std::string& operator[](std::size_t index) const { return words_[index]; }

    // The fallback is for a word left out; one that is there but does not parse fails rather than
    // turning into the fallback.
    float Number(std::size_t index, float fallback = 0) const {
        const std::optional<float> number = Has(index) ? ParseFloat(words_[index]) : fallback;
        if (!number) {
            Fail("{} is no number", words_[index]);
        }
        return *number;
    }

    // Words are joined by single blanks, so wider gaps survive only inside quotes. `from` may
    // equal the number of words, which gives an empty text.
    std::string Rest(std::size_t from) const {
        return fmt::format("{}", fmt::join(words_.subspan(from), " "));
    }

private:
    std::span<const std::string> words_;
};

struct Command {
    // The name and its arguments; one in brackets is optional, and "..." takes the rest of the line.
    std::string_view usage;
    std::string_view help;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*run)(Driver& driver, const Arguments& arguments);
};

void PressKey(Driver& driver, const Arguments& arguments) {
    const Key key = ParseEnum<Key>(arguments[0]);
    // The key stays down during the wait, and the step after its release lets the game take that
    // in before the next command.
    Input::InjectKey(key, true);
    driver.Wait(arguments.Number(1));
    Input::InjectKey(key, false);
    driver.Step();
}

void Type(Driver& driver, const Arguments& arguments) {
    if (!Input::textInputField()) {
        Fail("no field is taking text");
    }
    Input::InjectText(arguments.Rest(0));
    driver.Step();
}

void TurnWheel(Driver& driver, const Arguments& arguments) {
    const std::optional<Vec2> point = ParsePoint(arguments[0]);
    // The target is either a point or a node, whose centre is used. The pointer goes there first,
    // so that the wheel turns over it.
    Input::InjectHover(point ? *point : ScreenRectOf(*driver.Find(arguments[0])).Centre());
    // Scripts count downwards as positive and the input upwards, so 3 notches are sent as -3.
    Input::InjectWheel({0, -arguments.Number(1)});
    driver.Step();
}

void WaitGone(Driver& driver, const Arguments& arguments) {
    driver.WaitUntil([&] { return FindVisible(arguments[0]).empty(); }, arguments.Number(1, 10),
                     arguments[0] + " to go");
}

void Expect(Driver& driver, const Arguments& arguments) {
    const std::string shown = TextOf(*driver.Find(arguments[0]));
    // Without a text this looks for an empty string, which is found in whatever is shown, so the
    // command then checks only that the target can be found.
    if (shown.find(arguments.Rest(1)) == std::string::npos) {
        Fail("{} shows \"{}\"", arguments[0], shown);
    }
}

void SkipClock(Driver& driver, const Arguments& arguments) {
    Time::SkipWallClock(arguments.Number(0));
    driver.Step();
}

void Pause(Driver& driver, const Arguments& arguments) {
    World::NotifyPause(true);
    // The clock moves between the two notices, so that on its return the game finds the time gone
    // by, without the script really waiting.
    Time::SkipWallClock(arguments.Number(0));
    World::NotifyPause(false);
    driver.Step();
}

void PrintTree(Driver& driver, const Arguments& arguments) {
    std::cout << DescribeTree(arguments.Has(0) ? *driver.Find(arguments[0]) : *World::Root()) << std::flush;
}

void PrintRecord(Driver& driver, const Arguments& arguments) {
    if (!game::ServerManager::HasRecord()) {
        Fail("no record is loaded yet");
    }
    std::cout << game::ServerData::ToJson(game::ServerManager::Get()) << std::endl;
}

void ShowPopup(Driver& driver, const Arguments& arguments) {
    game::PopUpManager::Show(ParseEnum<game::PopUpState>(arguments[0]));
    // Gives the popup time to appear before the next command looks for its parts.
    driver.Wait(0.3f);
}

// The usage is more than help: Execute takes the name and the allowed number of words from it, so
// its brackets and "..." must match what the function reads. A function may index required
// arguments directly, but optional ones need Has or Number.
const std::vector<Command>& Commands() {
    using A = const Arguments&;
    static const std::vector<Command> commands{
        {"tap TARGET", "fails if it is hidden or covered", [](Driver& d, A a) { d.Tap(a[0]); }},
        {"hold TARGET SECONDS", "a long press", [](Driver& d, A a) { d.Hold(a[0], a.Number(1)); }},
        {"drag FROM TO [SECONDS]", "", [](Driver& d, A a) { d.Drag(a[0], a[1], a.Number(2, 0.3f)); }},
        {"press TARGET", "puts the finger down and leaves it there", [](Driver& d, A a) { d.Press(a[0]); }},
        {"move TARGET [SECONDS]", "", [](Driver& d, A a) { d.MoveTo(a[0], a.Number(1, 0.3f)); }},
        {"release", "", [](Driver& d, A) { d.Release(); }},
        {"wheel TARGET NOTCHES", "positive scrolls down", TurnWheel},
        {"key NAME [SECONDS]", "Escape, Enter, Backspace, W, A, S, D, Paste, ...", PressKey},
        {"type TEXT...", "into the field that was tapped", Type},
        {"wait SECONDS", "", [](Driver& d, A a) { d.Wait(a.Number(0)); }},
        {"wait-for TARGET [SECONDS]", "at most 10 by default",
         [](Driver& d, A a) { d.WaitFor(a[0], a.Number(1, 10)); }},
        {"wait-gone TARGET [SECONDS]", "", WaitGone},
        {"expect TARGET [TEXT...]", "fails unless it is visible and shows the text", Expect},
        {"expect-error TEXT...", "such an error must be logged",
         [](Driver& d, A a) { d.ExpectError(a.Rest(0)); }},
        {"clock +SECONDS", "moves the date on", SkipClock},
        {"pause SECONDS", "leaves the game in the background for so long", Pause},
        {"shot FILE.png", "", [](Driver& d, A a) { d.Shot(a[0]); }},
        {"tree [TARGET]", "prints the visible nodes with their texts and rectangles", PrintTree},
        {"record", "prints the player's record as JSON", PrintRecord},
        {"sign-in", "signs in and loads the record, without the title scene",
         [](Driver& d, A) { d.SignIn(); }},
        {"scene NAME", "changes to a scene", [](Driver& d, A a) { d.LoadScene(a[0]); }},
        {"battle MAP[:STAGE]", "goes straight into a battle", [](Driver& d, A a) { d.StartBattle(a[0]); }},
        {"popup NAME", "shows a popup", ShowPopup},
        {"open TEMPLATE [X] [Y]", "shows any template",
         [](Driver& d, A a) {
             // Coordinates left out are 0.
             d.Open(a[0], {a.Number(1), a.Number(2)});
         }},
    };
    return commands;
}

// The commands of a line, each as its words. Double quotes keep blanks, ';' and '#' inside a word.
std::vector<std::vector<std::string>> SplitLine(std::string_view line) {
    // Begins with one empty command to be filled. The line `tap "A;B"; wait 1 # later` gives {tap,
    // A;B} and {wait, 1}.
    std::vector<std::vector<std::string>> commands(1);
    bool quoted = false;
    bool inWord = false;
    for (const char letter : line) {
        // Only at the start of a word does '#' open a comment, so "a#1" stays whole.
        if (!quoted && !inWord && letter == '#') {
            break;
        }
        if (!quoted && (letter == ' ' || letter == '\t' || letter == '\r' || letter == ';')) {
            inWord = false;
            // A semicolon opens the next command, while a blank merely ends the word.
            commands.resize(commands.size() + (letter == ';' ? 1 : 0));
            continue;
        }
        // A quote starts a word too, so "" yields an empty argument. Quotes in mid-word add to it:
        // a" "b is one word.
        if (!std::exchange(inWord, true)) {
            commands.back().emplace_back();
        }
        if (letter == '"') {
            quoted = !quoted;
        } else {
            commands.back().back() += letter;
        }
    }
    // Blank lines, comments and doubled or trailing semicolons leave empty commands. Dropping them
    // lets Execute take the first word without a check.
    std::erase(commands, std::vector<std::string>());
    return commands;
}

}  // namespace

std::string Driver::DescribeCommands() {
    std::string text;
    for (const Command& command : Commands()) {
        // The usage is padded to 28 characters to line up the help; trimming removes that padding
        // where there is no help.
        text += fmt::format("  {}\n", Trim(fmt::format("{:28}{}", command.usage, command.help)));
    }
    return text;
}

void Driver::Run(std::string_view script) {
    std::istringstream lines{std::string(script)};
    Run(lines, "script");
}

void Driver::Run(std::istream& script, std::string_view name) {
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        for (const std::vector<std::string>& words : SplitLine(line)) {
            try {
                Execute(words);
                // Checked after each command, so that a logged error is reported with the command
                // that led to it.
                CheckLog();
            } catch (const std::exception& error) {
                Fail("{}:{}: {}: {}", name, number, fmt::join(words, " "), error.what());
            }
        }
    }
}

void Driver::Execute(const std::vector<std::string>& words) {
    for (const Command& command : Commands()) {
        const std::vector<std::string_view> usage = Words(command.usage);
        if (usage.front() != words.front()) {
            continue;
        }
        // The name counts as well: "drag FROM TO [SECONDS]" needs 3 words and takes at most 4. In
        // "battle MAP[:STAGE]" the bracket is inside a word, so that word is still required.
        const auto needed =
            std::ranges::count_if(usage, [](std::string_view word) { return word[0] != '['; });
        const bool takesRest = command.usage.find("...") != std::string_view::npos;
        // With "..." there is no upper limit, but a required "TEXT..." still needs at least one
        // word.
        if (std::ssize(words) < needed || (words.size() > usage.size() && !takesRest)) {
            Fail("usage: {}", command.usage);
        }
        return command.run(*this, Arguments(std::span(words).subspan(1)));
    }
    Fail("unknown command");
}

}  // namespace driver
