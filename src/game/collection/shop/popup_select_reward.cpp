// The choice behind a choose-one reward: one thing of a grade, out of all of its kind.

#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/catalogue/hero_helper.h"
#include "game/catalogue/item_helper.h"
#include "game/catalogue/relics_helper.h"
#include "game/catalogue/tower_helper.h"
#include "game/display/reward_display.h"
#include "game/foundation/chart.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/widgets/cell_list.h"
#include "game/foundation/widgets/ui_reward_element.h"

namespace game {

// Serves four kinds of choice with one grid. Each SetGrade builds its candidates and wraps the
// caller's typed callback in one that takes a Reward; Fill shows the first and stores the second.
// The current choice is not kept in a member: it is the cell whose effect is on, which
// OnClick_Select looks up when the player confirms.
class Popup_SelectReward : public RewardChoiceScreen {
public:
    void Load(const Element& element) override {
        RewardChoiceScreen::Load(element);
        listElements.emplace_back(node()->Find<UiRewardElement>("uiElement"));
        oBtnSelect = node()->Find("oBtnSelect");
        icon = node()->Find<Image>("icon");
        tLeftCount = node()->Find<Label>("tLeftCount");
        Expose("OnClick_Select", &Popup_SelectReward::OnClick_Select);
    }

    // `count` is what has been used, and the label shows what is left: 1 of 3 gives "(2/3)".
    void SetCount(int count, int max) override {
        tLeftCount->SetText(fmt::format("{} ({}/{})", Lan::Get("Str_Select"), max - count, max));
    }

    // Needs a non-zero "Box_Select" in the chart and a minimum grade no higher than the one
    // offered. The item is then offered at the given grade and level, not at its minimum.
    void SetGrade(ItemGrade grade, int level, std::function<void(ItemType)> onSelected) override {
        std::vector<Reward> candidates;
        for (const ItemType item : ItemHelper::GetAllItems()) {
            if (ChartManager::GetDataInt(Chart::Chart_Item, item, "Box_Select") != 0 &&
                ToInt(ItemHelper::GetMinimumItemGrade(item)) <= ToInt(grade)) {
                candidates.push_back(Reward::GetReward(RewardType::Item, 1, item, grade, level));
            }
        }
        // The typed callback is captured by value because it runs only when the player confirms,
        // long after this call has returned.
        Fill(candidates, RewardType::SelectItem, ToInt(grade),
             [onSelected](const Reward& picked) { onSelected(ItemType{picked.item().t}); });
    }

    void SetGrade(HeroGrade grade, std::function<void(UnitType)> onSelected) override {
        std::vector<Reward> candidates;
        for (const UnitType hero : HeroHelper::GetAllHeroes()) {
            // A hero's grade is fixed, so it has to match exactly; the items above are matched by
            // their minimum.
            if (HeroHelper::GetGrade(hero) == grade) {
                candidates.push_back(Reward::GetReward(RewardType::Hero, 1, ToInt(hero)));
            }
        }
        Fill(candidates, RewardType::SelectHero, ToInt(grade),
             [onSelected](const Reward& picked) { onSelected(UnitType{picked.id}); });
    }

    void SetGrade(TowerGrade grade, std::function<void(UnitType)> onSelected) override {
        std::vector<Reward> candidates;
        for (const UnitType tower : TowerHelper::GetAllTowers()) {
            if (TowerHelper::GetTowerGrade(tower) == grade) {
                candidates.push_back(Reward::GetReward(RewardType::Tower, 1, ToInt(tower)));
            }
        }
        Fill(candidates, RewardType::SelectTower, ToInt(grade),
             [onSelected](const Reward& picked) { onSelected(UnitType{picked.id}); });
    }

    // Each relic is new, its abilities rolled now: what is shown is what is granted.
    void SetGrade(RelicsGrade grade, std::function<void(RelicsData::Relics)> onSelected) override {
        std::vector<Reward> candidates;
        for (const RelicsType type : RelicsHelper::GetAllRelics()) {
            // Pieces run from 0 to 3, so each type gives four candidates per rune.
            for (int piece = 0; piece < 4; ++piece) {
                for (const RuneType rune : RelicsHelper::GetAllRune()) {
                    RelicsData::Relics relic;
                    relic.Init(type, rune, grade, piece);
                    candidates.push_back(Reward::GetReward(RewardType::Relics, relic));
                }
            }
        }
        Fill(candidates, RewardType::SelectRelics, ToInt(grade),
             [onSelected](const Reward& picked) { onSelected(picked.relics()); });
    }

    // Fill clears the mark as well, so the popup opens with nothing chosen whichever of the two
    // runs first.
    void ShowUI() override {
        RewardChoiceScreen::ShowUI();
        OnClick_Element(nullptr);
    }

private:
    // `kind` and `grade` serve only the header icon; the cells come from `candidates` alone. An
    // empty list leaves the grid hidden and the select button off.
    void Fill(const std::vector<Reward>& candidates, RewardType kind, int grade,
              std::function<void(const Reward&)> select) {
        HideCells(listElements);
        for (size_t i = 0; i < candidates.size(); ++i) {
            UiRewardElement* cell = ShowCell(listElements, i);
            cell->SetReward(candidates[i]);
            // Cells are reused from one fill to the next, so the text is cleared along with the
            // new reward.
            cell->SetText("");
            cell->SetCallBack(this, [this](UiRewardElement* tapped) { OnClick_Element(tapped); });
        }
        icon->SetSprite(RewardDisplay::GetIcon(Reward::GetReward(kind, 1, grade)));
        onClicked = std::move(select);
        OnClick_Element(nullptr);
    }

    // Turns the effect on for the given cell and off for the rest, so at most one is marked. Null
    // matches no cell: it clears the mark and hides the select button.
    void OnClick_Element(UiRewardElement* marked) {
        for (const Handle<UiRewardElement>& cell : listElements) {
            cell->ShowEf(cell.Get() == marked);
        }
        oBtnSelect->SetActive(marked != nullptr);
    }

    void OnClick_Select() {
        const auto marked = std::ranges::find_if(listElements, [](const Handle<UiRewardElement>& cell) {
            // Cells hidden since a longer list stay in `listElements`, so only those still shown
            // may count as the choice.
            return cell->node()->IsActiveSelf() && cell->IsEf();
        });
        if (marked == listElements.end()) {
            ToastManager::SetText(Lan::Get("Str_BoxSelect_Ex"));
            return;
        }
        // A copy, because the callback may fill the same cells with the next choice while it still
        // uses this reward.
        const Reward picked = (*marked)->GetReward();
        // Hidden first: the pick may open the next choice at once.
        HideUI();
        if (onClicked) {
            onClicked(picked);
        }
    }

    std::vector<Handle<UiRewardElement>> listElements;
    Handle<Node> oBtnSelect;
    Handle<Image> icon;
    Handle<Label> tLeftCount;
    std::function<void(const Reward&)> onClicked;
};
REGISTER_COMPONENT(Popup_SelectReward);

}  // namespace game
