#pragma once

#include <functional>
#include <string>

#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "game/player/reward.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// The square cell that shows one reward, and explains it when tapped. The template "RewardCell" is the usual
// one; another may leave out any of the nodes "icon", "grade", "tCount" and "oEf".
class UiRewardElement : public Component {
public:
    virtual void SetReward(const Reward& shown);
    const Reward& GetReward() const { return reward; }
    // Replaces what a tap does; an empty action restores it.
    void SetCallBack(const Tracked* owner, std::function<void(UiRewardElement*)> action);
    virtual void OnClick_Element();

    // The highlight.
    void ShowEf(bool b);
    bool IsEf() const;
    void SetAlpha(float a);
    void SetNativeSize();
    void SetText(const std::string& text);

    void Load(const Element& element) override;

protected:
    Handle<Image> icon;
    Handle<Image> grade;
    Handle<Label> tCount;
    Handle<Node> oEf;
    Reward reward;

private:
    Handle<const Tracked> clickOwner_;
    std::function<void(UiRewardElement*)> onClicked;
};

}  // namespace game
