#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A sound from assets/sound. A cheap value; the samples load at the first play. A default clip is "none".
class AudioClip {
public:
    AudioClip() = default;

    // By file name, without extension; any folders in `path` are ignored. Throws if there is no such file.
    static AudioClip Find(std::string_view path);
    static bool Exists(std::string_view path);

    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const AudioClip&) const = default;
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// Plays one clip at a time (music), and any number of overlapping one-shots (effects). Everything it plays
// stops with it. Without a sound device it is silent, and only a looping clip counts as playing.
class AudioSource {
public:
    AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource();

    // Replaces the clip that is playing.
    void Play(const AudioClip& clip, bool loop);
    // At `volume` times the source's volume.
    void PlayOneShot(const AudioClip& clip, float volume = 1);
    void Stop();
    bool IsPlaying() const;

    const AudioClip& clip() const { return clip_; }
    // From 0 to 1; also changes what is already playing.
    float volume() const { return volume_; }
    void SetVolume(float volume);

private:
    AudioClip clip_;
    float volume_ = 1;
    bool looping_ = false;
};

// The sound device.
class Audio {
public:
    // Without a usable device it logs a warning and the game stays silent.
    static void Open();
    static void Close();
    static void SetPaused(bool paused);

    // Told of every clip started, with its volume, heard or not: how tests listen.
    static void SetListener(std::function<void(const AudioClip&, float)> listener);
};

}  // namespace engine
