/*
 * Checks guild rules by calling the player and guild classes with fixed times, so that day and
 * week boundaries can be hit to the second. Many tests work on ServerManager::guild, an optional
 * that they fill with emplace, which also replaces whatever it held. Others use a member or the
 * player's record directly, and the last one goes through the backend with a dropped connection.
 * The fixture supplies the record, the driver and the time called wednesday.
 */
#include "game/catalogue/guild_helper.h"
#include "game/foundation/lists.h"
#include "game/foundation/main_ui_helper.h"
#include "game/guild/guild_display.h"
#include "game/player/guild_life.h"
#include "game/player/rank_data.h"
#include "services/services.h"
#include "support/record_test.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::Pair;
using GuildRules = RecordTest;

// The last second of a Sunday. The tests below treat it as the start of the new week, and the
// second before it as the end of the old one.
const DateTime kSundayNight(2025, 3, 16, 23, 59, 59);

TEST_F(GuildRules, PointsGiveLevelsAndLevelsGiveSlotsAndCrests) {
    ChartManager::UseText(Chart::Chart_Lv, "ID,Guild_Exp,Guild_Shop\n1,100,1\n2,300,4\n3,900,0\n4,1000,9\n");
    // Guild_Exp is the total at which a level ends: 99 points are still level 1, and 100 are level
    // 2, which runs up to 300.
    EXPECT_EQ(GuildHelper::GetGuildLv(99), 1);
    EXPECT_EQ(GuildHelper::GetGuildLv(100), 2);
    EXPECT_EQ(GuildHelper::GetGuildNeedPoint(100), std::pair(100, 300));
    // The last level has no end, so its upper bound is the largest int.
    EXPECT_EQ(GuildHelper::GetGuildNeedPoint(1000).second, 2147483647);
    // Slot 1 needs level 1 and slot 2 needs level 4; neither the 0 nor the 9 after it gives an
    // entry.
    EXPECT_THAT(GuildHelper::GetShopNeedLv(), ElementsAre(Pair(1, 1), Pair(2, 4)));
    EXPECT_EQ(GuildDisplay::GetIcon(15), "GuildIcon_6");
    EXPECT_EQ(GuildDisplay::GetIcon(16), "GuildIcon_7");
}

TEST_F(GuildRules, MembersRollTheSameShopOnTheSameDay) {
    ServerManager::guild.emplace().SetData("g", "Oaks", 15, R"({"r":2000000000})");
    const auto [day, seed] = GuildExtra::GetTodaySeed(wednesday);
    // Days counted from 1 January 1970 to 12 March 2025.
    EXPECT_EQ(day, 20159);
    // 2,000,000,000 times 20,159 is 40,318,000,000,000, and its low 32 bits are this number. The
    // product must wrap in the same way for all members, or their shops would differ.
    EXPECT_EQ(seed, 1'141'992'448);

    const auto roll = [](DateTime now) {
        // The products below are given no generator, so this object has to exist before the first
        // is made and live until the last. Their order matters as well, as it decides which
        // product gets which draw.
        const MainUiHelper::SeededRandom seeded(GuildExtra::GetTodaySeed(now).seed);
        std::vector<std::array<int, 4>> goods;
        for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_GuildShop)) {
            const GuildLife::Product offer(row.id(), 60);
            goods.push_back({offer.id, offer.id2, offer.id3, offer.c});
        }
        return goods;
    };
    // Thirteen hours later it is still the same day, fourteen hours later the next one has begun.
    EXPECT_EQ(roll(wednesday), roll(wednesday.AddHours(13)));
    EXPECT_NE(roll(wednesday), roll(wednesday.AddHours(14)));
}

TEST_F(GuildRules, OnlyAMemberAboveTheOrdinaryGradeIsMaster) {
    EXPECT_FALSE(GuildCache::IsGuildJoined());
    GuildCache& cache = ServerManager::guild.emplace();
    // A guild object that holds no data yet does not make the player master.
    EXPECT_FALSE(cache.IsGuildMaster());
    cache.SetData({.GuildUid = "g", .MemberGrade = 1});
    EXPECT_FALSE(cache.IsGuildMaster());
    cache.MemberGrade = 2;
    EXPECT_TRUE(cache.IsGuildMaster());
    cache.Exit();
    // The reference is still read after Exit, so Exit has to leave the object in place and clear
    // its contents.
    EXPECT_FALSE(cache.IsGuildMaster());
    EXPECT_FALSE(GuildCache::IsGuildJoined());
}

