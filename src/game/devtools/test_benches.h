#pragma once

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "game/coop/match_making.h"
#include "game/foundation/base_component.h"

namespace game {

// Converts what is typed into its field for the charts: numbers rescaled onto a range, or monster prefabs
// into their chart ids. The result shows under the field, ready to copy.
class TestScript : public BaseComponent {
public:
    void Load(const Element& element) override;

    // Every number of the text, rescaled linearly from the list's own range onto [min, max], two decimals a
    // line. A list whose numbers are all the same goes to `min`; pieces that are no number are left out.
    static std::string Convert(std::string_view original, float min, float max);
    // The ids of the Chart_Mon rows of each prefab named in the text, in chart order, one a line.
    static std::string ConvertMon(std::string_view original);

    std::string original;
    float min = 7;
    float max = 1000;

private:
    void Show(const std::string& result);

    Handle<InputField> field;
    Handle<Label> tResult;
};

// Starts a co-op session straight from its scene, without the title and the lobby: signs in as a guest, loads
// the record and enters a room of the scene's `mode`. What happens shows on the scene.
class TestScene : public BaseComponent {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    MatchMode mode = MatchMode::Random;

private:
    void Report(const std::string& line);

    Handle<Label> tState;
};

// A bench for the backend, as the signed-in player: mails an item to the player's own inbox, reads back the
// player's own stored record, and copies one player's record to another. The backend serves a stored record
// to its owner alone: copying between players needs the server's administrator's key (the setting
// `adminKey`), which a player never has.
class ClientServer : public BaseComponent {
public:
    static constexpr const char* kStorageKey = "Data";
    static constexpr int kMailDays = 7;

    void Load(const Element& element) override;
    void OnCreate() override;

    void OnClick_InboxSendItemPlayer();
    void Copy();

    // What the bench has reported, oldest first; it shows on screen and goes to the log.
    const std::vector<std::string>& lines() const { return lines_; }

    std::string playerId = "PLAYER_ID";
    // With both set, Copy copies the record of the one to the other.
    std::string uidSrc;
    std::string uidDst;
    std::string msg;
    int rewardType = 0;
    int cnt = 0;

private:
    void Report(std::string line);

    Handle<Label> tLog;
    std::vector<std::string> lines_;
};

}  // namespace game
