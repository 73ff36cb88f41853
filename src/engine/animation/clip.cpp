/*
 * Builds an animation state from its element: the named clips and the element's own tracks and
 * events are read, given a common length and joined into one list of tracks and one of cues.
 * ReadState drives the steps, and their order matters: the length must be settled before the clips
 * are stretched to it, and the switch cues are made last, from the joined tracks. Malformed keys
 * and values are reported through the element's Fail.
 */
#include "engine/animation/clip.h"

#include "engine/core/log.h"
#include "engine/core/strings.h"
#include "engine/scene/template_library.h"

namespace engine {
namespace {

// A parameter that is itself negative may stand behind a minus.
std::optional<float> ParseSigned(std::string_view word) {
    return ParseFloat(word.starts_with("--") ? word.substr(2) : word);
}

// Tries a colour, then numbers, then plain text. The first word decides between the last two:
// "left 1" is text with its numbers at zero, while "1 left" fails.
PropertyValue ParseValue(std::string_view text, const Element& element) {
    if (const std::optional<Color> colour = Color::Parse(text)) {
        return {{colour->r, colour->g, colour->b, colour->a}};
    }
    const std::vector<std::string_view> words = Words(text);
    if (words.empty() || !ParseSigned(words.front())) {
        return {{}, std::string(text)};
    }
    PropertyValue value;
    // The last word fills up the rest: "1 2" becomes 1, 2, 2, 2.
    for (size_t i = 0; i < value.numbers.size(); ++i) {
        // One number serves for all, as in a uniform scale.
        const std::optional<float> number = ParseSigned(words[std::min(i, words.size() - 1)]);
        if (!number) {
            element.Fail(fmt::format("\"{}\" is not a value", text));
        }
        value.numbers[i] = *number;
    }
    return value;
}

Track ReadTrack(const Element& element) {
    Track track{element.String("target", ""), element.String("property"), element.where(),
                element.Bool("optional"), element.Enum("ease", Ease::Linear)};
    for (const std::string_view key : Split(element.String("keys"), ',')) {
        const size_t colon = key.find(':');
        const std::optional<float> time = ParseFloat(key.substr(0, colon));
        // Times may repeat but not go back, as KeyAt relies on their order. Two keys at one time
        // make a jump: "0:0,1:5,1:9" climbs towards 5 and is 9 from time 1 on.
        if (colon == std::string_view::npos || !time ||
            (!track.keys.empty() && *time < track.keys.back().time)) {
            element.Fail(fmt::format("\"{}\" is not a time:value after the key before it", key));
        }
        track.keys.push_back({*time, ParseValue(Trim(key.substr(colon + 1)), element)});
    }
    return track;
}

// The tracks and events written in one element, and the time of the last of them.
Animator::State ReadContent(const Element& element) {
    Animator::State content;
    for (const Element* track : element.Data("track")) {
        content.length =
            std::max(content.length, content.tracks.emplace_back(ReadTrack(*track)).keys.back().time);
    }
    for (const Element* event : element.Data("event")) {
        content.cues.push_back({event->Float("time"), event->String("call"), event->String("text", "")});
        content.length = std::max(content.length, content.cues.back().time);
    }
    return content;
}

void Merge(Animator::State& state, Animator::State content, float stretch) {
    for (Track& track : content.tracks) {
        for (Track::Key& key : track.keys) {
            key.time *= stretch;
        }
        state.tracks.push_back(std::move(track));
    }
    for (Cue& cue : content.cues) {
        cue.time *= stretch;
        state.cues.push_back(std::move(cue));
    }
}

// A switch cue refers to its track by index in the state's list, so this must run after the last
// Merge.
void AddSwitchCues(Animator::State& state) {
    std::vector<Cue> cues;
    for (int i = 0; i < std::ssize(state.tracks); ++i) {
        for (const Track::Key& key : state.tracks[i].keys) {
            if (state.tracks[i].IsSwitch()) {
                const bool on = key.value.numbers[0] != 0 || key.value.text == "true";
                cues.push_back({.time = key.time, .track = i, .on = on});
            }
        }
    }
    // Put in front, and kept there by the stable sort, switches come before calls of the same
    // time.
    state.cues.insert(state.cues.begin(), cues.begin(), cues.end());
    for (Cue& cue : state.cues) {
        // In a state of length 2, a cue at 2.5 moves to 2.
        cue.time = std::min(cue.time, state.length);
    }
    std::ranges::stable_sort(state.cues, {}, &Cue::time);
}

}  // namespace

Animator::State ReadState(const Element& element) {
    Animator::State state{.name = element.String("name"),
                          .next = element.String("next", ""),
                          .speed = element.Float("speed", 1),
                          .steady = element.Bool("steady")};
    std::vector<Animator::State> clips;
    for (const std::string& name : element.Words("clip")) {
        const Element clip = TemplateLibrary::Get().Clip(name, element);
        Animator::State& content = clips.emplace_back(ReadContent(clip));
        content.name = clip.String("name");
        content.length = clip.Float("length", content.length);
        state.length = std::max(state.length, content.length);
        state.loop = clip.Bool("loop") || state.loop;
        TemplateLibrary::CheckAllRead(clip);
    }
    Animator::State own = ReadContent(element);
    // Kept because the next line overwrites the length that the clips gave.
    const float clipLength = state.length;
    state.length = element.Float("length", std::max(state.length, own.length));
    // A written `loop` outranks the clips', and a state without length never loops.
    state.loop = element.Bool("loop", state.loop) && state.length > 0;
    for (Animator::State& clip : clips) {
        // Only a written length stretches clips, all by one factor: clips of 2 and 1 seconds in a
        // state of length 4 have their times doubled. Own tracks keep their times.
        Merge(state, std::move(clip),
              element.Has("length") && clipLength > 0 ? state.length / clipLength : 1);
    }
    Merge(state, std::move(own), 1);
    AddSwitchCues(state);
    return state;
}

}  // namespace engine
