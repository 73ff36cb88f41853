#pragma once

#include "game/player/game_data.h"

#include <array>
#include <string_view>
#include <utility>

namespace game {

class GameResult;
class Reward;

// Progress reports with their counts, in the order they are applied.
using MissionCounts = std::vector<std::pair<MissionType, int>>;

// The player's progression: quest lists, passes, the three events, attendance, progress on the maps and
// leaderboard tiers. One mission report reaches every quest list through AchieveMission.
class QuestData : public GameData {
public:
    // A lifetime counter.
    struct Mission {
        MissionType m{};
        int c = 0;
        void Describe(Fields& f);
    };

    // Progress on one row of Chart_Quest.
    struct QuestElement {
        QuestType t{};
        int c = 0;       // count
        bool g = false;  // claimed
        int l = 0;       // level reached, for achievements

        int GetMaxLv() const;
        void Describe(Fields& f);
    };

    // A list of quests. One with a period starts afresh at the first load or report after the period's end.
    class Quest {
    public:
        Quest() = default;
        Quest(const Quest&) = default;
        Quest& operator=(const Quest&) = default;
        virtual ~Quest() = default;

        virtual void CheckInit(DateTime serverTime);
        virtual void ResetQuest(DateTime serverTime);
        // Marks the quest claimed; the caller grants its rewards.
        virtual QuestElement& GetMissionReward(QuestType questType);
        virtual void AchieveQuest(QuestType questType, int count);
        virtual int GetTargetValue(QuestType questType);
        virtual bool IsAbleToGet(QuestType questType);
        virtual bool IsComplete(QuestType questType);
        // Time until the period ends; always zero for a list without one.
        virtual TimeSpan GetLeftTime(DateTime serverTime) const;
        virtual Reward GetReward(QuestType questType, int idx);

        QuestSort GetSort() const { return sort; }
        std::vector<QuestElement>& GetList() { return l_q; }
        // Adds the element when the quest has none yet.
        QuestElement& GetElement(QuestType questType);
        // Returns whether a new period began.
        bool CheckTimer(DateTime serverTime);
        bool IsQuestGetAble();
        bool IsTicker() { return IsQuestGetAble(); }
        std::vector<Reward> GetQuestRewards(QuestType questType);
        // Claims all that can be claimed and returns the rewards for the caller to grant.
        std::vector<Reward> GetAllReward();

        // Claimed quests add up to a score, which has rewards of its own.
        int GetScore() const;
        int GetMaxScore() const { return 100; }
        bool IsRewardGet(int idx) const;
        void GetReward(int idx) { l_g.push_back(idx); }
        void Describe(Fields& f);

        std::string last;  // start of the period
        std::vector<QuestElement> l_q;
        std::vector<int> l_g;  // claimed score rewards
        QuestSort sort{};
    };

    // A list whose period ends at midnight.
    class MidnightQuest : public Quest {
    public:
        TimeSpan GetLeftTime(DateTime serverTime) const override;
    };

    // The daily quests, renewed each midnight.
    class Daily : public MidnightQuest {
    public:
        void CheckInit(DateTime serverTime) override;
    };

    // The weekly quests, renewed when the week turns.
    class Week : public Quest {
    public:
        void CheckInit(DateTime serverTime) override;
        TimeSpan GetLeftTime(DateTime serverTime) const override;
    };

    // Claimed level by level against one growing count, and paid in Dia.
    class Achievement : public Quest {
    public:
        void CheckInit(DateTime serverTime) override;
        QuestElement& GetMissionReward(QuestType questType) override;
        int GetTargetValue(QuestType questType) override;
        bool IsAbleToGet(QuestType questType) override;
        bool IsComplete(QuestType questType) override;
        using Quest::GetReward;
        Reward GetReward(QuestType questType, int idx) override;
        static bool IsOnlyOneTime(QuestType questType);
    };

