#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/tween.h"
#include "engine/audio/audio.h"
#include "engine/core/strings.h"
#include "game/foundation/option_type.h"
#include "game/foundation/singleton.h"

namespace game {

ENGINE_ENUM(Sound_Type, Bgm, Sfx);

struct SoundInfo {
    std::string name;
    std::string path;
    float volume = 1;
};

// Every sound that the game may play, with its file and its base volume, from the asset "SoundData".
class SoundData {
public:
    static const SoundData& Get();
    // Throws for a name that is not listed.
    const SoundInfo& Find(std::string_view name) const;

    std::vector<SoundInfo> listData;

private:
    SoundData();

    StringMap<size_t> dicDat;
};

// Plays the music and the effects of every scene, by name and at the player's volumes.
class Sound_Manager : public Singleton_Generate<Sound_Manager> {
public:
    static void Play_BGM(std::string_view name);
    // An effect that has only just started is not started again, so a hundred hits sound like one.
    static void Play_Sound(std::string_view name, float volume = 1);
    static void Stop_Sound(Sound_Type type);
    // Whether an effect is playing.
    static bool Is_Playing();
    static void FadeBGM(float volume);
    // The option popups call this themselves: the player outlives the event bus's handlers.
    static void OptionChanged(OptionType option, OptionValue value);

    const AudioSource& music() const { return _bgm; }

    void OnCreate() override;

private:
    static constexpr double delayBetweenPlays = 0.05;

    const AudioClip& Check_Resource(const SoundInfo& sound);

    AudioSource _bgm;
    AudioSource sfx;
    StringMap<AudioClip> clips_;
    StringMap<double> lastPlayTimes;
    float _bgm_volume = 1;
    float _sfx_volume = 1;
    float _cache = 1;  // The base volume of the music that is playing.
    Tween fade_;
};

}  // namespace game
