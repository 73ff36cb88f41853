/*
 * Plays music and effects by name, taking each name's file and base volume from a table built once
 * from the asset. A play call looks the name up, fetches the clip from a cache and multiplies the
 * base volume by the player's. Sound_Manager has one source for music and one for effects, and
 * hears of option changes by a direct call. UiSoundBGM loops tracks on sources of its own and
 * listens to the event bus only between being shown and hidden.
 */
#include "game/foundation/sound_manager.h"

#include "engine/scene/templates.h"
#include "game/foundation/device_settings.h"
#include "game/foundation/event_manager.h"

namespace game {
namespace {

// A sound whose file is missing is silent.
AudioClip ClipOf(const SoundInfo& sound) {
    return AudioClip::Exists(sound.path) ? AudioClip::Find(sound.path) : AudioClip();
}

}  // namespace

SoundData::SoundData() {
    for (const Element* entry : Templates::Get("SoundData").Data("sound")) {
        const std::string& name = entry->String("name");
        // The size is the index that the push_back below will fill, so this must come first: the
        // first sound gets 0, the second 1. An index stays valid when the vector grows, which a
        // pointer would not.
        if (!dicDat.emplace(name, listData.size()).second) {
            entry->Fail("this sound is listed twice");
        }
        // An entry without a path uses its name as the path, and one without a volume plays at 1.
        listData.push_back({name, entry->String("path", name), entry->Float("volume", 1)});
    }
}

const SoundData& SoundData::Get() {
    static const SoundData data;
    return data;
}

const SoundInfo& SoundData::Find(std::string_view name) const {
    const auto found = dicDat.find(name);
    if (found == dicDat.end()) {
        Fail("SoundData lists no sound '{}'", name);
    }
    return listData[found->second];
}

void Sound_Manager::OnCreate() {
    const DeviceSettings& settings = DeviceSettings::Get();
    _bgm_volume = settings.MusicVolume();
    _sfx_volume = settings.EffectsVolume();
}

const AudioClip& Sound_Manager::Check_Resource(const SoundInfo& sound) {
    const auto [clip, isNew] = clips_.try_emplace(sound.name);
    // An empty clip is kept as well, so a missing file is looked for once per name and not at each
    // play.
    if (isNew) {
        clip->second = ClipOf(sound);
    }
    return clip->second;
}

void Sound_Manager::Play_BGM(std::string_view name) {
    Sound_Manager& self = instance();
    // A fade still running would go on changing the volume of the new track.
    self.fade_.Kill();
    self._bgm.Stop();
    const SoundInfo& sound = SoundData::Get().Find(name);
    // Kept so that OptionChanged can work out the volume again: a base of 0.8 at a player's volume
    // of 0.5 plays at 0.4.
    self._cache = sound.volume;
    self._bgm.SetVolume(sound.volume * self._bgm_volume);
    if (const AudioClip& clip = self.Check_Resource(sound)) {
        self._bgm.Play(clip, true);
    }
}

void Sound_Manager::Play_Sound(std::string_view name, float volume) {
    Sound_Manager& self = instance();
    // Unscaled time keeps the gap between plays the same when the game's own time is slowed or
    // sped up.
    const double now = Time::Now(Clock::Unscaled);
    const auto last = self.lastPlayTimes.find(name);
    // After a play at 10.00 a call at 10.03 is dropped, since 0.03 is under 0.05, and one at 10.06
    // plays. Dropped calls do not move the stored time, so a steady stream of hits still sounds at
    // intervals. The gap is kept per name, and different effects do not hold each other back.
    if (self._sfx_volume <= 0 ||
        (last != self.lastPlayTimes.end() && now - last->second < delayBetweenPlays)) {
        return;
    }
    const SoundInfo& sound = SoundData::Get().Find(name);
    if (const AudioClip& clip = self.Check_Resource(sound)) {
        self.sfx.PlayOneShot(clip, sound.volume * self._sfx_volume * volume);
    }
    self.lastPlayTimes[sound.name] = now;
}

void Sound_Manager::Stop_Sound(Sound_Type type) {
    (type == Sound_Type::Bgm ? instance()._bgm : instance().sfx).Stop();
}

bool Sound_Manager::Is_Playing() {
    return instance().sfx.IsPlaying();
}

void Sound_Manager::FadeBGM(float volume) {
    Sound_Manager& self = instance();
    self.fade_.Kill();
    // The target is the source's final volume: neither the base volume nor the player's is applied
    // to it. The start is read once, when the fade begins, and the clamp holds the target once the
    // blend passes 1.
    self.fade_ = Tween::Value(&self, 0, 4, 1, [&self, from = self._bgm.volume(), volume](float blend) {
        self._bgm.SetVolume(Lerp(from, volume, Clamp01(blend)));
    });
}

void Sound_Manager::OptionChanged(OptionType option, OptionValue value) {
    Sound_Manager& self = instance();
    if (option == OptionType::BGM) {
        self._bgm_volume = value.volume;
        // The music changes at once, whereas the effects' volume is read at the next Play_Sound.
        self._bgm.SetVolume(value.volume * self._cache);
    } else if (option == OptionType::Sfx) {
        self._sfx_volume = value.volume;
    }
}

// Lets a template's buttons and clips play the confirm and cancel effects.
class SoundBtn : public Component {
    void Load(const Element& element) override {
        Expose("PlayConfirm", [] { Sound_Manager::Play_Sound("Okay"); });
        Expose("PlayCancel", [] { Sound_Manager::Play_Sound("No"); });
    }
};
REGISTER_COMPONENT(SoundBtn);

// Loops the tracks named in `music` while it is shown, at the player's music volume.
class UiSoundBGM : public Component {
    struct Track {
        SoundInfo sound;
        AudioSource source;
    };

    void Load(const Element& element) override {
        for (const std::string& name : element.Words("music")) {
            // Looking the names up here makes an unlisted one fail on loading, before the tracks
            // are shown.
            l_audioSource.emplace_back().sound = SoundData::Get().Find(name);
        }
    }

    void OnShown() override {
        // The option may have changed while this was hidden and not listening, so the volumes are
        // set afresh before anything plays.
        OptionChanged(OptionType::BGM);
        for (Track& track : l_audioSource) {
            if (const AudioClip clip = ClipOf(track.sound)) {
                track.source.Play(clip, true);
            }
        }
        EventManager::Add_Event<UEventType::OptionChanged>(this, &UiSoundBGM::OptionChanged);
    }

    void OnHidden() override {
        EventManager::Remove_Event<UEventType::OptionChanged>(this);
        for (Track& track : l_audioSource) {
            track.source.Stop();
        }
    }

    void OptionChanged(OptionType option) {
        if (option != OptionType::BGM) {
            return;
        }
        for (Track& track : l_audioSource) {
            track.source.SetVolume(track.sound.volume * DeviceSettings::Get().MusicVolume());
        }
    }

    // A deque does not move its elements when it grows at the end, so each source stays where it
    // was made.
    std::deque<Track> l_audioSource;
};
REGISTER_COMPONENT(UiSoundBGM);

}  // namespace game
