// What the game may rely on, wherever the service runs.

#include <future>
#include <latch>
#include <thread>

#include "backend/boards.h"
#include "backend/harness.h"
#include "backend/secrets.h"
#include "backend/sql/database.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;
using namespace errors;
using std::chrono::days;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;
using C = BackendClient;
using services::LeaderboardEntry;
using services::MailItem;
using services::Provider;

// Left empty on purpose: a board call given this answers for the season running at the moment of
// the call, while an explicit number reaches a season that has ended.
constexpr std::optional<int> kThisSeason;
// LeaderboardCode returns an optional, and these constants dereference it before any test runs, so
// family and tier must name a board that exists.
const std::string kWeekly = *LeaderboardCode(2, 19);
const std::string kGuildBoard = *LeaderboardCode(100, 0);
// Compared as a whole vector with listed and claimed mail, so the order of the two items counts as
// much as their ids and amounts.
const std::vector<MailItem> kGift{{"2", 100}, {"12", 1}};

// Fixture shared by the service tests. A Player's Call goes through the game's client, with its
// repeats and token renewal, while Send and service(i).Handle show the bare answer of the service.
// Tests choose between them according to whether the client's behaviour is part of the promise
// being checked.
class Contract : public BackendTest {
protected:
    // The player who founds the guild becomes its master and takes one of its seats. The check is
    // an EXPECT because gtest's ASSERT macros need a function that returns void, so after a
    // failure the caller goes on with whatever Uid came back.
    static std::string NewGuild(Player& master, const std::string& name, int seats) {
        const auto created = master.Call(&C::CreateGuild, name, seats, "{}");
        EXPECT_THAT(created, IsOk());
        return created.value.Uid;
    }

    // Sends all at the same moment, spread over both servers, and returns how many succeeded.
    int Race(const std::vector<Request>& requests, Error loserError) {
        // Counts one arrival per request, so no thread sends before all of them exist. The futures
        // are declared after it and are therefore destroyed first, each waiting for its thread,
        // which keeps the references into this frame valid.
        std::latch start(std::ssize(requests));
        std::vector<std::future<Response>> responses;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            // The launch policy is essential: a deferred task would run only inside get(), arrive
            // alone at the latch and wait there for ever. The index is captured by value because
            // the loop moves on while the threads run.
            responses.push_back(std::async(std::launch::async, [&, i] {
                start.arrive_and_wait();
                return service(i).Handle(requests[i]);
            }));
        }
        int winners = 0;
        for (auto& future : responses) {
            const Response response = future.get();
            if (response.status == kStatusOk) {
                ++winners;
            } else {
                // Each loser must fail for the expected reason, since a timeout or an internal
                // error would otherwise pass for a lost race. Callers that expect no loser pass {}
                // and compare the count with the number of requests.
                EXPECT_THAT(response, IsRefusal(loserError));
            }
        }
        return winners;
    }
};

// Each TEST_P below runs once per setup, so an expectation has to hold for all three of them
// alike.
INSTANTIATE_TEST_SUITE_P(, Contract,
                         testing::Values(Setup::Embedded, Setup::SqliteServer, Setup::PostgresServer),
                         SetupName);

TEST_P(Contract, TimeAndConfigurationNeedNoSignIn) {
    Player& device = NewDevice();
    EXPECT_EQ(device.Call(&C::ServerTime).value, "2025-03-05T03:00:00Z");

    auto config = device.Call(&C::RemoteConfig).value;
    EXPECT_THAT(config, SizeIs(12));
    EXPECT_EQ(config["b_guild"], "true");
    EXPECT_EQ(config["ev_bingo_end"], "05/01/2025 00:00:00");

    service().SetConfig("local_save", "10");
    service().SetConfig("local_save", "10/23");
    // A value of the wrong form and an unknown key both throw at the operator, and the read that
    // follows shows that the last good value is still in force.
    EXPECT_THROW(service().SetConfig("local_save", "Korea"), std::invalid_argument);
    EXPECT_THROW(service().SetConfig("no_such_key", ""), std::invalid_argument);
    EXPECT_EQ(device.Call(&C::RemoteConfig).value["local_save"], "10/23");
}

TEST_P(Contract, EveryOtherCallNeedsASessionAndAUserIdIsNone) {
    Player& player = NewGuest();
    for (const char* call : {"account.link",       "account.nickname",
                             "account.withdraw",   "session.check",
                             "storage.read",       "storage.write",
                             "push.register",      "push.switch",
                             "log.write",          "leaderboard.info",
                             "leaderboard.range",  "leaderboard.entry",
                             "leaderboard.record", "leaderboard.recordGuild",
                             "guild.membership",   "guild.search",
                             "guild.members",      "guild.create",
                             "guild.join",         "guild.leave",
                             "guild.editMember",   "guild.addPoints",
                             "guild.expel",        "guild.handOver",
                             "guild.edit",         "guild.delete",
                             "inbox.count",        "inbox.list",
                             "inbox.consume",      "inbox.send"}) {
        // An account id is visible to others in guild member lists, so it must not work as a
        // token, and neither must the hash of a real one. The body "{}" lacks arguments that many
        // of these calls need, so kNoSession here also shows that the session is checked before
        // the arguments.
        for (const std::string& token : {std::string(), player.id, Sha256(player.token)}) {
            EXPECT_THAT(player.Send({call, token, "1", "{}"}), IsRefusal(kNoSession)) << call;
        }
    }
    // Keys of one kind must not open another door: an account id is no withdrawal key, and a
    // session token is neither a block key nor a provider's token.
    EXPECT_THAT(player.Call(&C::Restore, player.id), FailsWith(kBadCredential));
    EXPECT_THAT(player.Call(&C::BlockReason, player.token), FailsWith(kBadCredential));
    EXPECT_THAT(player.Call(&C::ProviderSignIn, Provider::Google, player.token), FailsWith(kBadCredential));
}