TEST_F(GuildRules, JoiningWaitsForMidnight) {
    EXPECT_FALSE(GuildLife::CheckAbleToJoin(wednesday.AddMinutes(30)));
    // Hours gives the whole hours of the remaining time. Midnight itself, tested next, already
    // allows joining.
    EXPECT_EQ(GuildLife::TimeUntilAbleToJoin(wednesday.AddMinutes(30)).Hours(), 13);
    EXPECT_TRUE(GuildLife::CheckAbleToJoin({2025, 3, 13}));
    EXPECT_EQ(GuildLife::TimeUntilAbleToJoin({2025, 3, 13}), TimeSpan::Zero());
}

TEST_F(GuildRules, PurchasesLastADayAndClaimsAWeek) {
    GuildData& guild = record().guild;
    // The first argument is the day. Product 3 was bought on day 100, so once day 101 has a
    // purchase of its own, 3 is open again.
    guild.BuyShop(100, 3);
    EXPECT_TRUE(guild.IsBought(100, 3));
    guild.BuyShop(101, 1);
    EXPECT_FALSE(guild.IsBought(101, 3));

    // One claim in each of two lists, dated Wednesday. Both survive 23:59:58 on Sunday and are
    // gone a second later.
    guild.d = {MainUiHelper::DateTimeToString(wednesday), {0}, {1}};
    guild.d.CheckTimer(kSundayNight.AddSeconds(-1));
    EXPECT_EQ(guild.d.l_r.size() + guild.d.l_r2.size(), 2u);
    guild.d.CheckTimer(kSundayNight);
    EXPECT_EQ(guild.d.l_r.size() + guild.d.l_r2.size(), 0u);
}

TEST_F(GuildRules, AMemberKeepsTheWeeksBests) {
    // A text that is not JSON must still give a usable member.
    MemberExtra member = MemberExtra::FromJson("unknown");
    member.Check();
    member.d1.SetRecord(wednesday, 5, 90.5f);
    // Each value keeps its own best: 5 stays ahead of 3, and 120 replaces 90.5. The stored time is
    // that of the latest record.
    member.d1.SetRecord(kSundayNight.AddSeconds(-1), 3, 120);
    member.d2.SetRecord(wednesday, 200);
    // This falls into the new week, so 50 replaces 200 although it is lower.
    member.d2.SetRecord(kSundayNight, 50);
    EXPECT_EQ(member.ToJson(),
              R"({"uid":"","la":43,"h":101,"l":0,"h_l":0,"n":"","l_b":[],)"
              R"("d1":{"l":"03/16/2025 23:59:58","b":5,"r":120.0},"d2":{"l":"03/16/2025 23:59:59","r":50}})");
}

TEST_F(GuildRules, DeletingAGuestBookEntryNeverTakesAnother) {
    MemberExtra member;
    for (const char* text : {"a", "b", "c"}) {
        member.AddBook(text, wednesday);
    }
    // The entries are numbered 0, 1 and 2, and the number stays with its entry. Were it a
    // position, RemoveBook(2) below would hit "d" in a, c, d; were it the current count, "d" would
    // share number 2 with "c".
    member.RemoveBook(1);
    member.AddBook("d", wednesday);
    member.RemoveBook(2);
    EXPECT_THAT(KeysOf(member.l_b, &MemberExtra::Book::s), ElementsAre("a", "d"));
}

TEST_F(GuildRules, AFullGuestBookStaysSmallEnoughForTheBackend) {
    MemberExtra member("someone");
    // Posts of the longest kind, in a script of wide characters, for a year.
    std::string post;
    for (int i = 0; i < 400; ++i) {
        post += "\u00EB\u20AC";
    }
    for (int day = 0; day < 365; ++day) {
        member.AddBook(post, wednesday.AddDays(day));
    }
    ASSERT_EQ(member.l_b.size(), MemberExtra::kBookEntriesKept);
    // Numbers go on counting past the entries that were dropped, so the last of 365 posts has 364.
    EXPECT_EQ(member.l_b.back().i, 364);
    // Fifty entries remain, those of days 315 to 364.
    EXPECT_EQ(member.l_b.front().d, MainUiHelper::DateTimeToString(wednesday.AddDays(365 - 50)));
    // Cut between characters, never inside one.
    EXPECT_EQ(member.l_b.back().s, post.substr(0, size_t{50} * (2 + 3)));
    member.d1.SetRecord(wednesday, 999, 99999.f);
    // The bound is 32 KiB, with the book full and large dungeon values set.
    EXPECT_LT(member.ToJson().size(), 64u * 1024 / 2);
}

