/*
 * Turns raw draw weights into the figures the odds popups print. The functions keep no state: text
 * cells become numbers through TowerCell::Parse, and lists of weights become percentages or sums
 * in the order they came.
 */
#include "game/collection/shop/box_odds.h"

#include <charconv>
#include <numeric>

#include "engine/core/strings.h"

namespace game::box_odds {
namespace {

// Text that does not start with a number leaves the value at 0.
float ParseFloat(std::string_view text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

std::vector<float> Shares(const std::vector<float>& weights) {
    float total = 0;
    for (const float weight : weights) {
        total += weight;
    }
    std::vector<float> shares;
    // Stops a division by zero. Otherwise weights 1 and 3 give 25 and 75.
    if (total <= 0) {
        return shares;
    }
    for (const float weight : weights) {
        shares.push_back(weight * 100 / total);
    }
    return shares;
}

TowerCell TowerCell::Parse(std::string_view cell) {
    TowerCell parsed;
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t h = cell.find('H', start);
        parts.push_back(cell.substr(start, h == std::string_view::npos ? std::string_view::npos : h - start));
        if (h == std::string_view::npos) {
            break;
        }
        start = h + 1;
    }
    // "60/30/10H5H20" gives towers 60, 30 and 10, hero 5 and extra 20. Absent parts stay 0, and a
    // fourth tower weight is ignored.
    size_t grade = 0;
    size_t from = 0;
    const std::string_view towers = parts[0];
    while (grade < 3 && from <= towers.size()) {
        const size_t slash = towers.find('/', from);
        const size_t end = slash == std::string_view::npos ? towers.size() : slash;
        parsed.tower[grade++] = ParseFloat(towers.substr(from, end - from));
        from = end + 1;
    }
    if (parts.size() > 1) {
        parsed.hero = ParseFloat(parts[1]);
    }
    if (parts.size() > 2) {
        parsed.extra = ParseFloat(parts[2]);
    }
    return parsed;
}

std::vector<float> CandidateWeights(const std::vector<int>& minGrades, const std::vector<float>& weights) {
    std::vector<float> drawn;
    for (const int lowest : minGrades) {
        // The -1 keeps the result in step with `minGrades`. With weights 50, 30 and 20, lowest
        // grade 1 gives 50 and grade 3 gives -1.
        if (lowest < 0 || lowest >= std::ssize(weights)) {
            drawn.push_back(-1);
            continue;
        }
        float sum = 0;
        for (size_t g = static_cast<size_t>(lowest); g < weights.size(); ++g) {
            sum += weights[g];
        }
        drawn.push_back(sum);
    }
    return drawn;
}

}  // namespace game::box_odds