TEST_P(Contract, AGuestFindsTheirOwnRecordAndNobodyElses) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    EXPECT_THAT(ann.Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));

    // The number is 2^53 + 1, which a double would round to 9007199254740992, so the record must
    // travel as text and never be parsed and rewritten. The rest holds quotes, text that reads
    // like SQL and parameter markers, a letter outside ASCII and half a megabyte of blanks.
    const std::string record =
        "{\"c\":9007199254740993,\"n\":\"'); DROP TABLE storage; -- :p0 ? 숲\"}" + std::string(500'000, ' ');
    EXPECT_THAT(ann.Call(&C::WriteStorage, "Data", record), IsOk());
    EXPECT_THAT(bob.Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));

    // The secret alone identifies a guest: a fresh device that holds the same one arrives at the
    // same account and its data.
    Player& restarted = NewDevice();
    restarted.secret = ann.secret;
    EXPECT_EQ(restarted.SignIn().value.nickname, "unknown");
    EXPECT_EQ(restarted.id, ann.id);
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two strings of half a
    // megabyte.
    EXPECT_TRUE(restarted.Call(&C::ReadStorage, "Data").value == record);
    // An empty value is still a record: reading it gives "" and not kNotFound.
    EXPECT_THAT(restarted.Call(&C::WriteStorage, "Data", ""), IsOk());
    EXPECT_EQ(restarted.Call(&C::ReadStorage, "Data").value, "");

    // Every letter of plain text comes back as it went, those that travel escaped included.
    std::string plain = "\\\"\\u0041";
    for (int letter = 1; letter < 128; ++letter) {
        plain += static_cast<char>(letter);
    }
    EXPECT_THAT(restarted.Call(&C::WriteStorage, "Data", plain), IsOk());
    EXPECT_EQ(restarted.Call(&C::ReadStorage, "Data").value, plain);
}

TEST_P(Contract, TokensExpireAndTheClientRenewsThem) {
    Player& player = NewGuest();
    // After 40 days the bare service refuses the token, yet the same account's next Call succeeds
    // because the client renews it unseen. That renewal starts the period afresh: the refresh 80
    // days later falls 120 days after sign-in and still works, whereas 91 days without a call end
    // the session for good.
    SkipTime(days(40));
    EXPECT_THAT(player.Send({"session.check", player.token, "", "{}"}), IsRefusal(kTokenExpired));
    EXPECT_THAT(player.Call(&C::WriteStorage, "Data", "after a holiday"), IsOk());
    SkipTime(days(80));
    EXPECT_THAT(player.Call(&C::RefreshToken), IsOk());
    SkipTime(days(91));
    EXPECT_THAT(player.Call(&C::ReadStorage, "Data"), FailsWith(kNoSession));
}

TEST_P(Contract, ASecondSignInFlagsTheFirstSessionOnceAndEndsIt) {
    Player& first = NewGuest();
    // Signing in again on the same device also replaces a session, but the client must not report
    // its own sign-in as a duplicate.
    first.SignIn();
    StepFor(15);
    EXPECT_FALSE(first.client.TakeDuplicateConnection()) << "signing in again on one device";

    Player& second = NewDevice();
    second.secret = first.secret;
    second.SignIn();
    // Taking the flag clears it, so the check after the next wait proves that the client does not
    // raise it a second time.
    StepUntil([&] { return first.client.TakeDuplicateConnection(); });
    EXPECT_THAT(
        first.Send({"storage.write", first.token, "1", R"({"key":"Data","value":"old","sequence":9})"}),
        IsRefusal(kSessionReplaced));
    StepFor(25);
    EXPECT_FALSE(first.client.TakeDuplicateConnection());
    EXPECT_FALSE(second.client.TakeDuplicateConnection());
}

TEST_P(Contract, ALateCopyOfASignInDoesNotEndTheNewerSession) {
    Player& player = NewDevice();
    // Both sends carry the same request id and body. The second one arrives after a newer sign-in,
    // and if it were treated as a fresh sign-in it would replace the session the player now holds,
    // and CountMail would fail.
    const Request early{"account.guestSignIn", "", "early", R"({"secret":")" + player.secret + "\"}"};
    player.Send(early);
    player.SignIn();
    player.Send(early);
    EXPECT_THAT(player.Call(&C::CountMail), IsOk());
}