    // A chain that leads a new player through the game, one quest at a time.
    class GuideMission : public Quest {
    public:
        void CheckInit(DateTime serverTime) override;
        QuestElement& GetMissionReward(QuestType questType) override;
        void AchieveQuest(QuestType questType, int count) override;
        void Describe(Fields& f);

        QuestType parserID{};  // the current quest
    };

    // The guild's daily quests; only the login quest counts before the player joins a guild.
    class GuildQuest : public MidnightQuest {
    public:
        void CheckInit(DateTime serverTime) override;
        void AchieveQuest(QuestType questType, int count) override;
    };

    // The quests of the two-month event. Like every list without a period, it never renews itself.
    class Event2M : public Quest {
    public:
        void CheckInit(DateTime serverTime) override;
    };

    // The growth missions of the newest hero, which never renew themselves.
    class HeroGrowthMission : public Quest {
    public:
        void CheckInit(DateTime serverTime) override;
    };

    // Claims on a ladder of Chart_Pass rows with a free track and two paid ones.
    struct Pass {
        int score = 0;         // only for the kinds whose score is not derived from other progress
        bool isD = false;      // Dark track owned
        bool isB = false;      // Battle track owned
        std::vector<int> l_n;  // rows claimed on the Normal track
        std::vector<int> l_b;  // on the Battle track
        std::vector<int> l_d;  // on the Dark track

        // Marks the row claimed; the caller grants its rewards.
        void GetReward(PassSort sort, int id);
        bool IsClaimed(PassSort sort, int id) const;
        bool IsOwned(PassSort sort) const;
        std::vector<int> GetRewardAbleIds(PassKind passKind, PassSort sort, int atScore) const;
        bool IsPassRewardAble(PassKind passKind, int atScore) const;
        bool IsAllRewardGet(PassKind passKind, PassSort sort) const;
        void BuyPass(PassSort sort);
        void ClearPass();
        void Describe(Fields& f);
    };

    // Daily quests that feed the season's pass. Score beyond its last level buys extra boxes.
    class SeasonPass : public MidnightQuest {
    public:
        static constexpr int EXTRA_BOX_MAX = 10;
        static constexpr int EXTRA_BOX_ROW = 299;

        void CheckInit(DateTime serverTime) override;
        QuestElement& GetMissionReward(QuestType questType) override;
        // The level reached and the score of the next, or -1 at the top.
        std::pair<int, int> GetLvAndMax() const;
        bool IsAbleToGetExtraBox() const;
        std::vector<Reward> GetExtraBoxRewards() const;
        std::vector<int> GetRewardAbleIds(PassSort track) const;
        bool IsPassRewardAble() const;
        void Describe(Fields& f);

        Pass p;
        int extraBox = 0;  // boxes taken
    };

    // An event's daily missions, with the day's ticket purchases.
    class EventMission : public MidnightQuest {
    public:
        void ResetQuest(DateTime serverTime) override;
        void Describe(Fields& f);

        int buyTicket = 0;
    };

    // Each ticket fills a random cell of a 5x5 card, and each full line pays.
    struct Bingo {
        class Mission : public EventMission {
        public:
            void CheckInit(DateTime serverTime) override;
        };

        struct Shop {
            struct P {
                int id = 0;   // row of Chart_Bingo
                int cnt = 0;  // times bought
                void Describe(Fields& f);
            };

            std::vector<P> l_p;

            void Buy(int id);
            void Describe(Fields& f);
        };

        static constexpr int MAX_TICKET = 10;  // purchases per day
        static constexpr int TICKET_COST = 150;

        int MAX = 25;                    // cells
        std::vector<int> EXTRA{10, 25};  // finished cards needed for each extra box
        int ticket = 0;
        int seed = 0;          // flowers, the currency of the exchange
        std::vector<int> l_p;  // the row that each line pays
        std::vector<int> l_b;  // the row drawn into each cell, 0 while empty
        int r_cnt = 0;         // cards finished
        std::vector<int> l_r;  // the item type chosen for each extra box
        int i = 0;             // 1 once set up
        Mission mission;
        Shop shop;

