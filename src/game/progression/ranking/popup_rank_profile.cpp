/*
 * Fills a popup from one RankData record and lets the viewer mute that player or copy the
 * nickname. SetUi must come first, since it stores the nickname both click handlers use. Slots for
 * pets, structures and consumables are held as handles to their icons, and a slot's active state
 * tells both whether it is visible and whether it is taken.
 */
#include "game/progression/ranking/popup_rank_profile.h"

#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/map_helper.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/map_display.h"
#include "game/display/pet_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/player/rank_data.h"
#include "game/player/user_option.h"

namespace game {

namespace {

// The house whose picture is the background of a camp without one.
constexpr int kDefaultBackground = 301;

// Keeps the icon, not the slot; the slot is reached later as the icon's parent, so each icon must
// be a direct child of its slot.
std::vector<Handle<Image>> SlotsIn(const Node* parent) {
    std::vector<Handle<Image>> slots;
    for (Node* slot : parent->children()) {
        slots.emplace_back(slot->Find<Image>("icon"));
    }
    return slots;
}

void Disable(const std::vector<Handle<Image>>& slots) {
    for (const Handle<Image>& slot : slots) {
        slot->node()->parent()->SetActive(false);
    }
}

// Fills the first free slot, if there is one.
void Fill(const std::vector<Handle<Image>>& slots, const std::string& sprite) {
    for (const Handle<Image>& slot : slots) {
        // An inactive slot counts as free, so Disable has to run before a new set is filled in.
        // Once all slots are taken, further sprites are dropped: with three slots, a fourth
        // structure is not shown.
        if (!slot->node()->parent()->IsActiveSelf()) {
            slot->SetSprite(sprite);
            slot->node()->parent()->SetActive(true);
            return;
        }
    }
}

}  // namespace

REGISTER_COMPONENT(Popup_RankProfile);

void Popup_RankProfile::Load(const Element& element) {
    UIPopUp::Load(element);
    hero = node()->Find<Image>("hero");
    flag = node()->Find<Image>("flag");
    bg = node()->Find<Image>("bg");
    l_pets = SlotsIn(node()->Find("pets"));
    l_structures = SlotsIn(node()->Find("structures"));
    l_consumables = SlotsIn(node()->Find("consumables"));
    chatOnOff = node()->Find<Toggle>("chatOnOff");
    tNick = node()->Find<Label>("tNick");
    tScore = node()->Find<Label>("tScore");
    Expose("OnClick_ChatOnOff", &Popup_RankProfile::OnClick_ChatOnOff);
    Expose("OnClick_Nick", &Popup_RankProfile::OnClick_Nick);
}

void Popup_RankProfile::SetUi(const RankData& rankData) {
    hero->SetSprite(HeroDisplay::GetHeroLobby(rankData.h, rankData.sk));
    Disable(l_pets);
    // Pet i goes into slot i; pets beyond the last slot are left out.
    for (size_t i = 0; i < rankData.l_p.size() && i < l_pets.size(); ++i) {
        l_pets[i]->SetSprite(PetDisplay::GetLobbyIcon(rankData.l_p[i]));
        l_pets[i]->node()->parent()->SetActive(true);
    }
    Disable(l_structures);
    Disable(l_consumables);
    // The default goes in first and a Bg house in the loop replaces it. If the record lists
    // several, the last one stays.
    bg->SetSprite(ChartManager::GetData(Chart::Chart_Housing, kDefaultBackground, "Resource"));
    for (const HouseType house : rankData.l_h) {
        switch (HouseHelper::GetSort(house)) {
        case HouseSort::Bg:
            bg->SetSprite(ChartManager::GetData(Chart::Chart_Housing, ToInt(house), "Resource"));
            break;
        case HouseSort::Consumable:
            Fill(l_consumables, HouseDisplay::GetLobbyIcon(house));
            break;
        case HouseSort::Structure:
            Fill(l_structures, HouseDisplay::GetLobbyIcon(house));
            break;
        }
    }
    nick = rankData.n;
    tNick->SetText(nick);
    tScore->SetText(MapDisplay::GetRankRecord(rankData.t, static_cast<double>(rankData.r)));
    flag->node()->SetActive(rankData.la != SystemLanguage::Unknown);
    if (rankData.la != SystemLanguage::Unknown) {
        flag->SetSprite(UserOption::GetCountryResource(rankData.la));
    }
    // Only the presence of the key means muted; its value is not read here. Setting the toggle
    // silently keeps this from counting as a change by the user.
    chatOnOff->SetOnWithoutNotify(Preferences::HasKey(BanKey(nick)));
}

void Popup_RankProfile::OnClick_ChatOnOff() {
    // The stored preference, not the toggle, decides which way to switch, and the toggle is then
    // set to match. For the nickname Bob the key is "ban_Bob".
    const std::string key = BanKey(nick);
    if (Preferences::HasKey(key)) {
        Preferences::DeleteKey(key);
        chatOnOff->SetOnWithoutNotify(false);
        return;
    }
    Preferences::SetInt(key, 1);
    chatOnOff->SetOnWithoutNotify(true);
    ToastManager::SetText(Lan::Get("Str_BanChat"));
}

void Popup_RankProfile::OnClick_Nick() {
    Clipboard::Set(nick);
}

}  // namespace game