TEST_F(GuildRules, TheMasterRecordsTheDungeonBoardsOnlyFromTheMembersRead) {
    struct Case {
        std::vector<std::pair<float, int>> members;  // each one's weekly bests of the two dungeons
        std::vector<std::pair<RankType, int>> recorded;
    };
    using enum RankType;
    // In the last case both averages are 501 / 5 = 100.2, recorded as 100. With four members no
    // average is recorded.
    const Case cases[] = {
        // Before the members are read there is nothing to take a best of.
        {{}, {{Guild_Lv, 1234}}},
        {{{40, 7}, {95, 9}, {10, 0}, {0, 0}}, {{Guild_Lv, 1234}, {Guild_Dungeon_1_Max, 95}}},
        {{{100, 100}, {100, 100}, {100, 100}, {100, 100}, {101, 101}},
         {{Guild_Lv, 1234},
          {Guild_Dungeon_1_Average, 100},
          {Guild_Dungeon_1_Max, 101},
          {Guild_Dungeon_2_Average, 100}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.members.size());
        // A fresh guild for each case, so no members carry over from the one before.
        GuildCache& guild = ServerManager::guild.emplace();
        guild.SetData("g", "Oaks", 15, "{}");
        // The count the backend gave last may differ from the members read since.
        guild.GuildMemberCount = 30;
        // The fraction is cut off, not rounded: 1234 is expected.
        guild.GuildPoint = 1234.9;
        for (const auto& [first, second] : test.members) {
            MemberExtra& member = guild.L_MemberExtra.emplace_back("m");
            member.d1.SetRecord(wednesday, 1, first);
            member.d2.SetRecord(wednesday, second);
        }
        std::vector<std::pair<RankType, int>> recorded;
        for (const GuildRankData& record : GuildLife::GetRankRecords(guild, wednesday)) {
            recorded.emplace_back(record.t, record.s);
            EXPECT_EQ(record.p, 1234);
        }
        EXPECT_EQ(recorded, test.recorded);
    }
    // Last week's bests count for nothing.
    ServerManager::guild->L_MemberExtra.at(4).d1.SetRecord(wednesday.AddDays(-7), 1, 500);
    // Member 4 held the 101. With its record moved to the week before, neither 101 nor 500 shows
    // up here.
    EXPECT_EQ(GuildLife::GetRankRecords(*ServerManager::guild, wednesday).at(2).s, 100);
}

TEST_F(GuildRules, AMemberRecordThatCannotBeReadIsNotOverwritten) {
    driver().SignIn();
    ServerManager::instance().CreateGuild("Oaks", GuildExtra().ToJson(), 15, &driver(),
                                          [](bool, const std::string&) {});
    WaitUntil(GuildCache::IsGuildJoined);
    const auto write = [this](const char* text) {
        // Empty until the callback has run, which tells a failed write from one still under way.
        // The wait also keeps this local alive for the callback that refers to it.
        std::optional<bool> written;
        GuildLife::EditMyExtraData(
            &driver(), [&](MemberExtra& mine) { mine.AddBook(text, wednesday); },
            [&](bool success) { written = success; });
        WaitUntil([&] { return written.has_value(); });
        return *written;
    };
    EXPECT_TRUE(write("first"));
    GuildCache::info()->Check();
    // With this call failing, the edit must report failure instead of writing a record built from
    // nothing.
    services::Services::Get().transport.Drop("guild.members");
    EXPECT_FALSE(write("lost"));
    services::Services::Get().transport.Heal();
    EXPECT_TRUE(write("second"));
    // "first" is still there, so the failed edit did not replace the stored book, and "lost" did
    // not slip in with the later write.
    EXPECT_THAT(KeysOf(GuildCache::info()->GetMyExtraData().l_b, &MemberExtra::Book::s),
                ElementsAre("first", "second"));
}

}  // namespace
}  // namespace game