        void CheckInit(DateTime serverTime);
        bool CheckTimer(DateTime serverTime) { return mission.CheckTimer(serverTime); }
        // An empty card with newly shuffled line rewards.
        void ResetBingo();
        // The rows of that "Sort", each as often as its "Max" says.
        static std::vector<int> GetParserIdsWithMax(int sort);
        // Spends a ticket and returns the cell and the row drawn, or -1 twice when nothing can be drawn.
        std::pair<int, int> DrawBingo();
        // The full lines: rows 0-4, columns 5-9, diagonals 10 and 11.
        std::vector<int> CheckBingo() const;
        std::vector<Reward> GetBingoRewards() const;
        static Reward GetReward(int id);
        void AddResetCnt(int cnt) { r_cnt += cnt; }
        bool IsAbleToGetExtraBox() const;
        void Describe(Fields& f);
    };

    struct Roulette {
        class Mission : public EventMission {
        public:
            void CheckInit(DateTime serverTime) override;
        };

        static constexpr int MAX_TICKET = 5;  // purchases per day
        static constexpr int TICKET_COST = 100;

        int ticket = 0;
        int draw = 0;          // spins made
        std::vector<int> l_g;  // milestones claimed
        Mission mission;

        void CheckInit(DateTime serverTime) { mission.CheckInit(serverTime); }
        bool CheckTimer(DateTime serverTime) { return mission.CheckTimer(serverTime); }
        // Spends that many tickets, or none when fewer are held.
        void Draw(int cnt);
        bool IsAlreadyGet(int id) const;
        void Describe(Fields& f);
    };

    // The dice board.
    struct Board {
        class Mission : public EventMission {
        public:
            void CheckInit(DateTime serverTime) override;
        };

        static constexpr int STRAT = 48;       // the start cell
        static constexpr int MAX_TICKET = 10;  // purchases per day
        static constexpr int TICKET_COST = 100;

        int d = 0;             // dice
        int s = 0;             // stars
        int idx = -1;          // the piece's cell; -1 until set up
        std::vector<int> l_g;  // milestones claimed
        Mission mission;

        void CheckInit(DateTime serverTime);
        bool CheckTimer(DateTime serverTime) { return mission.CheckTimer(serverTime); }
        void GetReward(int milestone) { l_g.push_back(milestone); }
        bool IsAlreadyGet(int milestone) const;
        void Describe(Fields& f);
    };

    // A seven-day calendar. The continuous one starts again after a missed day; the normal one waits.
    struct Attendance {
        static constexpr int NORMAL = 0;
        static constexpr int CONTINUOUS = 1;

        int sort = NORMAL;
        std::string l;  // last attendance
        int d = 0;      // days attended in this round

        void CheckInit(int calendar);
        TimeSpan GetLeftTime(DateTime serverTime) const;
        bool IsAbleToGet(DateTime serverTime) const;
        // Days of the round that count as attended now.
        int GetDay(DateTime serverTime) const;
        void Attend(DateTime serverTime);
        void Describe(Fields& f);
    };

    // Progress on one map type.
    struct Map {
        // Progress on one map id; on an endless map, on one of its stages.
        struct Stage {
            Stage() = default;
            Stage(int mapID, int stage) : id(mapID), s(stage) {}

            bool IsAlreadyGet(int idx) const;
            void ReceiveReward(int idx) { l_r.push_back(idx); }
            // What a sweep pays: the best record, up to a million.
            float GetSotangReward() const;
            void Describe(Fields& f);

            int id = 0;
            int s = 0;             // stage
            int wave = 0;          // best wave
            int p = 0;             // played
            int w = 0;             // won
            int l = 0;             // lost
            std::vector<int> l_r;  // stage rewards claimed
            float r = 0;           // best record
        };

        Map() = default;
        explicit Map(MapType type) : t(type) {}