TEST_P(Contract, ALinkedAccountIsReachedFromAnotherDeviceAndNoLongerAsAGuest) {
    Player& home = NewGuest();
    const auto identity = home.Call(&C::RegisterIdentity, "Ann", "correct horse").value;
    EXPECT_THAT(home.Call(&C::Link, Provider::Google, identity.token), IsOk());

    Player& away = NewGuest();
    // Identity names ignore case: "ANN" collides with "Ann", and "ann" signs in to it below.
    EXPECT_THAT(away.Call(&C::RegisterIdentity, "ANN", "another phrase"), FailsWith(kTaken));
    EXPECT_THAT(away.Call(&C::RegisterIdentity, "Bob", "short"), FailsWith(kBadRequest));
    const std::string token = away.Call(&C::SignInIdentity, "ann", "correct horse").value.token;
    // The refused link does not use up the token, because the next call signs in with the same one
    // and lands in the account it is linked to.
    EXPECT_THAT(away.Call(&C::Link, Provider::Google, token), FailsWith(kTaken));
    EXPECT_EQ(away.Call(&C::ProviderSignIn, Provider::Google, token).value.uuid, home.id);

    // Copied first, because the sign-in below moves home.id to a new account: once linked, an
    // account is no longer reached through the guest secret.
    const std::string linkedId = home.id;
    EXPECT_NE(home.SignIn().value.uuid, linkedId);

    // Eleven minutes outlast the identity token but not the device key, which still buys a new
    // token until the identity signs out.
    SkipTime(11min);
    EXPECT_THAT(home.Call(&C::ProviderSignIn, Provider::Google, identity.token), FailsWith(kBadCredential));
    const std::string renewed = home.Call(&C::RenewIdentity, identity.device_key).value.token;
    EXPECT_EQ(home.Call(&C::ProviderSignIn, Provider::Google, renewed).value.uuid, linkedId);
    home.Call(&C::SignOutIdentity, identity.device_key);
    EXPECT_THAT(home.Call(&C::RenewIdentity, identity.device_key), FailsWith(kBadCredential));
}

TEST_P(Contract, WrongPassphrasesAreRateLimitedEvenInParallel) {
    Player& player = NewDevice();
    player.Call(&C::RegisterIdentity, "Ann", "correct horse");
    std::vector<std::future<Response>> guesses;
    // The guesses go to the servers in turn, so the limit holds only if the servers share the
    // count and take each try before judging it. With a separate count on each, all eight could be
    // answered as merely wrong.
    for (std::size_t i = 0; i < 8; ++i) {
        // A guess that finds every passphrase hash busy is told to try again, as a client does.
        guesses.push_back(std::async(std::launch::async, [this, i] {
            for (;;) {
                Response answer = service(i).Handle(
                    {"identity.signIn", "", "1", R"({"name":"Ann","passphrase":"a guess"})"});
                // A busy answer must not count as a try. If it did, fewer than five guesses would
                // hear that the passphrase is wrong.
                if (answer.status != kUnavailable.status) {
                    return answer;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }));
    }
    EXPECT_EQ(std::ranges::count_if(guesses,
                                    [](auto& guess) { return guess.get().status == kBadCredential.status; }),
              5);
    // While the limit holds, even the right passphrase is refused, and so is registering under
    // that name. Fifteen minutes later the same call succeeds.
    EXPECT_THAT(player.Call(&C::SignInIdentity, "Ann", "correct horse"), FailsWith(kTooManyAttempts));
    EXPECT_THAT(player.Call(&C::RegisterIdentity, "Ann", "correct horse"), FailsWith(kTooManyAttempts));
    SkipTime(15min);
    EXPECT_THAT(player.Call(&C::SignInIdentity, "Ann", "correct horse"), IsOk());
}

TEST_P(Contract, NicknamesAreUniqueAndPrintable) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    EXPECT_THAT(ann.Call(&C::SetNickname, "Oak"), IsOk());
    // Names are compared without regard to case, and "unknown" is reserved because it is the
    // nickname an account has before it chooses one.
    for (const char* taken : {"Oak", "OAK", "unknown"}) {
        EXPECT_THAT(bob.Call(&C::SetNickname, taken), FailsWith(kTaken)) << taken;
    }
    // Blanks at an end, and characters that show nothing, would let a name pass for "Oak".
    for (const char* bad : {"", " Oak", "Oak\u3000", "\u00a0Oak", "O\u200bak", "Oak\u202e", "\u3164",
                            "two\nlines", "two\u2028lines", "\u0085", "a name of twenty-five chr"}) {
        EXPECT_THAT(bob.Call(&C::SetNickname, bad), FailsWith(kBadRequest)) << bad;
    }
    // Length is counted in characters and not in bytes: this name has 13 characters but takes 33
    // bytes in UTF-8, while the name of 25 plain letters and blanks above is too long.
    EXPECT_THAT(ann.Call(&C::SetNickname, "숲의 파수꾼 숲의 파수꾼"), IsOk());
    // Ann's change of name has released "Oak", so it can be taken at once.
    EXPECT_THAT(bob.Call(&C::SetNickname, "Oak"), IsOk());
    EXPECT_EQ(bob.SignIn().value.nickname, "Oak");
}

TEST_P(Contract, AWithdrawnAccountCanBeRestoredUntilItIsErased) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    const std::string annId = ann.id;
    bob.Call(&C::JoinGuild, NewGuild(ann, "Oaks", 5), "");
    ann.Call(&C::WriteStorage, "Data", "progress");
    ann.Call(&C::RecordScore, kWeekly, 5, "");

    // The first answer is lost, so the client's repeat reaches an account that is already
    // withdrawn. It must be answered as a success and not with kWithdrawn.
    ann.transport.LoseAnswer("account.withdraw", 1);
    EXPECT_THAT(ann.Call(&C::Withdraw, 1), IsOk());
    EXPECT_THAT(ann.Call(&C::ReadStorage, "Data"), FailsWith(kWithdrawn));
    // The sign-in fails but its value still carries the key that restores the account, which is
    // the way back for a player who has no session.
    const auto refused = ann.SignIn();
    EXPECT_THAT(refused, FailsWith(kWithdrawn));
    EXPECT_EQ(ann.Call(&C::Restore, refused.value.WithdrawalKey).value, "restored");
    EXPECT_THAT(ann.SignIn(), IsOk());
    EXPECT_EQ(ann.Call(&C::ReadStorage, "Data").value, "progress");

    ann.Call(&C::Withdraw, 1);
    // A key belongs to one withdrawal: the one handed out for the first does not undo the second.
    EXPECT_THAT(ann.Call(&C::Restore, refused.value.WithdrawalKey), FailsWith(kBadCredential));
    SkipTime(25h);
    // Once erased, the same secret opens a new, empty account. The 25 hours stay within the same
    // weekly season, so the empty board shows that the score was erased and not that the season
    // turned. The guild outlives its master and passes to Bob, its remaining member.
    EXPECT_NE(ann.SignIn().value.uuid, annId);
    EXPECT_THAT(ann.Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));
    EXPECT_THAT(ann.Call(&C::LeaderboardRange, kWeekly, kThisSeason, 0, 100).value, IsEmpty());
    EXPECT_EQ(bob.Call(&C::OwnGuild).value.MemberGrade, kMasterGrade);
}

