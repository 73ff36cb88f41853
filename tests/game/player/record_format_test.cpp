/*
 * Pins down the saved form of a player's record: what a new one holds, which JSON goes out and
 * comes back, which text is refused and how an old save is repaired. The key and refusal tests
 * call ServerData::FromJson and ToJson directly, while the old save goes through Load, which fills
 * in what it lacks. The fixture's record() is the player under test, and its wednesday is 12 March
 * 2025, 10:00.
 */
#include "engine/platform/device.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/foundation/lists.h"
#include "game/foundation/system_language.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using RecordFormat = RecordTest;

TEST_F(RecordFormat, ANewPlayerHasTheStartingKitAndNoBadges) {
    EXPECT_THAT(KeysOf(record().hero.l_h, &HeroData::Hero::t), ElementsAre(HeroHelper::First_Hero));
    EXPECT_EQ(record().hero.l_h[0].cd, 0);
    EXPECT_EQ(KeysOf(record().tower.l_t, &TowerData::Tower::t), TowerHelper::First_Towers());
    EXPECT_EQ(KeysOf(record().item.l_i, &ItemData::Item::t), ItemHelper::First_Items());
    // Item ids are handed out from 1 in the order the items are granted.
    EXPECT_THAT(KeysOf(record().item.l_i, &ItemData::Item::id), ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(record().cost.GetTicket(wednesday), 80);
    EXPECT_EQ(record().cost.GetSotang(wednesday), 3);
    EXPECT_EQ(record().join, "03/12/2025 10:00:00");
    EXPECT_TRUE(record().quest.IsLoginDue(wednesday));
    EXPECT_EQ(record().quest.GetTier(RankType::Rank_4Way), RankTier::Iridium);
    // Both sides are compared as JSON, so a difference in any saved badge shows up in the failure
    // text.
    EXPECT_EQ(BrandNew::ToJson(badges()), BrandNew::ToJson(BrandNew()));
}

TEST_F(RecordFormat, SavingAndLoadingChangesNothing) {
    // The amount is 2^53 + 1, the first whole number a double cannot hold. It would come back as
    // ...992 if the count passed through floating point on its way to or from the text.
    record().cost.AddReward(Reward::GetReward(RewardType::Gold, 9'007'199'254'740'993));
    record().cost.ResetDailyShop(wednesday, false, 100);
    record().pet.AddPet(PetData::Pet().Init(UnitType{901}, PetGrade::God));
    record().house.AddHouse(HouseType::_1, HouseGrade::Epic);
    record().relics.AddRelics(RelicsType::Red, RelicsGrade::Elite, 2).SetLv(4);
    record().quest.AchieveMission({{MissionType::_5, 2}}, wednesday);
    // 0.1f widened to a double would print as 0.10000000149, so the check for "r":0.1 below needs
    // the value written at float precision.
    record().quest.l_map.emplace_back(MapType{2}).r = 0.1f;
    // The text to compare is taken after one load, so whatever loading fills in is already there.
    // The second load, an hour later on the same day, must then change nothing.
    Reload(wednesday);
    const std::string saved = ServerData::ToJson(record());

    Reload(wednesday.AddHours(1));
    EXPECT_EQ(ServerData::ToJson(record()), saved);
    EXPECT_THAT(saved, HasSubstr(R"({"t":1,"c":9007199254740993})"));
    EXPECT_THAT(saved, HasSubstr(R"("r":0.1,)"));
}

// Players' saved records depend on these keys, so a renamed field must not change one.
TEST_F(RecordFormat, KeepsItsKeys) {
    // Each part is read as a record of its own and must appear unchanged in what is written back.
    // That fixes the order of the keys and the form of the values as well as the names.
    const std::string parts[] = {
        R"("tower":{"l_t":[{"t":601,"c":2,"lv":3}]})",
        R"("item":{"seq":1,"l_i":[{"id":1,"t":7021,"g":2,"lv":3,"stat":4,"rand":5,"l_ab":[{"t":5,"i":601,"r":6}]}],"l_lamp":[]})",
        R"("hero":{"l_h":[{"t":101,"lv":2,"cd":3,"p":4}],"l_s":[10101],"exp":5,"exp2":6,"l_ab3":[{"id":143}],"sg":{"l":7,"l_i":[{"i":1,"l":2}],"m":"m"}})",
        // The cost's part goes on in the next literal.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        R"("cost":{"l_reward":[{"t":1,"c":2}],"l_Shop":[{"t":3,"c":4}],"l_timer":[{"t":5,"l":"a","c":6}],"l_period":[{"t":7,"l":"b","c":8}],"l_Etc":[{"t":1,"c":9}],)"
        R"("dailyShop":{"MAX":3,"i":1,"l_p":[{"p_id":1,"id":2,"id2":3,"id3":4,"c":5,"e":6,"b":1}],"l":"c","r_c":2}})",
        R"("pet":{"l_p":[{"id":0,"t":901,"g":1,"l":2,"b":8,"a":[{"t":1,"l":[{"r":3}]}]}],"s":250,"seq":1})",
        R"("house":{"l_h":[{"id":0,"t":1,"g":2,"l":3,"b":8,"a":[{"t":1}]}],"l_s":[1,2],"seq":1,"l_q":[{"t":601,"k":9}]})",
        R"("relics":{"l_r":[{"id":0,"t":1,"r":2,"g":3,"l":4,"p":1,"l_ab":[{"t":5,"i":601,"l":4}]}],"seq":1})",
        R"("guild":{"l":"a","s":{"d":20000,"l_b":[1]},"d":{"l2":"b","l_r":[2],"l_r2":[3]}})"};
    for (const std::string& part : parts) {
        EXPECT_THAT(ServerData::ToJson(ServerData::FromJson("{" + part + "}")), HasSubstr(part));
    }
    const std::string progress[] = {
        R"("g_m":{"last":"a","l_q":[{"t":1700,"c":1,"g":true,"l":2}],"l_g":[3],"sort":10,"parserID":1701})",
        R"("sp24":{"last":"a","l_q":[],"l_g":[],"sort":5,"p":{"score":1,"isD":true,"isB":false,"l_n":[2],"l_b":[3],"l_d":[4]},"extraBox":5})",
        R"("board13":{"d":1,"s":2,"idx":3,"l_g":[4],"mission":{"last":"a","l_q":[],"l_g":[],"sort":9,"buyTicket":5}})",
        R"("l_map":[{"t":2,"l_s":[{"id":1,"s":2,"wave":3,"p":4,"w":5,"l":6,"l_r":[0],"r":1.5}],"p":7,"p_s":8,"r":2.5,"r_p":3.5,"e":9,"b":true}],)"
        R"("m":-3,"l_r":[{"t":2,"ti":19,"l_r":[{"c":1,"r":7}]}])"};
    for (const std::string& part : progress) {
        // The progress parts are members of "quest", so the closing braces end first the quest and
        // then the record.
        EXPECT_THAT(ServerData::ToJson(ServerData::FromJson(R"({"quest":{)" + part + "}}")), HasSubstr(part));
    }
}

TEST_F(RecordFormat, RefusesWhatIsNoRecord) {
    // Besides broken or mistyped JSON, the list holds numbers just too large for their fields:
    // 4294967296 is 2^32, and 9223372036854775808 is 2^63, one more than a signed 64-bit count can
    // hold.
    for (const char* text :
         {"", "null", "[]", R"({"v":"3.0)", R"({"c":"many"})", R"({"c":1.5})", R"({"hero":[]})",
          R"({"lan":4294967296})", R"({"c":9223372036854775808})", R"({"l_v":{}})"}) {
        EXPECT_THROW(ServerData::FromJson(text), std::runtime_error) << text;
    }
}

TEST_F(RecordFormat, RepairsAnOldRecordAndKeepsWhatItHas) {
    // The locale and the tower chart must be in place before the load, which takes the missing
    // language from one and the list of known towers from the other.
    Device::SetLocale("pt_BR");
    ChartManager::UseText(Chart::Chart_Tower, "ID\n601\n602\n603\n604\n605\n");
    Load(ServerData::FromJson(R"({"v":"2.4.6","join":"01/01/2024 00:00:00","future":1,"pet":null,
        "cost":{"l_reward":[{"t":3,"c":0}]},"tower":{"l_t":[{"t":699,"c":1,"lv":9},{"t":601,"c":3,"lv":2}]},
        "item":{"seq":7,"l_i":[{"id":7,"t":7201,"lv":400}]}})"),
         wednesday);

    EXPECT_EQ(record().lan, SystemLanguage::Portuguese);
    // From 1 January 2024 to 12 March 2025 is 366 days for the leap year plus 31 + 28 + 11, which
    // makes 436.
    EXPECT_EQ(record().GetDDay(wednesday), 436);
    // A saved count of zero is a balance like any other and stays 0; it is not replaced by the 80
    // a new player gets.
    EXPECT_EQ(record().cost.GetTicket(wednesday), 0);
    // Tower 699 is not in the chart set above, so it is dropped, and the missing starting towers
    // are added.
    EXPECT_EQ(KeysOf(record().tower.l_t, &TowerData::Tower::t), TowerHelper::First_Towers());
    EXPECT_EQ(record().tower.l_t[0].c, 4);
    const ItemData::Item& old = record().item.l_i[0];
    EXPECT_EQ(ToInt(old.stat), 3);
    // The saved level of 400 is brought down to 320.
    EXPECT_EQ(old.GetLv(), 320);
    EXPECT_EQ(old.GetRand(), 50);
    // The counter goes on from the saved 7, so items added by the repair cannot take the id of the
    // old one.
    EXPECT_EQ(record().item.seq, 10);
    // The pet part was null and the house part absent; both end up with their starting values.
    EXPECT_EQ(record().pet.s, 200);
    EXPECT_THAT(record().house.l_s, ElementsAre(100, 200, 50));
    EXPECT_EQ(record().quest.board13.idx, QuestData::Board::STRAT);
    EXPECT_EQ(ToInt(record().quest.GetTier(RankType::Medusa)), 12);
}

TEST(RecordVersion, ComparesAsDottedNumbers) {
    // Parts compare as numbers, so 2.10.0 is newer than 2.7.0 although it sorts before it as text.
    // A missing third part ranks below a zero, which leaves 2.7 older than 2.7.0, and text that is
    // no version is not recent.
    for (const auto& [created, recent] : {std::pair{"2.7", false},
                                          {"2.7.0", true},
                                          {"2.10.0", true},
                                          {"2.6.9", false},
                                          {"", false},
                                          {"beta", false}}) {
        EXPECT_EQ(ServerData(created).IsVersionEqualOrHigher("2.7.0"), recent) << created;
    }
    EXPECT_TRUE(ServerData("1.9.9").IsBetaTester());
    // An empty version does not count as a very old one.
    EXPECT_FALSE(ServerData("").IsBetaTester());
}

}  // namespace
}  // namespace game