        void Play(const GameResult& result);
        // Renumbers heretic stages from when five stages stood for today's one. Runs once.
        void CheckRenewal();
        Stage* GetStage(int id);
        const Stage* GetStage(int id) const;
        Stage* GetStage(int id, int stage);
        const Stage* GetStage(int id, int stage) const;
        // The record with the highest map id, or with the highest stage; null when nothing was played.
        const Stage* GetMaxMapID() const;
        const Stage* GetMaxStageData() const;
        // Throws when nothing was played.
        int GetMaxStage() const;
        int GetClearCount(int mapID) const;
        int GetPlayCount(int mapID) const;
        void Describe(Fields& f);

        MapType t{};
        std::vector<Stage> l_s;
        int p = 0;       // played
        int p_s = 0;     // map id of the last battle
        float r = 0;     // best record
        float r_p = 0;   // best record before the last battle
        int e = 0;       // event points
        bool b = false;  // CheckRenewal has run
    };

    // The league in one kind of ranked play, and the seasons already rewarded.
    struct Rank {
        struct R {
            int c = 0;  // the board's rotation
            int r = 0;  // placing
            void Describe(Fields& f);
        };

        RankType t{};
        RankTier ti{};
        std::vector<R> l_r;

        void Init(RankType type, RankTier tier);
        void Describe(Fields& f);
    };

    // Stands for "never", so that the first login and attendance are due at once.
    static constexpr std::string_view LONG_AGO = "02/26/1992 00:00:00";

    static QuestData& info();
    void Check() override;
    void Describe(Fields& f);

    std::array<Quest*, 11> All();
    // Null for a sort that has no list.
    Quest* GetQuest(QuestSort sort);
    QuestElement& GetQuestElement(QuestSort sort, QuestType type);
    int GetMissionCount(MissionType t) const;
    // Lists whose period has ended by `serverTime` start afresh first; pass the zero date to leave them be.
    void AchieveMission(const MissionCounts& missions, DateTime serverTime);
    void AchieveQuest(QuestType questType, int count, DateTime serverTime);

    std::vector<std::pair<PassKind, Pass*>> AllPass();
    Pass& GetPass(PassKind kind);

    bool IsLoginDue(DateTime serverTime) const;
    std::array<Attendance*, 2> ListAttendance() { return {&_n, &_c}; }
    Attendance& GetAttendance(int sort);

    void PlayMap(const GameResult& result);
    Map* GetMap(MapType t);
    const Map* GetMap(MapType t) const;
    // The stage after the highest one played, won or not; 0 when none was.
    int GetMaxStage(MapType t) const;

    void CheckRank();
    RankTier GetTier(RankType t) const;
    const Rank::R* GetRankRecord(RankType t, int rotation) const;
    void AddRank(RankType rankType, RankTier tier, int rank, int rotation);
    void UpgradeTier(RankType rankType, RankTier tier);

    int p = 0;          // battles played
    int w = 0;          // won
    int l = 0;          // lost
    std::string login;  // last daily login
    HeroGrowthMission n_h24;
    GuideMission g_m;
    Daily day;
    Week week;
    Achievement achiev;
    GuildQuest guild;
    Event2M m2;
    std::vector<Mission> l_m;
    SeasonPass sp24;
    Pass n_p;                                                                          // normal stages
    Pass l_p;                                                                          // account level
    Pass l_e;                                                                          // event
    Pass l_me;                                                                         // Medusa
    Pass l_pe;                                                                         // Penguin
    Pass p_110, p_112, p_106, p_108, p_109, p_102, p_104, p_103, p_107, p_114, p_115;  // by hero
    Pass ad;
    Bingo bingo13;
    Roulette roulette;
    Board board13;
    Attendance _n;  // normal
    Attendance _c;  // continuous
    std::vector<Map> l_map;
    int m = 0;  // wins less losses on unbeaten normal stages, within -8..4
    std::vector<Rank> l_r;

private:
    Rank& GetOrAddRank(RankType type, RankTier tier);
};

}  // namespace game
