#pragma once

#include "game/lobby/dungeons/dungeon_card.h"

namespace game {

// The card of one map with a leaderboard, named by the attribute `parserID`. It shows the player's best.
class RecordCard : public DungeonCard {
public:
    void UpdateUi();
    void OnClick_Rank();

    void Load(const Element& element) override;
    void OnCreate() override { ShowMap(parserID); }

protected:
    explicit RecordCard(int defaultMapID) { parserID = defaultMapID; }

private:
    Handle<Label> tRecord;
};

// A ranked map that is played alone, for tickets.
class UiDungeon_Rank : public RecordCard {
public:
    UiDungeon_Rank() : RecordCard(kAutoChessMap) {}

    virtual void OnClick_Start();

    void Load(const Element& element) override;

private:
    static constexpr int kAutoChessMap = 303;
};

// The co-op map, which is entered through its own popup.
class UiDungeon_Coop : public RecordCard {
public:
    UiDungeon_Coop() : RecordCard(kCoopMap) {}

    void OnClick_Enter();

    void Load(const Element& element) override;

private:
    static constexpr int kCoopMap = 601;
};

}  // namespace game
