#pragma once

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/ease.h"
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
    const Key& KeyAt(float time) const;
    std::array<float, 4> NumbersAt(float time) const;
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
