#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "game/chat/chat_listener.h"
#include "game/foundation/base_component.h"
#include "game/foundation/option_type.h"
#include "game/foundation/popup_state.h"

namespace engine {
class Canvas;
class Label;
}  // namespace engine

namespace game {

class GameResult;
class Reward;

// The lobby's one-line chat bar: it shows the newest message, opens the chat window at a tap, and pumps the
// chat once a frame, so that nothing is read while no lobby is there. It also posts the announcements that
// the player's feats earn.
class UiChat : public BaseComponent {
public:
    // The rewards just granted: a God-grade item is announced.
    static void CheckChat(const std::vector<Reward>& rewards);
    // A battle whose result has been written into the record: a milestone stage cleared for the first time,
    // first place on a leaderboard, or a tenth defeat in a row.
    static void CheckChat(const GameResult& result);
    // A message's JSON; nothing while the chat is off. `refused` hears why the service did not take it.
    static void SendChat(const std::string& text, std::function<void(const services::Status&)> refused = {});
    // Oldest first; empty before the first bar.
    static const std::deque<Chat>& data();
    // The one listener of the process; null before the first bar.
    static ChatListener* listener();

    void Load(const Element& element) override;
    void OnCreate() override;
    void OnBegin() override;
    void Tick() override;

    void OnClick_ChatUI();

private:
    void Switch();
    void OptionChanged(OptionType type, OptionValue value);
    void OnChatPreview(const std::string& text);
    void PopupShown(PopUpState state, bool shown);

    Handle<engine::Canvas> canvas;
    Handle<Node> oImage;
    Handle<engine::Label> tChat;
};

}  // namespace game
