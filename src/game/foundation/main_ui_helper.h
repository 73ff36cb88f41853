#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/foundation/date_time.h"
#include "game/foundation/prelude.h"

namespace engine {
class Node;
}

namespace game {

enum class InstallerStore : int;

// What every part of the game shares: chance, lists of numbers, stored dates, and what the interface is under
// the finger.
class MainUiHelper {
public:
    // While it exists, GetRandom and the weighted picks follow its seed, so that every device draws alike.
    class SeededRandom {
    public:
        explicit SeededRandom(std::int64_t seed)
            : generator_(seed), outer_(std::exchange(random, &generator_)) {}
        SeededRandom(const SeededRandom&) = delete;
        SeededRandom& operator=(const SeededRandom&) = delete;
        ~SeededRandom() { random = outer_; }

    private:
        Random generator_;
        Random* outer_;
    };

    // The tint of disabled elements.
    static constexpr Color ColorDeActivated = Color::Hex(0x8E7466);

    // Whole numbers stop short of `max`.
    static int GetRandom(int min, int max);
    static float GetRandom(float min, float max);
    // True that many times in a hundred; a fraction counts down to a thousandth of a percent.
    static bool Is_Lotto(int percentage);
    static bool Is_Lotto(float percentage);
    // An index, as likely as its weight; 0 when nothing has any weight.
    static int Pick_Among_Possibility(const std::vector<int>& possibilities);
    static int Pick_Among_Possibility(const std::vector<float>& possibilities);
    // Moves the elements into the result, leaving `list` empty.
    static std::vector<int> Shuffle(std::vector<int>& list);
    template <class T>
    static std::vector<T> Shuffle(std::vector<T> list, Random& rng) {
        for (size_t left = list.size(); left > 1; --left) {
            std::swap(list[left - 1], list[static_cast<size_t>(rng.Range(0, static_cast<int>(left)))]);
        }
        return list;
    }
    // Up to `cnt` different numbers below `all`.
    static std::vector<int> PickRand(int all, int cnt);
    static std::vector<int> PickRand(int all, int cnt, Random& rng);
    // Any element, each as likely. An empty list throws.
    template <class T>
    static T PickOne(const std::vector<T>& list, Random& rng = Random::Shared()) {
        if (list.empty()) {
            Fail("There is nothing to pick from");
        }
        return list[static_cast<size_t>(rng.Range(0, static_cast<int>(list.size())))];
    }
    template <class Enum>
    static Enum GetRandEnum() {
        return PickOne(EnumValues<Enum>());
    }
    // One of the '/'-separated numbers; -1 for an empty text.
    static int GetRandID(std::string_view parse);
    // The seeded generator while there is one, else the game's own.
    static Random& CurrentRandom() { return random ? *random : Random::Shared(); }

    // A text that is no number throws.
    static std::vector<int> ConvertLStringToLInt(const std::vector<std::string_view>& arr);
    static std::vector<float> ConvertLStringToLFloat(const std::vector<std::string_view>& arr);
    static std::vector<int> Add(std::vector<int> array, int add);
    static std::vector<int> Remove(std::vector<int> array, int remove);
    // The first smallest; -1 for an empty list.
    static int GetMinIdx(const std::vector<int>& list);
    static int GetMinIdx(const std::vector<float>& list);

    // The form in which records store dates: "07/04/2025 18:05:09". Any other text reads as the zero date.
    static std::string DateTimeToString(DateTime dt);
    static DateTime StringToDateTime(std::string_view lastDate);
    static DateTime GetNextDay(DateTime serverTime);
    // 23:59:59 of the coming Sunday, which may be today.
    static DateTime GetSundayNight(DateTime serverTime);
    static DateTime GetEndOfMonthMidnight(DateTime currentTime);
    // Whether the day is at most ten minutes old, and the time left of those ten minutes.
    static std::pair<bool, TimeSpan> IsMidnightTime(DateTime time);
    static int ToMilliseconds(float time);

    // Direct children are searched before their descendants. Null when there is none.
    static Node* FindRecursively(Node* parent, std::string_view name);
    // The interface elements under the pointer.
    static std::vector<Node*> RayCastUI();
    static bool IsOnUI(std::string_view tag);
    // Whether the first finger is on the interface.
    static bool IsOnUI();
    static float DistanceSquared(Vec2 a, Vec2 b) { return SqrDistance(a, b); }
    static float DistanceSquared(float x1, float y1, float x2, float y2) {
        return SqrDistance({x1, y1}, {x2, y2});
    }
    template <class Graphic>
    static void SetAlpha(Graphic& renderer, float alpha) {
        renderer.SetColor(renderer.color().WithAlpha(alpha));
    }
    // `count` offsets along the x axis, centred on 0.
    static std::vector<Vec2> GetIntervalRightAxisVector(int count, float interval);

    // Record entries are plain values, so a copy shares nothing with its original.
    template <class T>
    static T DeepCopy(const T& obj) {
        return obj;
    }
    static InstallerStore GetAndroidStore();
    static void Quit();

private:
    static inline Random* random = nullptr;
};

}  // namespace game
