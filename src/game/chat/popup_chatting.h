#pragma once

#include <string>
#include <vector>

#include "engine/ui/pointer.h"
#include "game/chat/chat.h"
#include "game/chat/chat_checker.h"
#include "game/foundation/popups/ui_popup.h"

namespace engine {
class InputField;
class Label;
class ScrollView;
class Widget;
}  // namespace engine

namespace game {

class OnOff;

// Where the chat window stands and how large it is, in canvas units: its centre's offset from its home, and
// its size.
struct ChatWindowRect {
    Vec2 offset;
    Vec2 size;

    bool operator==(const ChatWindowRect&) const = default;
};

// The window's rectangle after a handle has been dragged from `start` by `moved` canvas units, when the
// drag's last rectangle was `previous`. A handle moves the top edge and its side's edge; an edge that would
// make the window smaller than `minSize` stays where it was.
enum class ChatHandle { Right, Left };
ChatWindowRect ResizeChatWindow(ChatHandle handle, const ChatWindowRect& start,
                                const ChatWindowRect& previous, Vec2 moved);

// The same rectangle, no larger than the screen and wholly on it, so that its title bar can always be
// reached.
ChatWindowRect KeepOnScreen(const ChatWindowRect& window, Vec2 screen);

// One message of the chat window.
class UiChatElement : public Component {
public:
    void Load(const Element& element) override;
    void OnCreate() override;

    void SetUi(const Chat& message);
    bool IsMine() const;

    void OnClick_ChatOnOff();
    void OnClick_Content();
    void OnClick_Nick();

    Chat chat;

private:
    Handle<engine::Label> tNick;
    Handle<engine::Label> tContent;
    Handle<engine::Label> tAnnounce;
    Handle<Node> lead;
    Handle<Node> trail;
    Handle<OnOff> _chatOnOff;
};

// The chat window: the channel's history, one row per message, and a line to type into. It can be moved by
// its title bar and resized by its upper corners.
class Popup_Chatting : public UIPopUp {
public:
    static constexpr Vec2 minSize{500, 400};

    void Load(const Element& element) override;
    void OnCreate() override;
    void ShowUI() override;
    void HideUI() override;

    void OnClick_Send();
    void OnChatReceived();

    void OnBeginDrag_Move(const engine::PointerEvent& event);
    void OnDrag_Move(const engine::PointerEvent& event);
    void OnBeginDrag_Size_Right(const engine::PointerEvent& event);
    void OnDrag_Size_Right(const engine::PointerEvent& event);
    void OnBeginDrag_Size_Left(const engine::PointerEvent& event);
    void OnDrag_Size_Left(const engine::PointerEvent& event);

    const ChatWindowRect& window() const { return window_; }
    const std::vector<Handle<UiChatElement>>& rows() const { return listElements; }
    ChatChecker& checker() { return _chatChecker; }

private:
    void Place(const ChatWindowRect& window);
    void Resize(ChatHandle handle, const engine::PointerEvent& event);

    Handle<engine::InputField> _inputField;
    Handle<engine::ScrollView> _scrollRect;
    Handle<engine::Widget> image;
    Handle<UiChatElement> uiElement;
    std::vector<Handle<UiChatElement>> listElements;
    ChatChecker _chatChecker;

    ChatWindowRect window_;
    ChatWindowRect vInit_Move;
    Vec2 vStart_Move;
    Vec2 vStart_Size;
};

// A part of the chat window that a finger drags: its title bar ("Move"), or an upper corner ("Right",
// "Left").
class ChatDragHandle : public Component, public engine::DragHandler {
public:
    void Load(const Element& element) override;
    void OnBeginDrag(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;

private:
    Popup_Chatting* Window() const;
    int role_ = 0;
};

}  // namespace game