TEST_P(Contract, ABlockedAccountLearnsTheReason) {
    Player& player = NewGuest();
    EXPECT_THROW(service().Block("nobody", "why"), std::invalid_argument);
    service().Block(player.id, "Rude names");
    // The block takes effect on a session opened before it, not only at the next sign-in.
    EXPECT_THAT(player.Call(&C::RecordScore, kWeekly, 5, ""), FailsWith(kBlocked));
    const auto refused = player.SignIn();
    EXPECT_THAT(refused, FailsWith(kBlocked));
    const auto reasons = player.Call(&C::BlockReason, refused.value.BlockKey).value;
    ASSERT_THAT(reasons, SizeIs(1));
    EXPECT_EQ(reasons[0].Reason, "Rude names");
    EXPECT_THAT(reasons[0].Services, SizeIs(1));
    service().Unblock(player.id);
    EXPECT_THAT(player.SignIn(), IsOk());
}

TEST_P(Contract, PushSwitchesNeedARegisteredToken) {
    Player& player = NewGuest();
    EXPECT_THAT(player.Call(&C::SwitchPush, true, false), FailsWith(kNotFound));
    EXPECT_THAT(player.Call(&C::RegisterPush, "one", true, true), IsOk());
    EXPECT_THAT(player.Call(&C::RegisterPush, "two", true, true), IsOk());
    EXPECT_THAT(player.Call(&C::SwitchPush, true, false), IsOk());
    EXPECT_THAT(player.Call(&C::WriteLog, "battles", "{}"), IsOk());
}

TEST_P(Contract, LeaderboardsKeepTheBestScoreAndRankTiesByArrival) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    Player& cat = NewGuest();
    // This is 2^53 + 1, and a double cannot tell it from kHuge - 1. If scores passed through one,
    // Cat would tie with Bob and Ann and, having arrived last, would stand third instead of first.
    constexpr std::int64_t kHuge = 9'007'199'254'740'993;
    ann.Call(&C::RecordScore, kWeekly, 10, "first try");
    bob.Call(&C::RecordScore, kWeekly, kHuge - 1, "bob");
    // Ann was on the board before Bob, but reached this score after him. Ties go by the arrival of
    // the score that counts, so she ranks below him.
    ann.Call(&C::RecordScore, kWeekly, kHuge - 1, "ann");
    cat.Call(&C::RecordScore, kWeekly, kHuge, "cat");
    // 11 beats her first score but not her best, and the best is what a new score is measured
    // against.
    EXPECT_THAT(ann.Call(&C::RecordScore, kWeekly, 11, "worse"), FailsWith(kScoreNotImproved));

    const auto range = ann.Call(&C::LeaderboardRange, kWeekly, kThisSeason, 0, 100).value;
    const auto says = [](const char* extra) { return Field(&LeaderboardEntry::ExtraData, extra); };
    ASSERT_THAT(range, ElementsAre(says("cat"), says("bob"), says("ann")));
    EXPECT_EQ(range[0].Score, kHuge);
    // Rank starts at 1 and differs even between tied scores. The place advances in the second
    // check, which evaluates its arguments once, so both checks of an entry see the same number.
    for (int place = 1; const LeaderboardEntry& entry : range) {
        EXPECT_EQ(entry.Rank, place);
        EXPECT_EQ(bob.Call(&C::LeaderboardShow, kWeekly, kThisSeason, entry.RecordId).value.Rank, place++);
    }
    // The bounds count from zero and leave out the upper one: 1 to 2 yields the second place
    // alone, where a start and a length would have yielded Ann as well.
    EXPECT_THAT(ann.Call(&C::LeaderboardRange, kWeekly, kThisSeason, 1, 2).value, ElementsAre(says("bob")));
    EXPECT_THAT(ann.Call(&C::LeaderboardShow, *LeaderboardCode(2, 18), kThisSeason, ann.id),
                FailsWith(kNotFound));
    EXPECT_THAT(ann.Call(&C::RecordScore, "no such board", 1, ""), FailsWith(kNotFound));
}

