/*
 * Prints the chances of a box at one level, with buttons to step through its levels. GoTo is the
 * way in: it stores the box, finds how many levels it has, settles the level and calls Refill,
 * which each popup overrides to read the chart and fill its cells. Load must come first, as it
 * finds the template cells that Refill and the grade texts build on. Levels count from zero inside
 * and from one in the chart and on screen.
 */
#include "game/collection/shop/popup_box_per.h"

#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/house_helper.h"
#include "game/catalogue/pet_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/collection/shop/box_odds.h"
#include "game/display/hero_display.h"
#include "game/display/house_display.h"
#include "game/display/item_display.h"
#include "game/display/pet_display.h"
#include "game/display/tower_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/foundation/popups/reward_popups.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_simple.h"

namespace game {
namespace {

// Level 0 reads column "Lv_1".
std::string LevelColumn(int lv) {
    return fmt::format("Lv_{}", lv + 1);
}

// A box without a row gives no weights, which the callers show as nothing on offer.
std::vector<float> Weights(ShopID box, int lv) {
    if (!ChartManager::IsIDExist(Chart::Chart_BoxPer, box)) {
        return {};
    }
    return ChartManager::GetFloatList(Chart::Chart_BoxPer, box, LevelColumn(lv));
}

// One text per grade of the chart, each in its grade's colour.
template <class ColorOf>
void MakeGradeTexts(std::vector<Handle<Label>>& texts, Chart grades, ColorOf colorOf) {
    // The list must already hold its template text. The colour follows the row's id, while
    // ShowGradeShares names a text by its position, so the chart's ids need to run 0, 1, 2 in
    // order for the two to agree.
    size_t index = 0;
    for (const ChartRow& row : ChartManager::GetChart(grades)) {
        ShowCell(texts, index++)->SetColor(colorOf(row.id()));
    }
}

// Each grade's share, shown only where it is above nothing.
template <class NameOf>
void ShowGradeShares(std::vector<Handle<Label>>& texts, const std::vector<float>& weights, NameOf nameOf) {
    const std::vector<float> shares = box_odds::Shares(weights);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Weights 3 and 1 show 75 and 25. A text beyond the weights gets 0 and is hidden, so a
        // short or empty list leaves no stale figure on screen.
        const float share = i < shares.size() ? shares[i] : 0.f;
        texts[i]->SetText(Lan::Format("Str_ItemPercentage", nameOf(static_cast<int>(i)), share));
        texts[i]->node()->SetActive(share > 0);
    }
}

void ShowInfoOnTap(UiSimple& cell, const Tracked* owner, const Reward& reward) {
    // The reward is captured by value because the tap comes long after the caller's temporary is
    // gone.
    cell.AddCallBack(owner, [reward] { PopUpManager::Show<Popup_RewardInfo>()->SetReward(reward); });
}

}  // namespace

REGISTER_COMPONENT(Popup_BoxItemPer);
REGISTER_COMPONENT(Popup_BoxTowerPer);
REGISTER_COMPONENT(Popup_BoxPetPer);
REGISTER_COMPONENT(Popup_BoxPetList);

void BoxOddsPopup::Load(const Element& element) {
    UIPopUp::Load(element);
    tLv = node()->Find<Label>("tLv");
    // Both buttons wrap round: with three levels, Next from level 2 goes to 0 and Prev from 0 goes
    // to 2.
    Expose("OnClick_Next", [this] { GoTo((lv + 1) % maxLv, shopID); });
    Expose("OnClick_Prev", [this] { GoTo(lv == 0 ? maxLv - 1 : lv - 1, shopID); });
}

void BoxOddsPopup::GoTo(int level, ShopID box) {
    shopID = box;
    // At least one level is assumed even when the chart gives none. That keeps the clamp's upper
    // bound from falling below zero and the remainder in OnClick_Next from dividing by zero.
    maxLv = std::max(1, ChartManager::GetDataInt(Chart::Chart_BoxPer, box, "MaxLv"));
    lv = std::clamp(level, 0, maxLv - 1);
    tLv->SetText(fmt::format("{}", lv + 1));
    // Comes last, since Refill reads the box and level set above.
    Refill();
}

