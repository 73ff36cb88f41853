/*
 * Holds the device-wide options and works out the language to start in. Init sets the defaults,
 * and the setters change a field and then save the record. The starting language is the one stored
 * under an older preference key if there is one; otherwise the device locale is matched against
 * kLocales and accepted only if kTranslated has it. AsDeviceSettings offers the same record to the
 * foundation through a read-only interface.
 */
#include "game/player/user_option.h"

#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "game/foundation/device_settings.h"
#include "game/foundation/lists.h"
#include "game/foundation/system_language.h"
#include "game/player/local_saving.h"

namespace game {

namespace {

using enum SystemLanguage;

// A language can be recognised by kLocales and still be absent here. ChineseSimplified is such a
// case, so a device set to it starts in English.
constexpr std::array kTranslated{Korean,  Japanese, Russian, Portuguese, ChineseTraditional, French, German,
                                 English, Spanish,  Polish,  Hindi};

// By SystemLanguage number.
constexpr std::string_view kFlags[] = {"za", "sa", "es", "by", "bg", "es", "cn", "cz", "dk", "nl", "us", "ee",
                                       "fo", "fi", "fr", "de", "gr", "il", "hu", "is", "id", "it", "jp", "kr",
                                       "lv", "lt", "no", "pl", "br", "ro", "ru", "rs", "sk", "si", "es", "se",
                                       "th", "tr", "ua", "vn", "cn", "tw", "in", "",   "gb", "ke", "pk", "bd",
                                       "tw", "ie", "my", "ph", "ir", "pt", "ca", "au"};

// The first entry that a locale begins with gives its language.
constexpr std::pair<std::string_view, SystemLanguage> kLocales[] = {{"af", Afrikaans},
                                                                    {"ar", Arabic},
                                                                    {"eu", Basque},
                                                                    {"be", Belarusian},
                                                                    {"bg", Bulgarian},
                                                                    {"ca", Catalan},
                                                                    {"cs", Czech},
                                                                    {"da", Danish},
                                                                    {"nl", Dutch},
                                                                    {"en", English},
                                                                    {"et", Estonian},
                                                                    {"fo", Faroese},
                                                                    {"fi", Finnish},
                                                                    {"fr", French},
                                                                    {"de", German},
                                                                    {"el", Greek},
                                                                    {"he", Hebrew},
                                                                    {"hu", Hungarian},
                                                                    {"is", Icelandic},
                                                                    {"id", Indonesian},
                                                                    {"it", Italian},
                                                                    {"ja", Japanese},
                                                                    {"ko", Korean},
                                                                    {"lv", Latvian},
                                                                    {"lt", Lithuanian},
                                                                    {"no", Norwegian},
                                                                    {"nb", Norwegian},
                                                                    {"nn", Norwegian},
                                                                    {"pl", Polish},
                                                                    {"pt", Portuguese},
                                                                    {"ro", Romanian},
                                                                    {"ru", Russian},
                                                                    {"sr", SerboCroatian},
                                                                    {"hr", SerboCroatian},
                                                                    {"sk", Slovak},
                                                                    {"sl", Slovenian},
                                                                    {"es", Spanish},
                                                                    {"sv", Swedish},
                                                                    {"th", Thai},
                                                                    {"tr", Turkish},
                                                                    {"uk", Ukrainian},
                                                                    {"vi", Vietnamese},
                                                                    {"hi", Hindi},
                                                                    {"zh_TW", ChineseTraditional},
                                                                    {"zh_HK", ChineseTraditional},
                                                                    {"zh", ChineseSimplified}};

// Holds no values of its own: each getter asks LocalSaving again, so a volume changed by SetBgm
// shows in the next read without any notification.
class StoredSettings final : public DeviceSettings {
    float MusicVolume() const override { return LocalSaving::GetOption().bgm; }
    float EffectsVolume() const override { return LocalSaving::GetOption().sfx; }
    SystemLanguage Language() const override { return LocalSaving::GetOption().lan; }
    bool LowPerformance() const override { return LocalSaving::GetOption().low; }
};

}  // namespace

const DeviceSettings& UserOption::AsDeviceSettings() {
    // Built on the first call and shared by later ones, so callers may keep the reference.
    static const StoredSettings settings;
    return settings;
}

std::span<const SystemLanguage> UserOption::Translated_Language() {
    return kTranslated;
}

SystemLanguage UserOption::GetSystemLanguage() {
    // The added underscore lets a bare language code match as well: "en" becomes "en_" and "en_US"
    // becomes "en_US_", and both begin with "en_".
    const std::string locale = Device::locale() + "_";
    for (const auto& [code, language] : kLocales) {
        // The underscore after the code keeps it from matching a longer one: "fil_PH_" does not
        // begin with "fi_", so it is not taken for Finnish. The order of kLocales matters too:
        // "zh_TW_" must meet its own entry before plain "zh", while "zh_CN_" passes both regional
        // entries and ends at ChineseSimplified.
        if (locale.starts_with(std::string(code) + "_")) {
            return language;
        }
    }
    return Unknown;
}

SystemLanguage UserOption::GetLanguage() {
    // Where the language was kept before it moved into this record.
    if (Preferences::HasKey("Lan")) {
        // A stored choice wins over the device's language.
        return SystemLanguage{Preferences::GetInt("Lan")};
    }
    const SystemLanguage device = GetSystemLanguage();
    return Contains(kTranslated, device) ? device : English;
}

std::string UserOption::GetCountryResource(SystemLanguage systemLanguage) {
    const int number = ToInt(systemLanguage);
    // The table has 56 entries, so 55 still gives a flag and 56 or a negative number gives
    // DefaultFlag. Unknown is ruled out by name, whatever its number is.
    const bool known = number >= 0 && number < std::ssize(kFlags) && systemLanguage != Unknown;
    return std::string(known ? kFlags[number] : "DefaultFlag");
}

// Fields not set here keep their initial values in a new record: monsters' health bars are
// visible, low-performance mode is off, and with map empty GetAuto answers false for every map
// type.
void UserOption::Init() {
    bgm = 1;
    sfx = 1;
    dmgTxt = true;
    lan = GetLanguage();
    vibe = true;
    chat = true;
}

// The value is stored as given, so the caller has to keep it within the range.
void UserOption::SetBgm(float value) {
    bgm = value;
    Save();
}

void UserOption::SetSfx(float value) {
    sfx = value;
    Save();
}

void UserOption::SetLan(SystemLanguage language) {
    lan = language;
    Save();
}

// The argument must be a field of this object: the toggle happens in place through the reference,
// and Save then writes this record.
bool UserOption::Flip(bool& setting) {
    setting = !setting;
    Save();
    return setting;
}

void UserOption::ChangeDmgTxt() {
    Flip(dmgTxt);
}

void UserOption::ChangeMonHpTxt() {
    Flip(hideMonHp);
}

void UserOption::ChangeVibe() {
    Flip(vibe);
}

bool UserOption::ChangeLow() {
    return Flip(low);
}

bool UserOption::ChangeChat() {
    return Flip(chat);
}

// Sets a given state where ChangeChat toggles, so repeating the call with the same value changes
// nothing.
void UserOption::OpenChat(bool open) {
    chat = open;
    Save();
}

void UserOption::SetAuto(MapType t, bool on) {
    // The first choice for a map type creates its entry and later ones overwrite it. Switching off
    // keeps the entry with false.
    FindOrAddEntry(map, &Map::t, t).replay = on;
    Save();
}

bool UserOption::GetAuto(MapType t) const {
    // A map type without an entry reads as off, and reading does not create one.
    const Map* choice = FindEntry(map, &Map::t, t);
    return choice && choice->replay;
}

void UserOption::Describe(Fields& f) {
    f("bgm", bgm);
    f("sfx", sfx);
    f("dmgTxt", dmgTxt);
    f("hideMonHp", hideMonHp);
    f("lan", lan);
    f("vibe", vibe);
    f("low", low);
    f("chat", chat);
    f("map", map);
}

void UserOption::Map::Describe(Fields& f) {
    f("t", t);
    // The stored key is a C++ keyword, so the field cannot share its name. Changing the key would
    // lose touch with records already saved under it.
    f("auto", replay);
}

}  // namespace game
