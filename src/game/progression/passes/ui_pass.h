#pragma once

#include <functional>
#include <vector>

#include "game/catalogue/shop_types.h"
#include "game/foundation/widgets/ui_reward_element.h"
#include "game/player/quest_data.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

struct ApiCallBack;

// The reward of one track on one rung of a pass, with its claim button, its claimed mark and its lock.
class UiPassReward : public UiRewardElement {
public:
    UiPassReward* SetPassID(int id) {
        PassID = id;
        return this;
    }
    void SetLock(bool on);
    bool IsLock() const { return locked; }
    void SetReward(bool isAbleToGet, bool isComplete, std::function<void(UiPassReward*)> onClick);
    using UiRewardElement::SetReward;
    void SetPassGrade(int grade);
    void OnClick_Reward();
    Node* GetBtn() const { return oBtnGet; }
    bool IsAbleToGet() const;

    void Load(const Element& element) override;

    PassSort sort = PassSort::Normal;
    int PassID = 0;

private:
    Handle<Node> oBtnGet;
    Handle<Node> oComplete;
    Handle<Node> oLock;
    Handle<Image> bgLv;
    std::function<void(UiPassReward*)> onClickGet;
    bool locked = false;
};

// One rung of a pass: its level, the score it needs and a reward cell per track.
class UiPassElement : public Component {
public:
    // Binds the row to a Chart_Pass row.
    void SetPass(int passID);
    // Shows where the player stands: `passLv` is the level reached, for the unlock button.
    void SetPass(const QuestData::Pass& pass, PassKind passKind, int passLv, int score);
    void SetPassGrade(int grade);
    void UnLockSeasonPass();

    void Load(const Element& element) override;

    int id = 0;
    int lv = 0;
    int needScore = 0;
    int maxLv = 0;

private:
    // Claims one cell; the page shows the truth when the record is saved.
    static void Claim(UiPassReward* cell, PassKind passKind);

    Handle<UiPassReward> normal;
    Handle<UiPassReward> battle;
    Handle<UiPassReward> dark;
    Handle<Node> lockBattle;
    Handle<Node> lockDark;
    Handle<Image> lockLv;
    Handle<Label> tPassLv;
    Handle<Label> tPassScore;
    Handle<Node> oBtnUnLock;
};

// A pass page: its rows, the button that buys its paid track, and claim-all.
class UiPassParent : public Component {
public:
    virtual PassKind passKind() const { return PassKind{0}; }
    virtual ShopID shopID() const { return ShopID::None; }
    virtual int GetScore() const;
    virtual void UpdateUi();
    virtual void Show();
    virtual void Hide();
    virtual void Setting();

    void OnClick_GetAllReward();
    void OnClick_Super() { BuyPass(shopID()); }
    void BuyPass(ShopID id);

    void Load(const Element& element) override;
    void OnCreate() override { Setting(); }

protected:
    // Every row, and whether claim-all is offered on these tracks.
    void ShowRows(std::initializer_list<PassSort> claimAllTracks);

    Handle<UiPassElement> uiPassElement;
    std::vector<Handle<UiPassElement>> listElements;
    Handle<Node> oBtnBuyBattle;
    Handle<Label> tPrice;
    Handle<Node> oBtnGetAll;
};

}  // namespace game