void Popup_BoxItemPer::Load(const Element& element) {
    BoxOddsPopup::Load(element);
    listElements.emplace_back(node()->Find<Label>("tElement"));
    MakeGradeTexts(listElements, Chart::Chart_Grade,
                   [](int id) { return ItemDisplay::GetGradeColor(ItemGrade{id}); });
}

void Popup_BoxItemPer::Refill() {
    ShowGradeShares(listElements, Weights(shopID, lv),
                    [](int grade) { return ItemDisplay::GetItemGradeName(ItemGrade{grade}); });
}

void Popup_BoxTowerPer::Load(const Element& element) {
    BoxOddsPopup::Load(element);
    listSimples.emplace_back(node()->Find<UiSimple>("uiSimple"));
}

void Popup_BoxTowerPer::Refill() {
    // Hidden before anything is read, so a box with no weights ends up empty instead of keeping
    // the last level's cells.
    HideCells(listSimples);
    const box_odds::TowerCell cell =
        box_odds::TowerCell::Parse(ChartManager::GetData(Chart::Chart_BoxPer, shopID, LevelColumn(lv)));
    // The total includes the extra weight, which has no cell of its own, so the printed shares can
    // add up to less than 100.
    const float total = cell.Total();
    if (total <= 0) {
        return;
    }
    const std::vector<UnitType> towers = TowerHelper::GetAllTowers();
    // A grade's weight is split evenly among its towers, so they are counted first.
    int ofGrade[3] = {0, 0, 0};
    for (const UnitType tower : towers) {
        const int grade = ToInt(TowerHelper::GetTowerGrade(tower));
        if (grade >= 0 && grade < 3) {
            ++ofGrade[grade];
        }
    }
    size_t index = 0;
    for (int grade = 0; grade < 3; ++grade) {
        for (const UnitType tower : towers) {
            if (ToInt(TowerHelper::GetTowerGrade(tower)) != grade) {
                continue;
            }
            UiSimple* shown = ShowCell(listSimples, index++);
            // The count cannot be zero here, as this tower is part of it. With weight 60, four
            // towers in the grade and a total of 125, each shows 60 / 4 * 100 / 125 = 12%.
            const float share = cell.tower[grade] / static_cast<float>(ofGrade[grade]) * 100 / total;
            shown->SetUi(fmt::format("{:.3f}%", share), TowerDisplay::GetTowerRewardIcon(tower));
            ShowInfoOnTap(*shown, this, Reward::GetReward(RewardType::Tower, 1, ToInt(tower)));
        }
    }
    for (int grade = 0; grade < 3; ++grade) {
        const std::vector<UnitType> heroes = HeroHelper::GetGradeHeroes(HeroGrade{grade});
        const float chance = HeroHelper::GetHeroGachaPercentage(HeroGrade{grade});
        for (const UnitType hero : heroes) {
            UiSimple* shown = ShowCell(listSimples, index++);
            // The hero weight is split by the grade's chance, then evenly within the grade. A
            // chance of 0.5, a hero weight of 25, five heroes and a total of 125 give 2% each. A
            // grade without heroes never reaches the division.
            const float share = chance * cell.hero * 100 / static_cast<float>(heroes.size()) / total;
            shown->SetUi(fmt::format("{:.3f}%", share), HeroDisplay::GetHeroRewardIcon(hero));
            ShowInfoOnTap(*shown, this, Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
        }
    }
}

void Popup_BoxPetPer::Load(const Element& element) {
    BoxOddsPopup::Load(element);
    listPets.emplace_back(node()->Find<Label>("tElement_Pet"));
    listObjects.emplace_back(node()->Find<Label>("tElement_Object"));
    MakeGradeTexts(listPets, Chart::Chart_PetGrade,
                   [](int id) { return PetDisplay::GetGradeColor(PetGrade{id}); });
    MakeGradeTexts(listObjects, Chart::Chart_HousingGrade,
                   [](int id) { return HouseDisplay::GetGradeColor(HouseGrade{id}); });
}

// The two sections read the fixed pet and house rows; the box handed to GoTo only sets how many
// levels there are.
void Popup_BoxPetPer::Refill() {
    // A cell of a single weight means the box does not hold that kind at this level.
    const auto section = [this](std::vector<Handle<Label>>& texts, ShopID row, auto nameOf) {
        HideCells(texts);
        const std::vector<float> weights = Weights(row, lv);
        if (weights.size() >= 2) {
            ShowGradeShares(texts, weights, nameOf);
        }
    };
    section(listPets, ShopID::Box_Pet, [](int g) { return PetDisplay::GetGradeName(PetGrade{g}); });
    section(listObjects, ShopID::Box_House, [](int g) { return HouseDisplay::GetGradeName(HouseGrade{g}); });
}

void Popup_BoxPetList::Load(const Element& element) {
    BoxOddsPopup::Load(element);
    listSimples.emplace_back(node()->Find<UiSimple>("uiSimple"));
}

void Popup_BoxPetList::Refill() {
    HideCells(listSimples);
    // Each kind present counts 50. With both, each takes half of the chances; with one alone,
    // `part / (pets + houses)` is 1 and it takes them all.
    const float pets = Weights(ShopID::Box_Pet, lv).size() >= 2 ? 50.f : 0.f;
    const float houses = Weights(ShopID::Box_House, lv).size() >= 2 ? 50.f : 0.f;
    if (pets + houses <= 0) {
        return;
    }
    size_t index = 0;
    // Each kind's candidates share that kind's part by how many grades each can come at.
    const auto fill = [&](float part, const std::vector<int>& minGrades, const std::vector<float>& weights,
                          auto each) {
        const std::vector<float> drawn = box_odds::CandidateWeights(minGrades, weights);
        float total = 0;
        for (const float weight : drawn) {
            // Candidates marked -1 add nothing to the total and are skipped below.
            total += std::max(weight, 0.f);
        }
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i] < 0 || total <= 0) {
                continue;
            }
            // With both kinds present, weights 60 and 40 and lowest grades 0 and 1, the candidates
            // draw 100 and 40 of 140, so they show 35.7143% and 14.2857%. `index` moves on only
            // for cells shown and carries over from pets to houses, while `i` stays the
            // candidate's place in its own list.
            const float share = part / (pets + houses) * 100 * drawn[i] / total;
            each(i, ShowCell(listSimples, index++), fmt::format("{:.4f}%", share));
        }
    };
    if (pets > 0) {
        const std::vector<UnitType> all = PetHelper::GetAllPets(ItemAcquisition::Box);
        std::vector<int> minGrades;
        minGrades.reserve(all.size());
        for (const UnitType pet : all) {
            minGrades.push_back(ToInt(PetHelper::GetMinimumPetGrade(pet)));
        }
        // The chart row decided above whether pets appear at all; the weights by grade come from
        // PetHelper.
        fill(pets, minGrades, PetHelper::GetBoxPer(lv),
             [&](size_t i, UiSimple* cell, const std::string& text) {
                 cell->SetUi(text, PetDisplay::GetIcon(all[i]));
                 ShowInfoOnTap(*cell, this,
                               Reward::GetReward(RewardType::Pet, 1, ToInt(all[i]),
                                                 ToInt(PetHelper::GetMinimumPetGrade(all[i]))));
             });
    }
    if (houses > 0) {
        std::vector<HouseType> all = HouseHelper::GetAll(ItemAcquisition::All, accountLv);
        // Backgrounds are taken out before the grades are gathered, so that `minGrades` and `all`
        // keep the same indexes for the lookup by `i`.
        std::erase_if(all, [](HouseType house) { return HouseHelper::GetSort(house) == HouseSort::Bg; });
        std::vector<int> minGrades;
        minGrades.reserve(all.size());
        for (const HouseType house : all) {
            minGrades.push_back(ToInt(HouseHelper::GetMinimumGrade(house)));
        }
        fill(houses, minGrades, HouseHelper::GetBoxPer(lv),
             [&](size_t i, UiSimple* cell, const std::string& text) {
                 cell->SetUi(text, HouseDisplay::GetIcon(all[i]));
                 // The info popup is given the house at its lowest grade, the same one its share
                 // starts from.
                 ShowInfoOnTap(*cell, this,
                               Reward::GetReward(RewardType::House, 1, ToInt(all[i]),
                                                 ToInt(HouseHelper::GetMinimumGrade(all[i]))));
             });
    }
}

}  // namespace game
