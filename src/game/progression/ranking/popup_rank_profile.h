#pragma once

#include <string>
#include <vector>

#include "game/foundation/popups/ui_popup.h"
#include "game/player/rank_data.h"

namespace engine {
class Image;
class Label;
class Toggle;
}  // namespace engine

namespace game {

// Another player's entry on a board: the hero, pets and houses that played it, with a switch that mutes the
// player's chat on this device.
class Popup_RankProfile : public UIPopUp {
public:
    void SetUi(const RankData& rankData);
    void OnClick_ChatOnOff();
    // Copies the nickname.
    void OnClick_Nick();

    void Load(const Element& element) override;

    // The preference under which a nickname is muted.
    static std::string BanKey(const std::string& nickname) { return "ban_" + nickname; }

private:
    Handle<Image> hero;
    Handle<Image> flag;
    Handle<Image> bg;
    std::vector<Handle<Image>> l_pets;
    std::vector<Handle<Image>> l_structures;
    std::vector<Handle<Image>> l_consumables;
    Handle<Toggle> chatOnOff;
    Handle<Label> tNick;
    Handle<Label> tScore;
    std::string nick;
};

}  // namespace game