TEST_P(Contract, SeasonsTurnAtMidnightInTheServersZone) {
    Player& player = NewGuest();
    // One board whose season lasts a week, one that turns daily and one that never turns.
    const auto seasons = [&] {
        return std::array{player.Call(&C::LeaderboardInfo, kWeekly).value,
                          player.Call(&C::LeaderboardInfo, *LeaderboardCode(10, 1)).value,
                          player.Call(&C::LeaderboardInfo, *LeaderboardCode(0, 19)).value};
    };
    const auto [week, day, never] = seasons();
    EXPECT_EQ(player.Call(&C::LeaderboardInfo, *LeaderboardCode(2, 1)).value, week);
    player.Call(&C::RecordScore, kWeekly, 50, "");

    // The clock starts on Wednesday 5 March at 03:00 UTC, which is noon in a zone nine hours
    // ahead. Adding 4 days, 11 hours and 59 minutes gives Sunday 23:59 there, four days on and
    // still the same week. One more minute is Monday 00:00, when both the day and the week turn.
    SkipTime(days(4) + 11h + 59min);
    EXPECT_THAT(seasons(), ElementsAre(week, day + 4, never));
    SkipTime(1min);
    EXPECT_THAT(seasons(), ElementsAre(week + 1, day + 5, never));

    EXPECT_THAT(player.Call(&C::LeaderboardShow, kWeekly, kThisSeason, player.id), FailsWith(kNotFound));
    // The best score is kept per season, so 1 is accepted although the same player had 50 the week
    // before, and the old 50 stays readable under its own season number.
    EXPECT_THAT(player.Call(&C::RecordScore, kWeekly, 1, ""), IsOk());
    EXPECT_EQ(player.Call(&C::LeaderboardShow, kWeekly, week, player.id).value.Score, 50);
    EXPECT_THAT(player.Call(&C::LeaderboardRange, kWeekly, week, 0, 100).value,
                ElementsAre(Field(&LeaderboardEntry::Score, 50)));
}

TEST_P(Contract, AGuildIsFoundedJoinedAndLeft) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    Player& cat = NewGuest();
    ann.Call(&C::SetNickname, "Ann");
    EXPECT_THAT(ann.Call(&C::OwnGuild), FailsWith(kNotInGuild));
    // Two seats, the founder's included, so Bob fills the guild and Cat finds it full.
    const std::string guild = NewGuild(ann, "Oaks", 2);
    EXPECT_THAT(bob.Call(&C::CreateGuild, "oaks", 2, "{}"), FailsWith(kTaken));
    EXPECT_THAT(bob.Call(&C::JoinGuild, "no such guild", ""), FailsWith(kNotFound));
    EXPECT_THAT(bob.Call(&C::JoinGuild, guild, "bob's"), IsOk());
    EXPECT_THAT(bob.Call(&C::CreateGuild, "Elms", 2, "{}"), FailsWith(kAlreadyInGuild));
    EXPECT_THAT(cat.Call(&C::JoinGuild, guild, ""), FailsWith(kGuildFull));

    bob.Call(&C::AddGuildPoints, 30, "generous");
    bob.Call(&C::AddGuildPoints, 12, "generous");
    // Negative points are refused and leave the total alone: 30 + 12 makes the 42 checked below,
    // both for the guild and for Bob.
    EXPECT_THAT(bob.Call(&C::AddGuildPoints, -5, ""), FailsWith(kBadRequest));
    bob.Call(&C::EditGuildMember, "edited");
    const auto own = bob.Call(&C::OwnGuild).value;
    EXPECT_EQ(std::tie(own.GuildUid, own.GuildPoint, own.GuildMemberCount, own.MemberGrade, own.MemberPoint),
              std::tuple(guild, 42.0, 2, kMemberGrade, 42));
    const auto members = cat.Call(&C::GuildMembers, guild).value;
    ASSERT_THAT(members, SizeIs(2));
    EXPECT_EQ(std::tie(members[0].Uuid, members[0].ExtraData), std::tuple(ann.id, "unknown"));
    EXPECT_EQ(std::tie(members[1].ExtraData, members[1].Point), std::tuple("edited", 42.0));

    // A master cannot simply walk out and leave the guild without one. When Bob leaves, the points
    // he earned stay with the guild, so it still shows 42 with one member.
    EXPECT_THAT(ann.Call(&C::LeaveGuild), FailsWith(kForbidden));
    EXPECT_THAT(bob.Call(&C::LeaveGuild), IsOk());
    const auto found = cat.Call(&C::SearchGuilds, 20).value;
    ASSERT_THAT(found, SizeIs(1));
    EXPECT_EQ(std::tie(found[0].MasterNickname, found[0].MemberCount, found[0].Point),
              std::tuple("Ann", 1, 42.0));
}

