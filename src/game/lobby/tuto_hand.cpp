#include "game/lobby/tuto_hand.h"

#include "engine/platform/app.h"
#include "engine/scene/element.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "game/foundation/event_manager.h"
#include "game/lobby/lobby.h"

namespace game {
namespace {

std::map<TutoType, Handle<Node>> trs;
// The hands that each tutorial has out.
std::map<TutoType, int> dictActivated;
// Every hand there is, in the order of their making.
std::vector<Handle<Ef_TouchHand>> liveHands;

Ef_TouchHand* FindLiveHand(const Node* anchor) {
    for (Ef_TouchHand* hand : anchor->AllInChildren<Ef_TouchHand>()) {
        if (!hand->node()->IsDestroyed()) {
            return hand;
        }
    }
    return nullptr;
}

}  // namespace

REGISTER_COMPONENT(TrTuto);
// The template of its own name is the hand that the battle shows.
REGISTER_COMPONENT_AS(Ef_TouchHand, "TutorialHand");

Node* TrTuto::GetTr(TutoType type) {
    const Handle<Node>& anchor = trs[type];
    return anchor ? &*anchor : nullptr;
}

void TrTuto::Load(const Element& element) {
    tutoType = element.Enum("tutoType", TutoType::None);
}

void TrTuto::OnCreate() {
    trs[tutoType] = node();
}

Ef_TouchHand* Lobby::ShowTutoHand(Node* anchor, TutoType type) {
    if (!anchor) {
        return nullptr;
    }
    Ef_TouchHand* hand = FindLiveHand(anchor);
    if (!hand) {
        hand = Instantiate<Ef_TouchHand>("TutorialHand", anchor);
    }
    hand->SetTuto(type);
    return hand;
}

bool Ef_TouchHand::IsTutoActivated(TutoType type) {
    return dictActivated.contains(type) && dictActivated[type] > 0;
}

void Ef_TouchHand::EndTuto(TutoType type) {
    dictActivated.erase(type);
}

bool Ef_TouchHand::IsAnyHandOut() {
    return std::ranges::any_of(
        liveHands, [](const Handle<Ef_TouchHand>& hand) { return hand && !hand->node()->IsDestroyed(); });
}

void Ef_TouchHand::TakeBack(TutoType type) {
    for (const Handle<Ef_TouchHand>& hand : std::vector(liveHands)) {
        if (hand && !hand->node()->IsDestroyed() && hand->tutoType == type) {
            hand->End();
        }
    }
}

void Ef_TouchHand::SetTuto(TutoType type) {
    tutoType = type;
    ++dictActivated[type];
}

void Ef_TouchHand::AddTutoCallBack(const Tracked* owner, std::function<void()> action) {
    callBack.Set(owner, std::move(action));
}

void Ef_TouchHand::End() {
    node()->Destroy();
}

// It listens from its creation on: a hand inside a hidden popup must also go with the scene.
void Ef_TouchHand::OnCreate() {
    std::erase_if(liveHands, [](const Handle<Ef_TouchHand>& hand) { return !hand; });
    liveHands.emplace_back(this);
    EventManager::Add_Event<UEventType::ButtonClicked>(this, &Ef_TouchHand::ButtonClicked);
    EventManager::Add_Event<UEventType::SceneChanged>(this, [this] {
        // There is nothing left to lead on to.
        callBack.Clear();
        End();
    });
}

// The anchor may still be springing open, so the hand keeps its own size for as long as that takes.
void Ef_TouchHand::Go() {
    constexpr float kSettleSeconds = 0.4f;
    node()->SetLocalPosition({});
    sequence = Tween::Value(this, 0, 1, kSettleSeconds, [this](float) {
        constexpr float kLargestScale = 1.5f;
        const Vec2 anchorScale = node()->parent()->WorldScale() / Canvas::Scale();
        node()->SetLocalScale(
            {std::min(1 / anchorScale.x, kLargestScale), std::min(1 / anchorScale.y, kLargestScale)});
    });
}

void Ef_TouchHand::ButtonClicked(Button& button) {
    if (&button == node()->FindInParents<Button>()) {
        End();
    }
}

void Ef_TouchHand::OnRemove() {
    std::erase_if(liveHands, [this](const Handle<Ef_TouchHand>& hand) { return !hand || &*hand == this; });
    if (!App::IsQuitting()) {
        std::exchange(callBack, {})();
    }
    if (dictActivated.contains(tutoType)) {
        --dictActivated[tutoType];
    }
    sequence.Kill();
}

}  // namespace game
