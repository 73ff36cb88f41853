#pragma once

#include "engine/scene/node.h"
#include "game/catalogue/battle_types.h"
#include "game/foundation/prelude.h"

namespace engine {
class Label;
class Widget;
}  // namespace engine

namespace game {

enum class RewardType : int;

// What all cards of the Special, Rank and Multi tabs have: a map with its name, its price, the cover that
// lies on it below its account level, and the way to its drop list.
class DungeonCard : public Component {
public:
    int mapID() const { return parserID; }
    void OnClick_ItemList();

    void Load(const Element& element) override;

protected:
    void ShowMap(int id);
    void UpdateLock();
    bool IsLocked() const { return oLock->IsActiveSelf(); }

    // The first stage not yet cleared, from 0.
    static int ReachedStage(MapType type);
    // The name by which a text shows the reward's icon.
    static std::string InlineIcon(RewardType type);

    int parserID = 0;  // the map's id

private:
    Handle<Label> tName;
    Handle<Label> tExplain;
    Handle<Label> tTicket;  // Null on a card whose map is free.
    Handle<Node> oLock;
    Handle<Label> tLock;
    Handle<Node> body_;  // the rows under the picture, hidden while the card is locked
    Handle<Widget> pictureTile_;
};

}  // namespace game