TEST_P(Contract, OnlyAGuildsOwnMasterRulesIt) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    Player& rival = NewGuest();
    const std::string guild = NewGuild(ann, "Oaks", 5);
    const std::string other = NewGuild(rival, "Elms", 5);
    bob.Call(&C::JoinGuild, guild, "");

    // Bob is a member without the master's rights, and the rival is a master but of another guild,
    // so neither membership nor mastership elsewhere is enough.
    for (Player* intruder : {&bob, &rival}) {
        EXPECT_THAT(intruder->Call(&C::ExpelFromGuild, guild, bob.id), FailsWith(kForbidden));
        EXPECT_THAT(intruder->Call(&C::HandOverGuild, guild, bob.id), FailsWith(kForbidden));
        EXPECT_THAT(intruder->Call(&C::EditGuild, guild, "Mine", 9, "{}"), FailsWith(kForbidden));
        EXPECT_THAT(intruder->Call(&C::DeleteGuild, guild), FailsWith(kForbidden));
        EXPECT_THAT(intruder->Call(&C::RecordGuildScore, kGuildBoard, guild, 1, ""), FailsWith(kForbidden));
    }
    // Here the rival does rule the guild named, but Bob is not in it. The check must tie the
    // member to that guild and not just find him in some guild.
    EXPECT_THAT(rival.Call(&C::ExpelFromGuild, other, bob.id), FailsWith(kNotFound));
    EXPECT_THAT(ann.Call(&C::ExpelFromGuild, guild, ann.id), FailsWith(kNotFound));
    EXPECT_THAT(ann.Call(&C::RecordScore, kGuildBoard, 1, ""), FailsWith(kForbidden));
    EXPECT_THAT(ann.Call(&C::EditGuild, guild, "Elms", 5, "{}"), FailsWith(kTaken));

    // Keeping its own name must not count as a clash, although the same call with another guild's
    // name was refused just above.
    EXPECT_THAT(ann.Call(&C::EditGuild, guild, "Oaks", 7, "notice"), IsOk());
    EXPECT_EQ(bob.Call(&C::OwnGuild).value.GuildExtraData, "notice");
    EXPECT_THAT(ann.Call(&C::RecordGuildScore, kGuildBoard, guild, 1, ""), IsOk());
    // The rights move at once: Ann becomes an ordinary member who can no longer delete the guild
    // and whom Bob can expel.
    EXPECT_THAT(ann.Call(&C::HandOverGuild, guild, bob.id), IsOk());
    EXPECT_THAT(ann.Call(&C::DeleteGuild, guild), FailsWith(kForbidden));
    EXPECT_THAT(bob.Call(&C::ExpelFromGuild, guild, ann.id), IsOk());
    EXPECT_THAT(ann.Call(&C::OwnGuild), FailsWith(kNotInGuild));
    EXPECT_THAT(bob.Call(&C::DeleteGuild, guild), IsOk());
    EXPECT_THAT(bob.Call(&C::OwnGuild), FailsWith(kNotInGuild));
    // Deleting the guild also removes the score that was recorded for it.
    EXPECT_THAT(bob.Call(&C::LeaderboardRange, kGuildBoard, kThisSeason, 0, 100).value, IsEmpty());
}

TEST_P(Contract, MailIsClaimedOnceByItsReceiverBeforeItExpires) {
    Player& ann = NewGuest();
    Player& bob = NewGuest();
    // An unknown receiver is refused with kForbidden and not kNotFound, so the answer does not
    // tell whether an account exists.
    EXPECT_THAT(ann.Call(&C::SendMail, "nobody", kGift, "", 10), FailsWith(kForbidden));
    bob.Call(&C::SendMail, bob.id, kGift, "older", 10);
    bob.Call(&C::SendMail, bob.id, kGift, "newer", 10);
    EXPECT_EQ(ann.Call(&C::CountMail).value, 0);
    EXPECT_EQ(bob.Call(&C::CountMail).value, 2);

    const auto mails = bob.Call(&C::ListMail).value;
    ASSERT_THAT(mails, SizeIs(2));
    EXPECT_EQ(mails[0].Messages.at(0).title, "newer");
    EXPECT_EQ(mails[0].Items, kGift);
    // The same key twice in one request must pay out once. Ann's attempt with it finds nothing and
    // must leave the mail for Bob.
    const std::vector twice{mails[0].ItemKey, mails[0].ItemKey};
    EXPECT_THAT(ann.Call(&C::ConsumeMail, twice), FailsWith(kNotFound));
    EXPECT_EQ(bob.Call(&C::ConsumeMail, twice).value, kGift);
    EXPECT_THAT(bob.Call(&C::ConsumeMail, twice), FailsWith(kNotFound));

    // Exactly ten days after a mail sent with a term of 10 is already too late. The older mail was
    // never claimed, so it is expiry alone that hides it and blocks the claim.
    SkipTime(days(10));
    EXPECT_EQ(bob.Call(&C::CountMail).value, 0);
    EXPECT_THAT(bob.Call(&C::ListMail).value, IsEmpty());
    EXPECT_THAT(bob.Call(&C::ConsumeMail, std::vector{mails[1].ItemKey}), FailsWith(kNotFound));
}

TEST_P(Contract, ARequestWhoseAnswerIsLostTakesEffectOnce) {
    Player& player = NewGuest();
    NewGuild(player, "Oaks", 5);
    // With two answers lost, the points reach the service more than once for a single call and
    // must be added once. The next call is a new request with the same arguments and must count
    // again, hence 20.
    player.transport.LoseAnswer("guild.addPoints", 2);
    EXPECT_THAT(player.Call(&C::AddGuildPoints, 10, ""), IsOk());
    EXPECT_THAT(player.Call(&C::AddGuildPoints, 10, ""), IsOk());
    EXPECT_EQ(player.Call(&C::OwnGuild).value.GuildPoint, 20);

    // Even when the client gives up, and it is the player who tries again.
    player.Call(&C::SendMail, player.id, kGift, "", 10);
    const std::vector keys{player.Call(&C::ListMail).value.at(0).ItemKey};
    player.transport.LoseAnswer("inbox.consume");
    // The mail was consumed although the player saw a failure. The next claim of the same keys
    // must therefore still hand over the gift, or it would be lost. Once that answer has arrived,
    // a further claim finds nothing.
    EXPECT_THAT(player.Call(&C::ConsumeMail, keys), FailsWith(services::kNoAnswer));
    player.transport.Heal();
    EXPECT_EQ(player.Call(&C::ConsumeMail, keys).value, kGift);
    EXPECT_THAT(player.Call(&C::ConsumeMail, keys), FailsWith(kNotFound));
}

