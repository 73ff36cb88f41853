#pragma once

#include "engine/animation/tween.h"
#include "engine/core/signal.h"
#include "engine/scene/component.h"
#include "game/catalogue/player_types.h"
#include "game/foundation/prelude.h"

namespace engine {
class Button;
}

namespace game {

// Makes its node the place at which the hand of a tutorial points: with="TrTuto" tutoType="Dungeon".
class TrTuto : public Component {
public:
    // The anchor that registered last; null when there is none, or it is gone.
    static Node* GetTr(TutoType type);

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    TutoType tutoType = TutoType::None;
};

// The hand that points at a button until that is pressed or the scene changes. The lobby's tutorial steps ask
// which tutorials have a hand out, to lead the player on with the next one (lobby_tutorials.cpp), and
// Lobby::ShowTutoHand makes them.
class Ef_TouchHand : public Component {
public:
    static bool IsTutoActivated(TutoType type);
    // Forgets the tutorial, whatever hands it still has.
    static void EndTuto(TutoType type);
    // Whether any hand points anywhere, so that a hint waits rather than stand beside another.
    static bool IsAnyHandOut();
    // Takes back the hands of the tutorial, which will be shown again when their screen next asks.
    static void TakeBack(TutoType type);

    // Every call counts, but a hand that goes takes back only one count, of its last tutorial.
    void SetTuto(TutoType type);
    // Runs once when the hand goes, in place of any earlier action.
    void AddTutoCallBack(const Tracked* owner, std::function<void()> action);
    void End();

    void OnCreate() override;
    void OnBegin() override { Go(); }
    void OnRemove() override;

private:
    void Go();
    void ButtonClicked(Button& button);

    TutoType tutoType = TutoType::None;
    Signal<> callBack;
    Tween sequence;
};

}  // namespace game
