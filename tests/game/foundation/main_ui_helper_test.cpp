/*
 * Pins down the helpers for chance, dates, texts and layouts with fixed inputs and exact results.
 * Random results are checked either by counting successes over many trials with a tolerance or by
 * replaying a seed. The generator and the language are global state, so a test that depends on one
 * sets it first.
 */
#include "game/foundation/main_ui_helper.h"
#include "game/display/ui_texts.h"

#include <gmock/gmock.h>

#include "game/foundation/constant.h"
#include "game/foundation/global.h"

namespace game {
namespace {

using Helper = MainUiHelper;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Runs the trial the given number of times and counts how often it came out true.
template <class Trial>
int Successes(int trials, Trial trial) {
    int count = 0;
    for (int i = 0; i < trials; ++i) {
        count += trial() ? 1 : 0;
    }
    return count;
}

TEST(Chance, HappensAsOftenAsItSays) {
    // A fixed seed keeps the tolerance checks below from failing now and then.
    Random::Shared() = Random(1);
    // Joined with "or", so one hit from any of the three calls would spoil the count.
    EXPECT_EQ(
        Successes(1000, [] { return Helper::Is_Lotto(0) || Helper::Is_Lotto(-5) || Helper::Is_Lotto(0.0f); }),
        0);
    EXPECT_EQ(Successes(1000, [] { return Helper::Is_Lotto(100) && Helper::Is_Lotto(100.0f); }), 1000);
    // The chance is in percent: 0.5% of 100,000 is 500. The standard deviation is about 22, so 80
    // leaves ample room.
    EXPECT_NEAR(Successes(100'000, [] { return Helper::Is_Lotto(0.5f); }), 500, 80);
    // Weight 3 out of a total of 4 is 75%, or 7,500 of 10,000.
    EXPECT_NEAR(Successes(10'000,
                          [] {
                              return Helper::Pick_Among_Possibility(std::vector{3, 0, 1}) == 0;
                          }),
                7500, 200);
    // With nothing to choose from the answer is index 0, even for an empty list, so a caller must
    // check for emptiness before using it as an index.
    EXPECT_EQ(Helper::Pick_Among_Possibility(std::vector{0, 0}), 0);
    EXPECT_EQ(Helper::Pick_Among_Possibility(std::vector<float>{}), 0);
}

TEST(Chance, ADrawEqualToTheTotalNeverPicksAnImpossibleOutcome) {
    // With a weight this small, every other draw rounds up to the total.
    const std::vector weights{0.0f, std::numeric_limits<float>::denorm_min(), 0.0f};
    // Index 1 holds the whole weight. Neither a draw of zero nor one equal to the total may land
    // on its weightless neighbours.
    EXPECT_EQ(Successes(200, [&] { return Helper::Pick_Among_Possibility(weights) == 1; }), 200);
}

TEST(Chance, ASeedDecidesThePicksOnlyWhileItIsSet) {
    const auto draw = [] {
        std::vector<int> picks;
        std::generate_n(std::back_inserter(picks), 30, [] {
            return Helper::Pick_Among_Possibility(std::vector{1.0f, 2.0f, 3.0f});
        });
        return picks;
    };
    const auto seeded = [&] {
        // Takes effect for the scope of this object, so the draw has to happen while it is alive;
        // afterwards the shared generator is current again.
        const Helper::SeededRandom seed(7);
        return draw();
    };
    EXPECT_EQ(seeded(), seeded());
    EXPECT_EQ(&Helper::CurrentRandom(), &Random::Shared());
    Random first(3);
    Random second(3);
    // A generator passed in decides the picks by itself.
    EXPECT_EQ(Helper::PickRand(20, 5, first), Helper::PickRand(20, 5, second));
}

TEST(Chance, ShufflesKeepEveryElement) {
    std::vector list{4, 4, 7};
    EXPECT_THAT(Helper::Shuffle(list), UnorderedElementsAre(4, 4, 7));
    // Shuffle takes the elements out of the list it is given, so callers must use the result.
    EXPECT_TRUE(list.empty());
    // Five are wanted of three numbers: the result is each number once, not repeats.
    EXPECT_THAT(Helper::PickRand(3, 5), UnorderedElementsAre(0, 1, 2));
    EXPECT_TRUE(Helper::PickRand(0, 2).empty());
    // An empty text means no id and gives -1, while a malformed one throws.
    EXPECT_EQ(Helper::GetRandID(""), -1);
    EXPECT_THROW(Helper::GetRandID("3/1.5"), Error);
}

TEST(Dates, SurviveTheirStoredForm) {
    for (const char* text :
         {"07/04/2025 18:05:09", "02/29/2024 00:00:00", "01/01/0001 00:00:00", "12/31/9999 23:59:59"}) {
        EXPECT_EQ(Helper::DateTimeToString(Helper::StringToDateTime(text)), text);
    }
    // Wrong order, a day or hour that does not exist and missing zeros all give MinValue instead
    // of an exception.
    for (const char* text :
         {"", "2025-07-04 18:05:09", "02/30/2025 00:00:00", "07/04/2025 24:00:00", "7/4/2025 18:05:09"}) {
        EXPECT_EQ(Helper::StringToDateTime(text), DateTime::MinValue()) << text;
    }
    // 2024 years of 365 days are 738,760, plus 491 leap days.
    EXPECT_EQ((DateTime(2025, 1, 1) - DateTime::MinValue()).Days(), 739251);
}

TEST(Dates, KnowWhenDaysWeeksAndMonthsEnd) {
    const DateTime sunday(2025, 12, 28, 10);
    EXPECT_EQ(Helper::GetSundayNight(sunday), DateTime(2025, 12, 28, 23, 59, 59));
    // A Monday belongs to the week that ends on the following Sunday, here in the next year.
    EXPECT_EQ(Helper::GetSundayNight(sunday.AddDays(1)), DateTime(2026, 1, 4, 23, 59, 59));
    EXPECT_EQ(Helper::GetNextDay(sunday), DateTime(2025, 12, 29));
    EXPECT_EQ(Helper::GetEndOfMonthMidnight(sunday), DateTime(2026, 1, 1));
    EXPECT_TRUE(Helper::IsMidnightTime(DateTime(2025, 1, 1, 0, 10)).first);
    // Ten minutes past midnight still counts. One second later the answer is false, with the time
    // left gone negative.
    EXPECT_EQ(Helper::IsMidnightTime(DateTime(2025, 1, 1, 0, 10, 1)),
              std::pair(false, TimeSpan::FromSeconds(-1)));
}

TEST(Texts, OfTimesAndNumbers) {
    Global::SetLanguage(SystemLanguage::English);
    // The rows sit on the edges. Exactly 24 hours shows no day part, 25 hours as a time string
    // wraps to 01:00:00, and 999.6 is below the first unit but rounds up to 1,000. Numbers beyond
    // the largest unit stay in T.
    const std::pair<std::string, const char*> cases[]{
        {UiTexts::GetTimeString(3599), "59:59"},
        {UiTexts::GetTimeString(25 * 3600), "01:00:00"},
        {UiTexts::GetLeftDate(TimeSpan::FromHours(24)), "0h 0m 0s"},
        {UiTexts::GetLeftDate(TimeSpan::FromHours(25)), "1d 1h 0m"},
        {UiTexts::GetLeftDate2(TimeSpan::FromSeconds(3723)), "01 : 02 : 03"},
        {UiTexts::GetLeftDate3(TimeSpan::FromSeconds(65)), "01:05"},
        {UiTexts::GetLastLogin(TimeSpan::FromMinutes(150)), "2h ago"},
        {UiTexts::SimplifyNumber(999), "999"},
        {UiTexts::SimplifyNumber(2'000'000), "2.0M"},
        {UiTexts::SimplifyNumber(std::int64_t{5'000'000'000'000'000}), "5000.0T"},
        {UiTexts::SimplifyNumber(1234.5f), "1.23K"},
        {UiTexts::SimplifyNumber(999.6f), "1,000"},
        {UiTexts::ConvertDigitToColor("by 15% for 2"),
         "by <color=#FF7F50>15</color>% for <color=#FF7F50>2</color>"},
        {UiTexts::ConvertDigitToColor2("<3> gives 15 of 20"),
         "<sprite name=\"3\"> gives <color=#FF7F50>15</color> of 20"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
}

TEST(Layouts, AreCentred) {
    EXPECT_THAT(Constant::horizontalPos(2), ElementsAre(Vec2{-0.5f, 0}, Vec2{0.5f, 0}));
    // The number of spots must match the number of drops, zero included.
    for (int count = 0; count <= 10; ++count) {
        EXPECT_EQ(std::ssize(Constant::dropPos(count)), count);
    }
    EXPECT_EQ(Constant::dropPos(7)[4], (Vec2{-1, -0.5f}));
    EXPECT_EQ(Constant::_5x5.front(), (Vec2{-2, 2}));
    // 1080 * 1280 / 2340 is 590.77, and the fraction is cut off. A screen that is already below
    // the limit, as in the next line, keeps its size.
    EXPECT_EQ(Global::FitResolution(1080, 2340, 1280), (IntPair{590, 1280}));
    EXPECT_EQ(Global::FitResolution(720, 1280, 1920), (IntPair{720, 1280}));
}

}  // namespace
}  // namespace game
