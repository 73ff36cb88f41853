#pragma once

#include <string>

#include "engine/scene/timers.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine

namespace game {

struct StartGameResult;

// The co-op card's popup: random matching, a room of one's own, or a room code typed in.
class Popup_MultiDungeon : public UIPopUp {
public:
    void Load(const Element& element) override;
    void ShowUI() override;

    void OnClick_RandomMatching();
    void OnClick_CreateRoom();
    void OnClick_Join();
    void OnClick_Info();

private:
    Handle<InputField> _inputField;
};

// Waits for a random partner, for at most 99 seconds.
class Popup_AutoMatching : public UIPopUp {
public:
    static constexpr int kSeconds = 100;

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void CloseByBackKey() override { OnClick_Close(); }
    // The button, the back key and the end of the wait: asks first when a partner is in already.
    void OnClick_Close();

private:
    void Started(const StartGameResult& result);
    void Hide();

    Handle<Label> tAutoMatchingTimer;
    Handle<Label> tVersion;
    Timer countdown;
    int left = 0;
};

// Opens a room under a code that a friend types in.
class Popup_CreateRoom : public UIPopUp {
public:
    // How often a new code is drawn when the server has the last one open already.
    static constexpr int kDraws = 20;

    void Load(const Element& element) override;
    void ShowUI() override;
    void CloseByBackKey() override { OnClick_Close(); }
    void OnClick_Close();
    void OnClick_Copy();

    const std::string& code() const { return code_; }

private:
    void Open(int draws);
    void Hide();

    Handle<Label> tCode;
    std::string code_;
};

// While the partner's game is in the background: 30 seconds, then the battle is lost.
class Popup_MultiGameWaitUser : public UIPopUp {
public:
    static constexpr int kSeconds = 30;

    void Load(const Element& element) override;
    void ShowUI() override;
    void HideUI() override;
    void OnClick_Exit();

    int secondsLeft() const { return timer; }

private:
    void Count();

    Handle<Label> tExplain;
    Timer countdown;
    int timer = 0;
};

// The closing of a matching popup: with the partner in already, only after asking.
void CloseMatching(UIPopUp& popup, std::function<void()> hide);

}  // namespace game
