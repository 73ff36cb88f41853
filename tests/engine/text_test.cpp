#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <fstream>
#include <span>

#include "engine/core/c_pointer.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/text/fonts.h"
#include "engine/text/format.h"
#include "engine/text/markup.h"
#include "engine/text/text_layout.h"
#include "engine/text/utf8.h"

namespace engine {
namespace {

constexpr TextStyle kStyle{.size = 40, .align = TextAlign::Left};

float WidthOf(std::string_view text) {
    return TextLayout(text, kStyle).size().x;
}

TEST(Format, WritesNumbersTheSameEverywhere) {
    const std::pair<std::string, std::string_view> cases[] = {
        {Format("{0} {1} {2}", 0.1f, 150.0f, -7), "0.1 150 -7"},
        {Format("{0:F0} {1:F0} {2:F2}", 2.5f, -0.4f, 2.675f), "3 0 2.68"},
        {Format("{0:F1} {1:F3}", 99.96f, 5), "100.0 5.000"},
        {Format("{0:N0} {1:N0} {2:N0}", 999, -1234567, 999.5), "999 -1,234,567 1,000"},
        {Format("{0:N0}", std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,775,807"},
        {Format("{0:D2}:{1:D2}:{2:D2}", 0, -5, 123), "00:-05:123"},
        {Format("{0:0.##} {1:0.##} {2:0.##}", 1.5f, 2.0f, 0.126f), "1.5 2 0.13"},
        {Format("{1}{{{0:F1}}}{1}", "a", std::string("b"), 3), "b{a}b"},
    };
    for (const auto& [written, expected] : cases) {
        EXPECT_EQ(written, expected);
    }
}

TEST(Format, RefusesMalformedPatterns) {
    for (const char* pattern : {"{1}", "{0", "0}", "{}", "{x}", "{0:Q}", "{0:F}"}) {
        EXPECT_THROW(Format(pattern, 1), std::exception) << pattern;
    }
}

TEST(Markup, NestsColoursAndLeavesOtherTagsAlone) {
    const MarkedText marked =
        MarkedText::Parse("a<color=#FF0000>b<b><color=blue>c</color></b>d</color></color>e");
    ASSERT_EQ(marked.text, "abcde");
    ASSERT_EQ(marked.spans.size(), 5u);
    EXPECT_EQ(marked.spans[2].color, Color::Hex(0x0000FF));
    EXPECT_TRUE(marked.spans[2].bold);
    EXPECT_EQ(marked.spans[3].color, Color::Hex(0xFF0000));
    EXPECT_FALSE(marked.spans[3].bold);
    EXPECT_EQ(marked.spans[4].color, std::nullopt);

    EXPECT_EQ(StripMarkup("1 < 2 <b>x</b><br><i><color=nope><"), "1 < 2 x\n<i><color=nope><");
}

TEST(Markup, WhatPlayersWriteStaysAsWritten) {
    const std::string_view name = "<sprite name=\"Nothing\"><color=red>";
    EXPECT_THROW(TextLayout(name, kStyle), std::exception);
    const TextLayout literal(name, {.size = 40, .literal = true});
    EXPECT_NEAR(WidthOf(EscapeMarkup(name)), literal.size().x, 4);
    EXPECT_EQ(StripMarkup(EscapeMarkup(name)), name);
}

TEST(TextLayout, HasGlyphsForEveryLanguage) {
    for (const char* text : {"Zażółć Größe façon ¿año?", "Защита башни", "타워 방어", "タワーを守れ",
                             "防禦塔", "मीनार की रक्षा।", "★ × → ∞ ❤ ⌚︎ #1"}) {
        EXPECT_FALSE(TextLayout(text, kStyle).lacksGlyphs()) << text;
    }
    // Which keeps the start quick.
    EXPECT_FALSE(fonts::ColourFontLoaded());
    EXPECT_TRUE(TextLayout("\U000F0000", kStyle).lacksGlyphs());
}

// The text's runs of one font, each with whether that font is in colour and the glyphs it is shaped into.
struct FontRun {
    std::string text;
    bool colour = false;
    std::size_t glyphs = 0;

    bool operator==(const FontRun&) const = default;
    friend void PrintTo(const FontRun& run, std::ostream* out) {
        *out << '"' << run.text << '"' << (run.colour ? " in colour, " : ", ") << run.glyphs << " glyphs";
    }
};

std::vector<FontRun> RunsOf(std::string_view text) {
    std::vector<FontRun> runs;
    int font = -1;
    std::size_t begin = 0;
    const auto end = [&](std::size_t offset) {
        if (offset > begin) {
            runs.push_back({std::string(text.substr(begin, offset - begin)), fonts::IsColour(font),
                            fonts::Shape(font, text, begin, offset).size()});
        }
        begin = offset;
    };
    for (std::size_t next = 0; next < text.size();) {
        const std::size_t offset = next;
        const int needed = fonts::ForCharacter(text, next, font);
        if (needed != font) {
            end(offset);
        }
        font = needed;
    }
    end(text.size());
    return runs;
}

// Emoji as players type them, each shaped in the colour font as one picture: with a skin tone, a flag, the
// emoji selector, keycaps, families joined by the zero width joiner, a flag of tags. What only looks like an
// emoji, or asks for the text form, stays with the letters' fonts.
TEST(TextLayout, ShapesEmojiInTheColourFontAsTheyWereTyped) {
    struct Case {
        std::string_view text;
        std::vector<FontRun> runs;
    };
    const Case cases[] = {
        {"ok 👍🏽 🇯🇵 ❤️",
         {{"ok ", false, 3},
          {"👍🏽", true, 1},
          {" ", false, 1},
          {"🇯🇵", true, 1},
          {" ", false, 1},
          {"❤️", true, 1}}},
        {"1️⃣#⃣ 1#", {{"1️⃣#⃣", true, 2}, {" 1#", false, 3}}},
        {"👩‍👩‍👧🏳️‍🌈🏴󠁧󠁢󠁳󠁣󠁴󠁿",
         {{"👩‍👩‍👧🏳️‍🌈🏴󠁧󠁢󠁳󠁣󠁴󠁿", true, 3}}},
        // Shown as emoji by default, though the symbols' font has a plain star.
        {"a😀⭐b", {{"a", false, 1}, {"😀⭐", true, 2}, {"b", false, 1}}},
        {"❤ ⌚︎ 防",
         {{"❤", false, 1}, {" ", false, 1}, {"⌚︎", false, 2}, {" ", false, 1}, {"防", false, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunsOf(c.text), c.runs) << c.text;
    }
    EXPECT_FALSE(TextLayout("ok 👍🏽 🇯🇵 ❤️ 1️⃣", kStyle).lacksGlyphs());
}

TEST(TextLayout, BreaksWhereTheLanguageAllows) {
    struct Case {
        std::string_view text;
        std::string_view room;
        int lines;
        bool cutsWords;
    };
    const Case cases[] = {
        {"one two one two", "one two", 2, false},
        {"one two", "one two", 1, false},
        {"a\n\nb\n", "wide enough", 4, false},
        {"mmmmm", "mm", 3, true},
        {"防禦防禦防", "防禦", 3, false},
        {"타워 방어전", "타워 방어", 2, false},
        {"mm", "", 2, true},
        {"", "", 1, false},
    };
    for (const Case& c : cases) {
        const TextLayout layout(c.text, kStyle, WidthOf(c.room));
        EXPECT_EQ(layout.lineCount(), c.lines) << c.text;
        EXPECT_EQ(layout.cutsWords(), c.cutsWords) << c.text;
    }
}

// A text laid out in the room of one text, whose widest line comes out as wide as another, with no word cut.
struct Widest {
    std::string_view text;
    std::string_view room;
    std::string_view widest;
};

void ExpectWidest(std::span<const Widest> cases) {
    for (const Widest& c : cases) {
        const TextLayout layout(c.text, kStyle, WidthOf(c.room));
        EXPECT_FLOAT_EQ(layout.size().x, WidthOf(c.widest)) << c.text;
        EXPECT_FALSE(layout.cutsWords()) << c.text;
    }
}

TEST(TextLayout, StartsNoJapaneseLineWithWhatEndsASound) {
    // A line that starts with what ends a sound or a sentence takes the character before it down.
    const Widest cases[] = {
        {"カタルーニャ", "カタルーニ", "カタルー"},
        {"ちょっと待って", "ちょっと待", "ちょっと"},
        {"ケーキとコーヒー", "ケーキとコ", "ケーキと"},
        {"戦闘に勝った。", "戦闘に勝った", "戦闘に勝っ"},
        {"「勝利」だ", "「勝利", "利」だ"},
        // Elsewhere the breaks are where they were.
        {"防禦防禦防", "防禦", "防禦"},
        {"英雄，防禦", "英雄", "雄，"},
        {"타워 방어전", "타워 방어", "방어전"},
        {"Catalonia is far", "Catalonia is", "Catalonia"},
    };
    ExpectWidest(cases);
}

TEST(TextLayout, LeavesNoWordAloneOnTheLastLineOfAParagraph) {
    const Widest cases[] = {
        {"Clear this stage to sweep it", "Clear this stage to sweep", "Clear this stage to"},
        {"one two three four five", "one two three four", "one two three"},
        {"Clear this stage to sweep it", "Clear this stage to sweep it", "Clear this stage to sweep it"},
        // A line ended by the text itself is left as it is.
        {"Stage cleared\nSweep", "Stage cleared", "Stage cleared"},
        // Nor is a word moved down where the two do not fit together, or where it would leave no word behind.
        {"tiny enormousword", "enormousword", "enormousword"},
        {"go fight them", "go fight", "go fight"},
    };
    ExpectWidest(cases);
}

TEST(TextLayout, ShrinksRatherThanCutsAWord) {
    const Vec2 box{WidthOf("Verteidigung") * 0.8f, 500};
    const TextLayout layout = TextLayout::Fit("Verteidigung", kStyle, box, true, 10);
    EXPECT_EQ(layout.lineCount(), 1);
    EXPECT_LE(layout.size().x, box.x);
    EXPECT_GT(layout.fontSize(), 28);
    EXPECT_EQ(TextLayout::Fit("Verteidigung", kStyle, box, false, 36).fontSize(), 36);
}

TEST(TextLayout, FindsEachCaretAgainFromItsPlace) {
    const std::string_view text = "fit Жук 방어\nend";
    const TextLayout layout(text, {.size = 40, .literal = true});
    const Rect box{{10, 20}, {600, 300}};
    for (std::size_t offset = 0; offset < text.size(); offset = utf8::Next(text, offset)) {
        const Vec2 place = layout.CaretRect(offset, box, TextAnchor::Top).Centre();
        EXPECT_EQ(layout.OffsetAt(place, box, TextAnchor::Top), offset);
    }
    EXPECT_EQ(layout.OffsetAt({900, -900}, box, TextAnchor::Top), text.size());
}

// A machine without the colour font: emoji take the other fonts' forms, or their boxes, and the game goes on.
TEST(TextLayout, DrawsEmojiPlainWithoutTheColourFont) {
    if (fonts::ColourFontLoaded()) {
        GTEST_SKIP() << "the colour font was loaded before, in this process";
    }
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "no_colour_fonts.conf";
    std::ofstream(file) << R"(<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd"><fontconfig>
        <include>/etc/fonts/fonts.conf</include>
        <selectfont><rejectfont><pattern><patelt name="color"><bool>true</bool></patelt></pattern></rejectfont>
        </selectfont></fontconfig>)";
    FcConfig* config = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(file.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config));
    ASSERT_TRUE(FcConfigSetCurrent(config));
    FcConfigDestroy(config);

    EXPECT_EQ(RunsOf("ok 👍"), (std::vector<FontRun>{{"ok ", false, 3}, {"👍", false, 1}}));
    EXPECT_FALSE(TextLayout("ok 👍", kStyle).lacksGlyphs());
    EXPECT_TRUE(TextLayout("🇯🇵", kStyle).lacksGlyphs());
}

// Draws with the software renderer, as the device does, and reads the pixels back.
class TextPicture : public testing::Test {
protected:
    static constexpr Vec2 kSize{720, 160};

    TextPicture() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        Screen::SetSize(static_cast<int>(kSize.x), static_cast<int>(kSize.y));
        window_.emplace("", static_cast<int>(kSize.x), static_cast<int>(kSize.y), true);
        graphics_.emplace(window_->handle(), atlas_);
    }

    ~TextPicture() override {
        graphics_.reset();
        window_.reset();
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }

    struct Colourful {
        int pixels = 0;
        // Of the rows with colourful pixels.
        int top = std::numeric_limits<int>::max();
        int bottom = -1;
    };

    // The text on grey, in blue with a black outline: each pixel of its letters has as much red as green.
    // Where it has not, the pixel shows something of another colour.
    Colourful Draw(std::string_view text, float size, bool asOne) {
        const TextLayout layout(text, {.size = size, .align = TextAlign::Left, .literal = true});
        DrawList list(atlas_);
        list.Begin(Screen::size());
        const TextPaint paint{.color = {0, 0, 1, 1},
                              .outlineColor = Color::Black(),
                              .outline = 0.13f,
                              .anchor = TextAnchor::Top};
        const Rect box{{10, 10}, kSize - Vec2{10, 10}};
        if (asOne) {
            layout.DrawAsOne(list, box, paint);
        } else {
            layout.Draw(list, box, paint);
        }
        const std::filesystem::path png =
            std::filesystem::path(testing::TempDir()) /
            (testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".png"));
        graphics_->SavePng(list, {0.5f, 0.5f, 0.5f, 1}, png);
        const CPointer<SDL_Surface, SDL_FreeSurface> loaded(IMG_Load(png.c_str()));
        EXPECT_NE(loaded, nullptr) << SDL_GetError();
        const CPointer<SDL_Surface, SDL_FreeSurface> picture(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0));
        Colourful found;
        for (int y = 0; y < picture->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(picture->pixels) +
                              static_cast<std::ptrdiff_t>(y) * picture->pitch;
            for (const std::uint8_t* pixel = row; pixel < row + std::ptrdiff_t{3} * picture->w; pixel += 3) {
                if (std::abs(pixel[0] - pixel[1]) > 40) {
                    ++found.pixels;
                    found.top = std::min(found.top, y);
                    found.bottom = std::max(found.bottom, y);
                }
            }
        }
        return found;
    }

private:
    Atlas atlas_;
    std::optional<Window> window_;
    std::optional<Graphics> graphics_;
};

// Emoji keep their colours, neither tinted by the text's colour nor outlined, drawn glyph by glyph or as one
// picture, and stand in the line's height at any size, though the font has them in one size only.
TEST_F(TextPicture, EmojiKeepTheirColoursAtTheLinesHeight) {
    EXPECT_EQ(Draw("ok OK", 40, false).pixels, 0);
    for (const bool asOne : {false, true}) {
        for (const float size : {16.0f, 40.0f, 100.0f}) {
            const Colourful drawn = Draw("ok 👍🏽 🇯🇵 ❤️", size, asOne);
            EXPECT_GT(drawn.pixels, size * size * 0.8f) << size;
            EXPECT_LE(drawn.bottom - drawn.top + 1, std::lround(size * 1.2f) + 1) << size;
            EXPECT_GE(drawn.bottom - drawn.top + 1, std::lround(size * 0.9f)) << size;
        }
    }
}

TEST(TextLayout, SurvivesBrokenUtf8) {
    EXPECT_GT(TextLayout("a\xE3\x81 \xFF\x80 b\xF0", kStyle, 30).size().x, 0);
}

}  // namespace
}  // namespace engine
