/*
 * Plays sounds on a fixed set of SDL_mixer channels. Start takes a free channel, records which
 * source uses it and at what volume, and plays the samples, which SamplesOf loads once and keeps
 * until Close. A source holds no channel numbers: to stop, to change its volume or to tell whether
 * it is playing, it searches the channels for its own address. The mixer exists only from a
 * successful Open until Close, and without it that search finds nothing.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/c_pointer.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

constexpr int kChannelCount = 32;
// Effects leave these free, so that music always finds a channel.
constexpr int kMusicChannels = 4;

// A slot keeps its old source after the sound has ended, so it counts only while Mix_Playing
// reports the channel as busy.
struct Channel {
    const AudioSource* source = nullptr;
    float volume = 1;
    bool isOneShot = false;
};

struct Mixer {
    std::array<Channel, kChannelCount> channels;
    StringMap<CPointer<Mix_Chunk, Mix_FreeChunk>> samples;
};

// Unset while there is no sound device.
std::optional<Mixer> mixer;
std::function<void(const AudioClip&, float)> playListener;

std::string NameOf(std::string_view path) {
    // Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    return std::string(path.substr(path.find_last_of('/') + 1));
}

const std::filesystem::path* FileOf(std::string_view name) {
    constexpr const char* kFolder = "assets/sound";
    static const bool hasSounds = std::filesystem::is_directory(Resources::Root() / kFolder);
    if (!hasSounds) {
        return nullptr;
    }
    static const ResourceIndex compressed(kFolder, ".ogg");
    static const ResourceIndex plain(kFolder, ".wav");
    // The .ogg file wins where a name has both.
    const std::filesystem::path* file = compressed.Find(name);
    return file ? file : plain.Find(name);
}

Mix_Chunk* SamplesOf(const AudioClip& clip) {
    const auto [entry, isNew] = mixer->samples.try_emplace(clip.name());
    // A failed load leaves an empty entry, so it is reported once and not tried again.
    if (isNew) {
        entry->second.reset(Mix_LoadWAV(FileOf(clip.name())->c_str()));
        if (!entry->second) {
            Log::Error("cannot read the sound {}: {}", clip.name(), Mix_GetError());
        }
    }
    return entry->second.get();
}

void ApplyVolume(int number, const Channel& channel) {
    // A one-shot's volume may exceed 1, so the product is clamped. A volume of 0.5 on a source at
    // 0.8 gives 0.4 of 128, rounded to 51.
    Mix_Volume(number, RoundToInt(Clamp01(channel.volume * channel.source->volume()) * MIX_MAX_VOLUME));
}

template <class Visit>
void ForEachChannelOf(const AudioSource* source, Visit visit) {
    for (int number = 0; mixer && number < kChannelCount; ++number) {
        const Channel& channel = mixer->channels[static_cast<std::size_t>(number)];
        if (channel.source == source && Mix_Playing(number) != 0) {
            visit(number, channel);
        }
    }
}

// With every channel busy the sound is dropped; nobody would make it out anyway.
void Start(const AudioClip& clip, const Channel& channel, bool loop) {
    if (clip && playListener) {
        playListener(clip, channel.volume * channel.source->volume());
    }
    Mix_Chunk* samples = clip && mixer ? SamplesOf(clip) : nullptr;
    // One-shots search from channel 4 on, music from 0.
    for (int number = channel.isOneShot ? kMusicChannels : 0; samples && number < kChannelCount; ++number) {
        if (Mix_Playing(number) == 0) {
            mixer->channels[static_cast<std::size_t>(number)] = channel;
            // Set before playing, since the channel still has the volume of its last sound.
            ApplyVolume(number, channel);
            Mix_PlayChannel(number, samples, loop ? -1 : 0);
            return;
        }
    }
}

}  // namespace

AudioClip AudioClip::Find(std::string_view path) {
    if (!Exists(path)) {
        Fail("unknown sound \"{}\"", path);
    }
    AudioClip clip;
    clip.name_ = NameOf(path);
    return clip;
}

bool AudioClip::Exists(std::string_view path) {
    return FileOf(NameOf(path)) != nullptr;
}

AudioSource::~AudioSource() {
    // No channel may go on playing with a pointer to a source that is gone.
    Stop();
}

void AudioSource::Play(const AudioClip& clip, bool loop) {
    ForEachChannelOf(this, [](int number, const Channel& channel) {
        if (!channel.isOneShot) {
            Mix_HaltChannel(number);
        }
    });
    clip_ = clip;
    // A "none" clip just ends the current one, and must not count as looping.
    looping_ = loop && clip;
    Start(clip, {this, 1, false}, loop);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volume) {
    Start(clip, {this, volume, true}, false);
}

void AudioSource::Stop() {
    looping_ = false;
    ForEachChannelOf(this, [](int number, const Channel&) { Mix_HaltChannel(number); });
}

bool AudioSource::IsPlaying() const {
    bool playing = looping_;
    ForEachChannelOf(this, [&playing](int, const Channel&) { playing = true; });
    return playing;
}

void AudioSource::SetVolume(float volume) {
    // Stored first, as ApplyVolume reads it back through the channel's source.
    volume_ = Clamp01(volume);
    ForEachChannelOf(this, ApplyVolume);
}

void Audio::Open() {
    constexpr int kRate = 44100;
    constexpr int kBufferSamples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0) {
        Log::Warning("no sound: {}", SDL_GetError());
        return;
    }
    // Must match the size of the array in Mixer, which is indexed by channel number.
    Mix_AllocateChannels(kChannelCount);
    mixer.emplace();
}

void Audio::Close() {
    if (mixer) {
        Mix_HaltChannel(-1);
        // Frees the samples, once nothing plays them and while the library is still open.
        mixer.reset();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void Audio::SetPaused(bool paused) {
    if (mixer) {
        paused ? Mix_Pause(-1) : Mix_Resume(-1);
    }
}

void Audio::SetListener(std::function<void(const AudioClip&, float)> listener) {
    playListener = std::move(listener);
}

}  // namespace engine
