#pragma once

#include <string>
#include <vector>

#include "engine/scene/timers.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/reward.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class UiRewardElement;

// What the player has just received, revealed cell by cell.
class Popup_AcquiredItem : public UIPopUp {
public:
    // Starts the reveal afresh.
    void SetUi(const std::vector<Reward>& listRewards);

    void Load(const Element& element) override;
    void ShowUI() override;
    void OnHidden() override;

private:
    void Reveal(size_t index);

    std::vector<Handle<UiRewardElement>> listRewardElements;
    std::vector<Reward> rewards_;
    Timer reveal_;
};

// A small bubble with what a chest holds, as many rewards as its template has cells.
class Popup_ItemPreview : public UIPopUp {
public:
    void SetReward(const std::vector<Reward>& listRewards);
    // Puts the bubble above this interface element, as far as the screen allows.
    void PlaceAt(const Node* anchor);

    void Load(const Element& element) override;

private:
    std::vector<Handle<UiRewardElement>> _listElements;
};

// Says what one reward is. A random box also links to the list of what it can hold.
class Popup_RewardInfo : public UIPopUp {
public:
    void SetReward(const Reward& shown);
    void OnClick_ItemList();

    void Load(const Element& element) override;

private:
    Handle<Image> icon;
    Handle<Label> tName;
    Handle<Label> tExplain;
    Handle<Label> tTag;
    Handle<Node> oItemList;
    Reward reward;
};

// Asks up to which grade a storage is to be cleared, and remembers the answer for the next time.
class Popup_StorageChuck : public UIPopUp {
public:
    using GradeAction = std::function<void(int)>;

    // `showGrade` is to describe a grade through the other SetUi.
    void SetUi(const std::string& explain, int maxGrade, const Tracked* owner, GradeAction showGrade,
               GradeAction confirmed);
    void SetUi(const std::string& text, Color color);
    void SetDiscard();
    void OnClick_Prev();
    void OnClick_Next();
    void OnClick_Confirm();

    void Load(const Element& element) override;

private:
    Handle<Label> tExplain;
    Handle<Label> tDiscardGrade;
    Signal<int> onUI;
    Signal<int> onConfirmed;
    int _grade = 0;
    int max = 0;
};

}  // namespace game