TEST_P(Contract, ALateSaveNeverOverwritesANewerOne) {
    Player& player = NewGuest();
    std::optional<Status> late;
    player.transport.Delay("storage.write", 3, 1);
    // Started on the client directly, because Call would wait for the answer and the newer save
    // could not overtake this one. The service must refuse the late arrival as stale instead of
    // storing whatever comes last.
    player.client.WriteStorage(&player, "Data", "older", [&](const Status& status) { late = status; });
    EXPECT_THAT(player.Call(&C::WriteStorage, "Data", "newer"), IsOk());
    StepUntil([&] { return late.has_value(); });
    EXPECT_THAT(*late, FailsWith(kStaleWrite));
    EXPECT_EQ(player.Call(&C::ReadStorage, "Data").value, "newer");
}

TEST_P(Contract, ARepeatedCallStaysWithTheAccountThatMadeIt) {
    Player& device = NewGuest();
    // The save is dropped, so the client still has it to repeat when the device moves to another
    // account. If the repeat went out under the new session, the new account would receive the
    // first one's data.
    device.transport.Drop("storage.write", 2);
    device.client.WriteStorage(&device, "Data", "the first account's", [](const Status&) {});
    device.secret = NewSecret();
    device.SignIn();
    StepFor(5);
    EXPECT_THAT(device.Call(&C::ReadStorage, "Data"), FailsWith(kNotFound));
}

TEST_P(Contract, RacesHaveOneWinner) {
    constexpr int kRacers = 8;
    Player& master = NewGuest();
    // The master holds one of the two seats, so just one racer can join.
    const std::string guild = NewGuild(master, "Oaks", 2);
    master.Call(&C::SendMail, master.id, kGift, "", 10);
    const std::string mail = master.Call(&C::ListMail).value.at(0).ItemKey;

    std::vector<Request> seat, nickname, claim, samePoints, points, signIn;
    for (int i = 0; i < kRacers; ++i) {
        const std::string token = NewGuest().token;
        const std::string n = std::to_string(i);
        // All racers use the request id "seat", each under a different account. Ids count per
        // account, otherwise the losers would be answered as repeats of the winner and not with
        // kGuildFull.
        seat.push_back({"guild.join", token, "seat", R"({"extra":"","guild_id":")" + guild + "\"}"});
        nickname.push_back({"account.nickname", token, "name", R"({"nickname":"Oak"})"});
        // One session but a different id each time, so these are rival claims and not repeats: one
        // is paid and the others find nothing.
        claim.push_back({"inbox.consume", master.token, "claim" + n, R"({"keys":[")" + mail + "\"]}"});
        // Eight copies of one request are all answered with success but add 100 once, while the
        // eight below have ids of their own and add 1 each: 100 + 8 = 108.
        samePoints.push_back({"guild.addPoints", master.token, "same", R"({"points":100,"extra":""})"});
        points.push_back({"guild.addPoints", master.token, "points" + n, R"({"points":1,"extra":""})"});
        signIn.push_back({"account.guestSignIn", "", n, R"({"secret":")" + std::string(40, 's') + "\"}"});
    }
    EXPECT_EQ(Race(seat, kGuildFull), 1);
    EXPECT_EQ(Race(nickname, kTaken), 1);
    EXPECT_EQ(Race(claim, kNotFound), 1);
    EXPECT_EQ(Race(samePoints, {}), kRacers);
    EXPECT_EQ(Race(points, {}), kRacers);
    EXPECT_EQ(master.Call(&C::OwnGuild).value.GuildPoint, 100 + kRacers);

    // Of simultaneous first sign-ins all succeed, and exactly one session is left standing.
    EXPECT_EQ(Race(signIn, {}), kRacers);
    std::vector<Request> checks;
    for (const Request& request : signIn) {
        // Sending a sign-in again returns the answer recorded for its id, with the token it gave
        // then, so this collects the tokens without opening new sessions. The 64 characters after
        // the key are the token.
        const std::string body = service().Handle(request).body;
        const std::string key = R"("access_token":")";
        checks.push_back({"session.check", body.substr(body.find(key) + key.size(), 64), "", "{}"});
    }
    EXPECT_EQ(Race(checks, kSessionReplaced), 1);
}

