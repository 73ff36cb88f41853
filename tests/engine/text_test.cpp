#include <gtest/gtest.h>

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
                             "防禦塔", "मीनार की रक्षा।", "★ × → ∞"}) {
        EXPECT_FALSE(TextLayout(text, kStyle).lacksGlyphs()) << text;
    }
    EXPECT_TRUE(TextLayout("\U000F0000", kStyle).lacksGlyphs());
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

TEST(TextLayout, LeavesNoWordAloneOnTheLastLineOfAParagraph) {
    struct Case {
        std::string_view text;
        std::string_view room;
        std::string_view widest;
    };
    const Case cases[] = {
        {"Clear this stage to sweep it", "Clear this stage to sweep", "Clear this stage to"},
        {"one two three four five", "one two three four", "one two three"},
        {"Clear this stage to sweep it", "Clear this stage to sweep it", "Clear this stage to sweep it"},
        // A line ended by the text itself is left as it is.
        {"Stage cleared\nSweep", "Stage cleared", "Stage cleared"},
        // Nor is a word moved down where the two do not fit together, or where it would leave no word behind.
        {"tiny enormousword", "enormousword", "enormousword"},
        {"go fight them", "go fight", "go fight"},
    };
    for (const Case& c : cases) {
        const TextLayout layout(c.text, kStyle, WidthOf(c.room));
        EXPECT_FLOAT_EQ(layout.size().x, WidthOf(c.widest)) << c.text;
        EXPECT_FALSE(layout.cutsWords()) << c.text;
    }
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

TEST(TextLayout, SurvivesBrokenUtf8) {
    EXPECT_GT(TextLayout("a\xE3\x81 \xFF\x80 b\xF0", kStyle, 30).size().x, 0);
}

}  // namespace
}  // namespace engine
