#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/ease.h"
#include "engine/core/math.h"
#include "engine/scene/property.h"

namespace engine {

// The keys of one property of one node.
struct Track {
    struct Key {
        float time;
        PropertyValue value;
    };

    std::string target;
    std::string property;
    std::string where;
    bool optional = false;
    Ease ease = Ease::Linear;
    std::vector<Key> keys;

    // "active" and "enabled", whose keys are cues rather than a curve.
    bool IsSwitch() const { return property == "active" || property == "enabled"; }
    // The last key at or before that time, or the first.
    const Key& KeyAt(float time) const {
        size_t index = 0;
        while (index + 1 < keys.size() && keys[index + 1].time <= time) {
            ++index;
        }
        return keys[index];
    }
    // Inline, as every animator's pose asks it of each of its tracks every frame.
    std::array<float, 4> NumbersAt(float time) const {
        const Key* from = &KeyAt(time);
        std::array<float, 4> numbers = from->value.numbers;
        if (from != &keys.back() && time > from->time) {
            const Key* to = from + 1;
            const float share = (time - from->time) / (to->time - from->time);
            // Most tracks are linear, whose ease is the share held to [0, 1]: worked out here, to the same
            // bits.
            const float t = ease == Ease::Linear ? Clamp01(share) : ApplyEase(ease, share);
            for (size_t i = 0; i < numbers.size(); ++i) {
                numbers[i] = Lerp(numbers[i], to->value.numbers[i], t);
            }
        }
        return numbers;
    }
};

// Something that must happen once per pass: a call, or a key of a switch.
struct Cue {
    float time = 0;
    std::string call;
    std::string text;
    int track = -1;
    bool on = false;
};

// A state's clips and own tracks, merged. Shared by all animators made from one element.
struct Animator::State {
    std::string name;
    std::string next;
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool steady = false;
    std::vector<Track> tracks;
    std::vector<Cue> cues;  // By time.
};

Animator::State ReadState(const Element& element);

}  // namespace engine
