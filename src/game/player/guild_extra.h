#pragma once

#include "game/catalogue/player_types.h"
#include "game/foundation/date_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

// What the game keeps in the free-form field of a guild's backend record.
struct GuildExtra {
    struct DaySeed {
        int day = 0;  // counted from 1970
        int seed = 0;
    };

    SystemLanguage la{};  // the founder's flag
    std::string ex;       // notice
    int r = 0;            // random number drawn at the founding
    int lv = 0;           // reserved
    int e = 0;            // reserved
    bool l = false;       // closed to newcomers

    // An empty text gives the defaults; any other that is not a record throws.
    static GuildExtra FromJson(std::string_view text);
    std::string ToJson() const;
    // The same for all members of the player's guild on one day, so that they see the same shop and bans.
    static DaySeed GetTodaySeed(DateTime now);
    void Describe(Fields& f);
};

// What the game keeps in the free-form field of a member's backend record. Only that member writes it.
struct MemberExtra {
    // An entry of the guest book.
    struct Book {
        std::string s;  // text
        std::string d;  // when it was written
        int i = 0;      // index
        void Describe(Fields& f);
    };

    // The week's bests in the first guild dungeon.
    struct Dungeon_1 {
        std::string l;  // last result
        int b = 0;      // bosses killed
        float r = 0;    // record

        // Forgets the bests once their week is over.
        void CheckTimer(DateTime now);
        void SetRecord(DateTime now, int bossKill, float record);
        void Describe(Fields& f);
    };

    // The week's best in the second guild dungeon.
    struct Dungeon_2 {
        std::string l;  // last result
        int r = 0;      // seconds

        void CheckTimer(DateTime now);
        void SetRecord(DateTime now, int seconds);
        void Describe(Fields& f);
    };

    // The backend keeps at most 64 KB of a member's record, and one too large fails every later write of
    // it: posts, deletions, dungeon records and donations alike. So the book keeps its newest entries only,
    // and a post is cut to a length that keeps the whole book well under that size.
    static constexpr size_t kBookEntriesKept = 50;
    static constexpr size_t kBookPostLength = 100;  // characters
    static std::string CapPost(std::string text);

    MemberExtra() = default;
    explicit MemberExtra(std::string userID) : uid(std::move(userID)) {}

    // A member who never stored anything gives the defaults; any other text that is not a record throws.
    static MemberExtra FromJson(std::string_view text);
    std::string ToJson() const;
    // Fills in the player's own flag and selected hero.
    MemberExtra& Create();
    void Check();
    // Takes id and nickname from the member's row in the backend's list.
    void SetUi(std::string uuid, std::string nickname);
    // Numbers the entry after the largest; the oldest entries go once the book is full.
    void AddBook(std::string text, DateTime now);
    void RemoveBook(int i);
    bool IsMe() const;
    void Describe(Fields& f);

    std::string uid;
    SystemLanguage la{};    // flag
    UnitType h{};           // hero shown
    int l = 0;              // account level
    int h_l = 0;            // that hero's level
    std::string n;          // nickname
    std::vector<Book> l_b;  // oldest first
    Dungeon_1 d1;
    Dungeon_2 d2;
};

}  // namespace game
