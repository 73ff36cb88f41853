/*
 * Checks how chart and language texts are parsed, looked up and refused. Tests hand a text to
 * ChartManager::UseText and then read it through static lookups, so the text has to be set before
 * the lookup that depends on it. Language lookups draw on two charts together and on the language
 * set in Global. The last test reads the shipped language tables instead and lays out their texts.
 */
#include <gmock/gmock.h>

#include "engine/text/text_layout.h"
#include "game/foundation/chart.h"
#include "game/foundation/csv_reader.h"
#include "game/foundation/global.h"
#include "game/foundation/lan.h"

namespace game {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

constexpr Chart kChart = Chart::Chart_Hero;

TEST(Charts, ReadsTheDialectAndKeepsFileOrder) {
    // The rows end in four different ways: CR LF, LF CR, a lone CR and a lone LF.
    ChartManager::UseText(kChart,
                          "ID,A,B\r\n"
                          " +9 ,\"a,b\",\"\"\"x\"\"\"\n\r"
                          "2,a\\b<br>c\r"
                          "5,\"say \"\"hi\"\" now\",\n"
                          "\n"
                          "7,ignored,");
    std::vector<int> ids;
    for (const ChartRow& row : ChartManager::GetChart(kChart)) {
        ids.push_back(row.id());
    }
    // The blank line ends the table, so row 7 is not read. The first id, written as " +9 ", loses
    // its spaces and sign.
    EXPECT_THAT(ids, ElementsAre(9, 2, 5));
    EXPECT_EQ(ChartManager::GetData(kChart, 9, "A"), "a,b");
    EXPECT_EQ(ChartManager::GetData(kChart, 9, "B"), "x");
    // The backslash is dropped and <br> becomes a line break.
    EXPECT_EQ(ChartManager::GetData(kChart, 2, "A"), "ab\nc");
    // Doubled quotes inside a quoted cell stay doubled, while those wrapped around the x of row 9
    // vanish.
    EXPECT_EQ(ChartManager::GetData(kChart, 5, "A"), "say \"\"hi\"\" now");
    // Row 2 stops before column B, so the key does not exist there; row 5 has the cell, but it is
    // empty.
    EXPECT_FALSE(ChartManager::IsKeyExist(kChart, 2, "B"));
    EXPECT_FALSE(ChartManager::IsValue(kChart, 5, "B"));
    EXPECT_EQ(ChartManager::GetChartMaxParserID(kChart), 9);
}

TEST(Charts, ATextThatIsNoNumberReadsAsZeroExceptInLists) {
    ChartManager::UseText(kChart, "ID,List,Blank,Real,Comma,Empty\n1,5/7/9, 12 ,3.5,\"3,5\",");
    const ChartRow& row = ChartManager::GetRow(kChart, 1);
    // "5/7/9" as a whole is no integer and gives 0; with index 1 it is split at the slashes and
    // gives 7.
    EXPECT_EQ(row.Int("List"), 0);
    EXPECT_EQ(row.Int("List", 1), 7);
    EXPECT_EQ(row.Int("Blank"), 12);
    // 3.5 is not cut to 3: a text that is not an integer gives 0.
    EXPECT_EQ(row.Int("Real"), 0);
    EXPECT_EQ(row.Float("Real"), 3.5f);
    EXPECT_EQ(row.Float("Comma"), 0);
    // An empty cell gives an empty element even at index 2, whereas index 3 of the three-part list
    // below throws.
    EXPECT_EQ(row.Element("Empty", 2), "");
    EXPECT_EQ(ChartManager::GetMaxIdx(kChart, 1, "List"), 3);
    EXPECT_THROW(row.Int("List", 3), Error);
    EXPECT_THAT([&] { row.IntList("Real"); },
                ThrowsMessage<Error>(
                    AllOf(HasSubstr("Chart_Hero.csv"), HasSubstr("row 1"), HasSubstr("column Real"))));
    EXPECT_THROW(row.Text("Missing"), Error);
    EXPECT_THROW(ChartManager::GetData(kChart, 2, "List"), Error);
}

TEST(Charts, ABrokenTableFailsEveryTimeAndSaysWhere) {
    const std::pair<const char*, const char*> cases[]{
        {"ID,A\n1,x\nabc,y", "line 3, column 1"},
        {"ID,A\n4,x,y", "row 4, column 3"},
        {"ID,A\n4,x\n4,y", "row 4, column 1"},
        {"ID,A,A\n1,x,y", "two columns are named 'A'"},
    };
    for (const auto& [csv, place] : cases) {
        ChartManager::UseText(kChart, csv);
        // The second attempt shows that a failed read leaves no half-built table behind for the
        // next caller.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_THAT([] { ChartManager::GetChart(kChart); },
                        ThrowsMessage<Error>(AllOf(HasSubstr("Chart_Hero.csv"), HasSubstr(place))));
        }
    }
    // A chart value without a name is reported by its number.
    EXPECT_THAT([] { ChartManager::GetChart(Chart{777}); }, ThrowsMessage<Error>(HasSubstr("777.csv")));
}

