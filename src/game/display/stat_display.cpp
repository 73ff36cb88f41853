/*
 * Turns a stat and its values into a sentence for the player. The GetStatExplain overloads wrap
 * their input as format arguments and hand it to Explain, which fetches the stat's text and fits
 * the argument list to it before formatting. ExplainStats joins several such sentences.
 */
#include "game/display/stat_display.h"

#include "engine/core/strings.h"
#include "game/foundation/lan.h"

#include <algorithm>

namespace game {
namespace {

// One more than the highest placeholder of a text.
size_t ArgumentCount(std::string_view text) {
    int count = 0;
    for (size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        // An index ends at ':' or '}', so "{0} of {2:F1}" yields 0 and 2 and the result is 3. A
        // brace without a number counts as 0.
        const size_t end = text.find_first_of(":}", open);
        count = std::max(count, ParseInt(text.substr(open + 1, end - open - 1)).value_or(-1) + 1);
    }
    return static_cast<size_t>(count);
}

std::string Explain(StatType statType, std::vector<FormatArgument> arguments) {
    const std::string text = Lan::Get(Format("Stat_Explain_{0}", statType));
    // This works both ways: a missing value becomes an empty text, and surplus values are cut off.
    arguments.resize(ArgumentCount(text), "");
    return FormatList(text, arguments.data(), arguments.size());
}

}  // namespace

std::string StatDisplay::GetStatExplain(StatType statType, float value) {
    return Explain(statType, {value});
}

std::string StatDisplay::GetStatExplain(StatType statType, std::string_view value) {
    return Explain(statType, {value});
}

std::string StatDisplay::GetStatExplain(StatType statType, const std::vector<float>& values) {
    return Explain(statType, std::vector<FormatArgument>(values.begin(), values.end()));
}

std::string ExplainStats(const std::vector<StatValues>& stats, std::string_view separator) {
    std::string text;
    for (const auto& [stat, values] : stats) {
        // Testing the joined text instead of the position keeps a separator from leading.
        if (!text.empty()) {
            text += separator;
        }
        text += StatDisplay::GetStatExplain(stat, values);
    }
    return text;
}

}  // namespace game