// One player's saves take turns however they arrive: copies of one request are all answered alike and
// stored once (a log line too, which no check refuses twice), another request under the same id changes
// nothing, the latest save of a session is the one kept, and no race lets a player keep more keys than
// allowed.
TEST_P(Contract, RacingSavesOfOnePlayerTakeTurns) {
    constexpr int kRacers = 8;
    constexpr int kMaxKeys = 16;
    const std::string token = NewGuest().token;
    // Pastes its arguments into the JSON unescaped, so pass only text without quotes, backslashes
    // or control characters.
    const auto save = [&](const std::string& id, const std::string& key, const std::string& value,
                          int sequence) {
        return Request{"storage.write", token, id,
                       R"({"key":")" + key + R"(","value":")" + value + R"(","sequence":)" +
                           std::to_string(sequence) + "}"};
    };
    const auto stored = [&] {
        return service().Handle({"storage.read", token, "", R"({"key":"Data"})"}).body;
    };
    std::vector<Request> copies, logged, reused, sequenced, keys;
    for (int i = 0; i < kRacers; ++i) {
        const std::string n = std::to_string(i);
        copies.push_back(save("copy", "Data", "copied", 1));
        logged.push_back({"log.write", token, "log", R"({"table":"battles","entry":"won"})"});
        // Same id but a different value each time: whichever comes first owns the id, and the
        // others are refused and not answered as if they were copies.
        reused.push_back(save("reused", "Data", "reused " + n, 2));
        sequenced.push_back(save("sequence" + n, "Data", "sequence " + n, 10 + i));
        keys.push_back(save("key" + n, "Key" + n, "new", 1));
    }
    EXPECT_EQ(Race(copies, {}), kRacers);
    EXPECT_EQ(stored(), R"({"StorageValue":"copied"})");
    EXPECT_EQ(Race(logged, {}), kRacers);
    // Looks into the table itself, because the answers are alike whether the line was stored once
    // or eight times.
    Database(database_).Transact(Database::Access::Read, [](Sql& sql) {
        EXPECT_EQ(sql.Cell<int>("SELECT COUNT(*) FROM game_log WHERE entry = 'won'"), 1);
    });

    EXPECT_EQ(Race(reused, kRequestReused), 1);
    EXPECT_THAT(stored(), testing::StartsWith(R"({"StorageValue":"reused )"));

    // How many succeed depends on the order of arrival. If sequence 17 comes first, the other
    // seven are stale and one wins, while in rising order all eight do. In either case 17 is what
    // remains, the save that wrote "sequence 7".
    EXPECT_GE(Race(sequenced, kStaleWrite), 1);
    EXPECT_EQ(stored(), R"({"StorageValue":"sequence )" + std::to_string(kRacers - 1) + "\"}");

    // "Data" is one key and this loop adds 14 more, for i from 2 to 15, which makes 15 of the 16
    // allowed. One place is left for the eight racers. Sequence 1 is accepted here although "Data"
    // stands at 17, because sequences count per key.
    for (int i = 2; i < kMaxKeys; ++i) {
        const std::string n = std::to_string(i);
        ASSERT_EQ(service().Handle(save("fill" + n, "Fill" + n, "x", 1)).status, kStatusOk);
    }
    EXPECT_EQ(Race(keys, kTooLarge), 1);
}

TEST_P(Contract, HostileArgumentsAreRefusedAndChangeNothing) {
    Player& player = NewGuest();
    player.Call(&C::WriteStorage, "Data", "intact");
    // The value is pasted as raw JSON, so callers add the quotes themselves, and write("7") sends
    // a number. The sequence 99 lies above that of the stored save, so a body accepted by mistake
    // would overwrite it and not be turned away as stale.
    const auto write = [](const std::string& value, const std::string& sequence = "99") {
        return R"({"key":"Data","value":)" + value + R"(,"sequence":)" + sequence + "}";
    };
    // Besides broken JSON these cover a repeated field, wrong types, bytes that are not UTF-8, a
    // zero character, and numbers that are fractional or out of range, such as 2^64 - 1. A million
    // nested brackets must be refused without exhausting the stack. The last body is longer than
    // kMaxBodyBytes by construction.
    const std::vector<std::pair<std::string, Error>> cases{
        {"", kBadRequest},
        {"[]", kBadRequest},
        {"{}", kBadRequest},
        {R"({"key":"Data","value":"cut)", kBadRequest},
        {R"({"key":"Data","value":"x","sequence":99,"value":"y"})", kBadRequest},
        {write("7"), kBadRequest},
        {write("null"), kBadRequest},
        {write("\"\xff\xfe\""), kBadRequest},
        {write(R"("a\u0000b")"), kBadRequest},
        {write("\"x\"", "\"99\""), kBadRequest},
        {write("\"x\"", "1.5"), kBadRequest},
        {write("\"x\"", "1e999"), kBadRequest},
        {write("\"x\"", "18446744073709551615"), kBadRequest},
        {write(std::string(1'000'000, '[') + std::string(1'000'000, ']')), kBadRequest},
        {write('"' + std::string(3'000'000, 'x') + '"'), kTooLarge},
        {write('"' + std::string(kMaxBodyBytes, 'x') + '"'), kTooLarge},
    };
    for (const auto& [body, error] : cases) {
        // Each body goes out under the same id "1" and still gets an error of its own, so a
        // refused request does not claim its id.
        EXPECT_THAT(player.Send({"storage.write", player.token, "1", body}), IsRefusal(error))
            << body.substr(0, 60);
    }
    // A call that changes something needs a request id, as that is how its repeats are recognised.
    // Reads are accepted without one.
    EXPECT_THAT(player.Send({"storage.write", player.token, "", write("\"x\"")}), IsRefusal(kBadRequest));
    EXPECT_THAT(player.Send({"storage.erase", player.token, "1", "{}"}), IsRefusal(kUnknownCall));
    EXPECT_EQ(player.Call(&C::ReadStorage, "Data").value, "intact");
}

TEST(Boards, TheTiersOfAllRankingsMake140Leaderboards) {
    std::multiset<std::string> codes;
    for (int family = 0; family < 200; ++family) {
        // Runs past both ends of the tiers on purpose, as it does past the families: pairs that
        // name no board must give an empty optional, which the condition skips.
        for (int tier = -1; tier < 30; ++tier) {
            if (const auto code = LeaderboardCode(family, tier)) {
                // Looking a code up again must lead back to the family it came from, so two
                // families can never share one.
                EXPECT_EQ(FindBoardFamily(*code)->number, family);
                codes.insert(*code);
            }
        }
    }
    // There are 176 valid pairs of family and tier but 140 distinct codes, so 36 pairs repeat a
    // code that another tier of the same family already has. The multiset keeps the repeats for
    // this count, and the set drops them for the next.
    EXPECT_EQ(codes.size(), 176);
    EXPECT_EQ(std::set(codes.begin(), codes.end()).size(), 140);
}

}  // namespace
}  // namespace backend::test
