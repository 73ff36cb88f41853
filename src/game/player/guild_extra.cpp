/*
 * Converts the guild's and the members' free-form backend fields to and from JSON, and keeps the
 * rules for what goes into them. Each type lists its keys once in Describe, which serves both
 * directions, so renaming a key there orphans the values already stored under it. Weekly bests are
 * reset lazily, by CheckTimer, and so may be out of date until it is called. The guest book is
 * bounded both in entries and in the length of each post.
 */
#include "game/player/guild_extra.h"

#include "game/catalogue/hero_helper.h"
#include "game/foundation/system_language.h"
#include "game/player/guild_cache.h"
#include "game/player/guild_life.h"
#include "game/player/inventory.h"
#include "game/player/local_saving.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "game/player/stored_dates.h"

namespace game {

namespace {

// What the backend lists for a member who has stored nothing.
constexpr std::string_view kNothingStored = "unknown";

// An empty date means that no result was ever set, so there is nothing to forget.
bool IsWeekOver(const std::string& lastResult, DateTime now) {
    return !lastResult.empty() && EndOfWeek(lastResult) <= now;
}

}  // namespace

GuildExtra GuildExtra::FromJson(std::string_view text) {
    return text.empty() ? GuildExtra() : game::FromJson<GuildExtra>(text);
}

std::string GuildExtra::ToJson() const {
    return game::ToJson(*this);
}

GuildExtra::DaySeed GuildExtra::GetTodaySeed(DateTime now) {
    const GuildCache* guild = GuildCache::info();
    if (!guild) {
        Fail("The player's guild has not been read");
    }
    const int day = (now - DateTime::UnixEpoch()).Days();
    // The product is meant to wrap, so the seed may be negative.
    const auto product =
        static_cast<int>(static_cast<unsigned>(day) * static_cast<unsigned>(guild->GuildExtra.r));
    // The remainder keeps the sign of the product. Day 20000 with r = 150000 gives 3000000000,
    // which wraps to -1294967296 and stays so here.
    return {day, product % std::numeric_limits<int>::max()};
}

void MemberExtra::Dungeon_1::CheckTimer(DateTime now) {
    if (IsWeekOver(l, now)) {
        b = 0;
        r = 0;
    }
}

void MemberExtra::Dungeon_1::SetRecord(DateTime now, int bossKill, float record) {
    // Has to run before l is renewed below; otherwise last week's bests would pass for this
    // week's.
    CheckTimer(now);
    // The two bests are kept apart and may come from different runs: 3 bosses and 500 stored, then
    // a run with 2 and 700, leave 3 and 700.
    b = std::max(b, bossKill);
    r = std::max(r, record);
    l = MainUiHelper::DateTimeToString(now);
}

void MemberExtra::Dungeon_2::CheckTimer(DateTime now) {
    if (IsWeekOver(l, now)) {
        r = 0;
    }
}

void MemberExtra::Dungeon_2::SetRecord(DateTime now, int seconds) {
    CheckTimer(now);
    r = std::max(r, seconds);
    l = MainUiHelper::DateTimeToString(now);
}

MemberExtra MemberExtra::FromJson(std::string_view text) {
    // The placeholder is not JSON, so it is caught before the parser, which would throw on it.
    return text.empty() || text == kNothingStored ? MemberExtra() : game::FromJson<MemberExtra>(text);
}

std::string MemberExtra::ToJson() const {
    return game::ToJson(*this);
}

MemberExtra& MemberExtra::Create() {
    la = ServerManager::Get().lan;
    h = LocalSaving::GetInventory().e_hero;
    const HeroData::Hero* hero = HeroData::info().GetHero(h);
    h_l = hero ? hero->lv : 1;
    // Written at founding and joining too, so that a member who has not played since shows a level.
    l = HeroData::info().GetAccountLv();
    return *this;
}

void MemberExtra::Check() {
    // Zero stands for a value that was never stored, as in a fresh or unreadable record.
    if (la == SystemLanguage{}) {
        la = SystemLanguage::Unknown;
    }
    if (h == UnitType{}) {
        h = HeroHelper::First_Hero;
    }
}

void MemberExtra::SetUi(std::string uuid, std::string nickname) {
    uid = std::move(uuid);
    n = std::move(nickname);
}

std::string MemberExtra::CapPost(std::string text) {
    size_t characters = 0;
    for (size_t byte = 0; byte < text.size(); ++byte) {
        // A character starts at every byte that does not continue one.
        const bool starts = (static_cast<unsigned char>(text[byte]) & 0xC0) != 0x80;
        // Only starting bytes are counted, and the cut falls just before the 101st character, so
        // no UTF-8 sequence is split: 101 letters of two bytes each shrink from 202 bytes to 200.
        if (starts && characters++ == kBookPostLength) {
            text.resize(byte);
            break;
        }
    }
    return text;
}

void MemberExtra::AddBook(std::string text, DateTime now) {
    // Entries 0, 1 and 4 make the next one 5. Deleting the largest frees its index for reuse, so
    // an index identifies an entry only while that entry is in the book.
    int index = 0;
    for (const Book& entry : l_b) {
        index = std::max(index, entry.i + 1);
    }
    l_b.push_back({CapPost(std::move(text)), MainUiHelper::DateTimeToString(now), index});
    if (l_b.size() > kBookEntriesKept) {
        l_b.erase(l_b.begin(), l_b.end() - kBookEntriesKept);
    }
}

void MemberExtra::RemoveBook(int i) {
    std::erase_if(l_b, [i](const Book& entry) { return entry.i == i; });
}

bool MemberExtra::IsMe() const {
    return GuildLife::IsMe(uid);
}

void GuildExtra::Describe(Fields& f) {
    f("la", la);
    f("ex", ex);
    f("r", r);
    f("lv", lv);
    f("e", e);
    f("l", l);
}

void MemberExtra::Describe(Fields& f) {
    f("uid", uid);
    f("la", la);
    f("h", h);
    f("l", l);
    f("h_l", h_l);
    f("n", n);
    f("l_b", l_b);
    f("d1", d1);
    f("d2", d2);
}

void MemberExtra::Book::Describe(Fields& f) {
    f("s", s);
    f("d", d);
    f("i", i);
}

void MemberExtra::Dungeon_1::Describe(Fields& f) {
    f("l", l);
    f("b", b);
    f("r", r);
}

void MemberExtra::Dungeon_2::Describe(Fields& f) {
    f("l", l);
    f("r", r);
}

}  // namespace game