TEST(Charts, SheetsAliasesAndSubstitutes) {
    ChartManager::UseText(Chart::Chart_AbilityID, "1, -2\n3,4");
    EXPECT_EQ(ChartManager::GetSheet(Chart::Chart_AbilityID), (ChartSheet{{1, -2}, {3, 4}}));
    // The final line break is enough to make the sheet invalid.
    ChartManager::UseText(Chart::Chart_AbilityID, "1,2\n");
    EXPECT_THROW(ChartManager::GetSheet(Chart::Chart_AbilityID), Error);

    // Comparing addresses shows that both names lead to one chart object, not to two equal ones.
    EXPECT_EQ(&ChartManager::GetChart(Chart::Normal_2), &ChartManager::GetChart(Chart::Normal_3));
    ChartManager::Add_AB(Chart::Normal_1, Chart::Normal_2);
    // The substitution outlasts the clearing: Normal_1 still leads to Normal_2 afterwards.
    ChartManager::ClearChart();
    EXPECT_EQ(ChartManager::GetChart(Chart::Normal_1).name(), "Normal_2");
}

TEST(Languages, EachLookupUsesTheLanguageOfTheMoment) {
    ChartManager::UseText(Chart::Chart_Language,
                          "Key,English,German,French\nHello,Hi<br>{0},Hallo {0},\n,skipped\nShort,Brief");
    // The languages stand in another order here and the key column has another name, so a text is
    // found by its language's heading, not by position.
    ChartManager::UseText(Chart::Chart_Language2, "Id,German,English\nBye,Tschau,Bye now");
    Global::SetLanguage(SystemLanguage::English);
    EXPECT_EQ(Lan::Format("Hello", 3), "Hi\n3");
    EXPECT_EQ(Lan::Get("Bye"), "Bye now");
    Global::SetLanguage(SystemLanguage::German);
    EXPECT_EQ(Lan::Format("Hello", 3), "Hallo 3");
    // French has an empty cell, and the fallback is English although German is the current
    // language.
    EXPECT_EQ(Lan::Get("Hello", SystemLanguage::French), "Hi\n{0}") << "untranslated";
    EXPECT_EQ(Lan::Get("Unknown"), "Unknown");
    // This row ends before the German column. A missing cell throws, unlike the empty one above.
    EXPECT_THROW(Lan::Get("Short"), Error);
}

TEST(Languages, AKeyMayAppearOnlyOnce) {
    ChartManager::UseText(Chart::Chart_Language, "Key,English\nTwice,a");
    ChartManager::UseText(Chart::Chart_Language2, "Key,English\nTwice,b");
    EXPECT_THROW(Lan::Get("Twice"), Error);
    // A key found in both tables spoils lookups of other keys too; without the clash, an unknown
    // key would come back as itself.
    EXPECT_THROW(Lan::Get("Other"), Error);
}

// A letter that no font has shows as an empty box, so every text of the shipped tables must find its glyphs.
TEST(Languages, EveryShippedTextHasItsGlyphs) {
    const LanguageTable table = CSVReader::ReadLanguage({"Chart_Language", "Chart_Language2"});
    int texts = 0;
    for (const auto& [key, languages] : table) {
        for (const auto& [language, text] : languages) {
            ++texts;
            EXPECT_FALSE(TextLayout(text, {.size = 30, .literal = true}).lacksGlyphs())
                << key << " in " << language << ": " << text;
        }
    }
    // Guards against a table that was read as empty or cut short, for which the loop above would
    // pass without checking much.
    EXPECT_GT(texts, 10'000);
}

}  // namespace
}  // namespace game
