/*
 * Fits the generic MixPopup to houses. HouseMixing supplies the types, events and calls that are
 * particular to houses, and the two classes only bind the templates to it, so neither has a body
 * of its own.
 */
#pragma once

#include "game/collection/houses/mix_popup.h"
#include "game/display/house_display.h"
#include "game/lobby_pages/camp/ui_house_element.h"
#include "game/player/house_rules.h"

namespace game {

class UiMixHouseElement : public UiMixElement<UiHouseElement> {};

// It has no state: aliases, constants and static functions only, so it serves as a template
// argument without an instance.
struct HouseMixing {
    using Record = HouseData::House;
    using Grade = HouseGrade;
    using Card = UiHouseElement;
    using Slot = UiMixHouseElement;
    static constexpr UEventType kCellTapped = UEventType::OnClick_HouseElement;
    static constexpr UEventType kFilter = UEventType::ShowHouse;
    static constexpr RewardType kReward = RewardType::House;

    static const Record* Get(std::int64_t id) { return HouseData::info().GetHouse(id); }
    static Record FromReward(const Reward& reward) { return reward.house(); }
    static int Level(const Record& house) { return house.l; }
    static Reward Product(HouseType t, HouseGrade g) { return Reward::GetReward(kReward, 1, t, g); }
    static bool IsAbleToMix(HouseGrade g) { return HouseRules::IsAbleToMix(g); }
    static std::string GradeName(HouseGrade g) { return HouseDisplay::GetGradeName(g); }
    static Color GradeColor(HouseGrade g) { return HouseDisplay::GetGradeColor(g); }
    // Merge names the houses by id, MergeAll only by grade; both pass the listener on to the API.
    static void Merge(const API::Ids& ids, API::Listener done) { API::MergeHouse(ids, done); }
    static void MergeAll(HouseGrade g, API::Listener done) { API::MergeHouseAll(g, done); }
};

// Merges houses of the camp's lists.
class Popup_Mix_House : public MixPopup<HouseMixing> {};

}  // namespace game
