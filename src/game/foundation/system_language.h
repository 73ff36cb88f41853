#pragma once

#include "game/foundation/prelude.h"

namespace game {

// The numbers are stored in the options and the record; the names are the columns of the language tables.
// Those after Unknown are countries that a player may choose as a flag.
ENGINE_ENUM(SystemLanguage, Afrikaans = 0, Arabic = 1, Basque = 2, Belarusian = 3, Bulgarian = 4, Catalan = 5,
            Chinese = 6, Czech = 7, Danish = 8, Dutch = 9, English = 10, Estonian = 11, Faroese = 12,
            Finnish = 13, French = 14, German = 15, Greek = 16, Hebrew = 17, Hungarian = 18, Icelandic = 19,
            Indonesian = 20, Italian = 21, Japanese = 22, Korean = 23, Latvian = 24, Lithuanian = 25,
            Norwegian = 26, Polish = 27, Portuguese = 28, Romanian = 29, Russian = 30, SerboCroatian = 31,
            Slovak = 32, Slovenian = 33, Spanish = 34, Swedish = 35, Thai = 36, Turkish = 37, Ukrainian = 38,
            Vietnamese = 39, ChineseSimplified = 40, ChineseTraditional = 41, Hindi = 42, Unknown = 43,
            England = 44, Swahili = 45, Urdu = 46, Bengali = 47, Taiwanese = 48, Irish = 49, Malay = 50,
            Filipino = 51, Persian = 52, Port = 53, CanadianEnglish = 54, AustralianEnglish = 55);

}  // namespace game
