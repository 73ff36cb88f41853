/*
 * Draws chance results and works on short lists of numbers. Two sources of chance run side by
 * side: GetRandom and the weighted picks follow the generator of a living SeededRandom, while
 * Is_Lotto, GetRandID and the shuffles without an `rng` draw from Random::Shared() whatever the
 * seed. Both weighted picks end in PickByWeight, and both PickRand forms shuffle the numbers from
 * NumbersBelow and cut them with FirstOf.
 */
#include "game/foundation/main_ui_helper.h"

#include "game/foundation/text_format.h"

namespace game {
namespace {

std::vector<int> NumbersBelow(int all) {
    std::vector<int> numbers(static_cast<size_t>(std::max(all, 0)));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// Only ever shortens: a `count` above the size keeps the whole list, and a negative one gives an
// empty list.
std::vector<int> FirstOf(std::vector<int> numbers, int count) {
    numbers.resize(std::min(numbers.size(), static_cast<size_t>(std::max(count, 0))));
    return numbers;
}

template <class Weight>
int PickByWeight(const std::vector<Weight>& weights) {
    // The total is summed in Weight itself, so whole weights must add up within an int.
    const Weight draw =
        MainUiHelper::GetRandom(Weight{}, std::accumulate(weights.begin(), weights.end(), Weight{}));
    Weight sum{};
    // A fractional draw can equal the total. It then belongs to the last outcome that can happen at all.
    int lastPossible = 0;
    for (int index = 0; const Weight weight : weights) {
        sum += weight;
        // Weights {2, 0, 3} draw from 0 to 4: 0 and 1 give index 0, 2 to 4 give index 2. The zero
        // weight leaves `sum` as it was, so index 1 never wins.
        if (draw < sum) {
            return index;
        }
        lastPossible = weight > 0 ? index : lastPossible;
        ++index;
    }
    return lastPossible;
}

template <class Number>
std::vector<Number> Convert(const std::vector<std::string_view>& texts, Number (*parse)(std::string_view)) {
    std::vector<Number> numbers;
    std::ranges::transform(texts, std::back_inserter(numbers), parse);
    return numbers;
}

template <class Number>
int IndexOfSmallest(const std::vector<Number>& list) {
    return list.empty() ? -1 : static_cast<int>(std::ranges::min_element(list) - list.begin());
}

}  // namespace

int MainUiHelper::GetRandom(int min, int max) {
    return CurrentRandom().Range(min, max);
}

float MainUiHelper::GetRandom(float min, float max) {
    if (random) {
        // Rounding back to float can yield `max` itself, which PickByWeight allows for.
        return static_cast<float>(random->NextDouble() * (max - min) + min);
    }
    return Random::Shared().Range(min, max);
}

bool MainUiHelper::Is_Lotto(int percentage) {
    return percentage >= 1 && Random::Shared().Range(0, 100) < percentage;
}

bool MainUiHelper::Is_Lotto(float percentage) {
    // 0.5 percent becomes 500 of the 100,000 draws. Zero and below lose without using up a draw.
    return percentage > std::numeric_limits<float>::denorm_min() &&
           static_cast<float>(Random::Shared().Range(0, 100'000)) < percentage * 1000;
}

int MainUiHelper::Pick_Among_Possibility(const std::vector<int>& possibilities) {
    return PickByWeight(possibilities);
}

int MainUiHelper::Pick_Among_Possibility(const std::vector<float>& possibilities) {
    return PickByWeight(possibilities);
}

std::vector<int> MainUiHelper::Shuffle(std::vector<int>& list) {
    std::vector<int> shuffled;
    while (!list.empty()) {
        shuffled.push_back(PickOne(list));
        // Erases the first equal number, which may not be the one drawn, but equal numbers are
        // interchangeable.
        list.erase(std::ranges::find(list, shuffled.back()));
    }
    return shuffled;
}

std::vector<int> MainUiHelper::PickRand(int all, int cnt) {
    std::vector<int> numbers = NumbersBelow(all);
    return FirstOf(Shuffle(numbers), cnt);
}

std::vector<int> MainUiHelper::PickRand(int all, int cnt, Random& rng) {
    return FirstOf(Shuffle(NumbersBelow(all), rng), cnt);
}

int MainUiHelper::GetRandID(std::string_view parse) {
    // Every part is converted before one is picked, so a single bad part throws whichever would
    // have been chosen.
    return parse.empty() ? -1 : PickOne(ConvertLStringToLInt(Split(parse, '/')));
}

std::vector<int> MainUiHelper::ConvertLStringToLInt(const std::vector<std::string_view>& arr) {
    return Convert(arr, RequireInt);
}

std::vector<float> MainUiHelper::ConvertLStringToLFloat(const std::vector<std::string_view>& arr) {
    return Convert(arr, RequireFloat);
}

std::vector<int> MainUiHelper::Add(std::vector<int> array, int add) {
    array.push_back(add);
    return array;
}

std::vector<int> MainUiHelper::Remove(std::vector<int> array, int remove) {
    // Takes out the first match only; later duplicates stay. A number that is not there leaves the
    // list as it was.
    if (const auto found = std::ranges::find(array, remove); found != array.end()) {
        array.erase(found);
    }
    return array;
}

int MainUiHelper::GetMinIdx(const std::vector<int>& list) {
    return IndexOfSmallest(list);
}

int MainUiHelper::GetMinIdx(const std::vector<float>& list) {
    return IndexOfSmallest(list);
}

std::vector<Vec2> MainUiHelper::GetIntervalRightAxisVector(int count, float interval) {
    std::vector<Vec2> offsets;
    offsets.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Halving as a float keeps even counts centred: 4 at interval 10 give -15, -5, 5 and 15.
        offsets.push_back({(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * interval, 0});
    }
    return offsets;
}

}  // namespace game
