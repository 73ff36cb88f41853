#pragma once

#include "game/player/local_data.h"

#include <span>

namespace game {

class DeviceSettings;

// The device's settings, shared by every account on it. Every change saves at once.
class UserOption : public LocalData<UserOption> {
public:
    struct Map {
        MapType t{};
        bool replay = false;  // start the next battle by itself after a win
        void Describe(Fields& f);
    };

    static std::string key() { return "UserOption"; }
    // The languages the game speaks, in the order they are offered.
    static std::span<const SystemLanguage> Translated_Language();
    // The language the device is set to, or Unknown.
    static SystemLanguage GetSystemLanguage();
    // The language to start in: the device's if the game speaks it, else English.
    static SystemLanguage GetLanguage();
    // The name of a language's or country's flag sprite.
    static std::string GetCountryResource(SystemLanguage systemLanguage);

    // What the foundation reads of them, which is always the stored settings of the moment.
    static const DeviceSettings& AsDeviceSettings();

    void Init() override;
    void Save() override { Write(); }
    void Describe(Fields& f);

    void SetBgm(float value);
    void SetSfx(float value);
    void SetLan(SystemLanguage language);
    void ChangeDmgTxt();
    void ChangeMonHpTxt();
    void ChangeVibe();
    // Both return the new setting.
    bool ChangeLow();
    bool ChangeChat();
    void OpenChat(bool open);
    void SetAuto(MapType t, bool on);
    bool GetAuto(MapType t) const;

    float bgm = 0;           // music volume, 0 to 1
    float sfx = 0;           // effects volume, 0 to 1
    bool dmgTxt = false;     // show damage numbers
    bool hideMonHp = false;  // hide monsters' health bars
    SystemLanguage lan{};    // language of the interface
    bool vibe = false;       // vibration
    bool low = false;        // low-performance mode
    bool chat = false;       // chat window open
    std::vector<Map> map;

private:
    bool Flip(bool& setting);
};

}  // namespace game
