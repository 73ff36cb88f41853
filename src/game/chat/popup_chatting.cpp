/*
 * Shows the chat history as rows, sends what the player types, and lets the window be dragged and
 * resized. The rows are filled from UiChat::data() when the window is shown and again at each
 * OnChatReceived event, so they hold no history of their own. A typed line passes the popup's spam
 * checker before it goes to UiChat::SendChat as JSON. A ChatDragHandle forwards its drags to the
 * popup, which works out each new rectangle from the one at the start of the drag and applies it
 * in Place.
 */
#include "game/chat/popup_chatting.h"

#include "engine/platform/device.h"
#include "engine/platform/preferences.h"
#include "engine/scene/element.h"
#include "engine/scene/time.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"
#include "game/chat/chat_listener.h"
#include "game/chat/ui_chat.h"
#include "game/foundation/event_manager.h"
#include "game/foundation/lan.h"
#include "game/foundation/popups/collection_screens.h"
#include "game/foundation/popups/toast_manager.h"
#include "game/foundation/widgets/ui_simple.h"
#include "game/lobby/linked_screens.h"
#include "game/player/fields.h"
#include "game/player/hero_data.h"
#include "game/player/item_data.h"
#include "game/player/quest_data.h"
#include "game/player/server/server_manager.h"

namespace game {
namespace {

constexpr float kToastSpeed = 2;

// What a player is told of a line that the service did not take.
const char* RefusalText(const services::Status& status) {
    if (status.Is(backend::errors::kTooLarge)) {
        return "Str_ChatTooLong";
    }
    // The service's own spam rule, which is the game's: it meets the line later than the game did.
    if (status.Is(backend::errors::kChatTooSoon)) {
        return "Str_ChatWarning";
    }
    if (status.Is(backend::errors::kChatTooMany)) {
        return "Str_ChatTooMany";
    }
    return "Network_Error";
}
// How close to its end the list must be for a new message to scroll it there: a reader of older lines is
// left where they are.
constexpr float kFollowingBelow = 60;

std::string Copied(const std::string& text) {
    return Lan::Get("Str_CopyExplain") + " : " + text;
}

// Keeps each size that the drag would make too small as it was.
Vec2 KeepLarge(Vec2 size, Vec2 previous) {
    // Each axis is judged alone, and falls back to its last size rather than to the minimum. With
    // a minimum of 500 by 400, a drag to 450 by 600 after 520 by 580 gives 520 by 600.
    return {size.x < Popup_Chatting::minSize.x ? previous.x : size.x,
            size.y < Popup_Chatting::minSize.y ? previous.y : size.y};
}

}  // namespace

ChatWindowRect ResizeChatWindow(ChatHandle handle, const ChatWindowRect& start,
                                const ChatWindowRect& previous, Vec2 moved) {
    // The right handle widens the window as the pointer goes right, the left one as it goes left.
    // Upward movement adds height with either.
    const float sign = handle == ChatHandle::Right ? 1.0f : -1.0f;
    const Vec2 size = KeepLarge(start.size + Vec2{sign * moved.x, moved.y}, previous.size);
    // The bottom edge, and the edge across from the handle, stay put.
    const Vec2 grown = size - start.size;
    // The offset is that of the centre, so it moves by half of the growth. A 600 by 500 window at
    // (0, 0) whose left handle moves by (-100, 40) becomes 700 by 540 at (-50, 20): its right edge
    // is still at 300 and its bottom at -250.
    return {start.offset + Vec2{sign * grown.x / 2, grown.y / 2}, size};
}

ChatWindowRect KeepOnScreen(const ChatWindowRect& window, Vec2 screen) {
    // The size is cut before the room is computed, or the room could be negative and std::clamp
    // would get a lower bound above its upper one. On a 1280 by 720 screen a 600 by 500 window has
    // room (340, 110), so an offset of (400, -50) becomes (340, -50).
    const Vec2 size{std::min(window.size.x, screen.x), std::min(window.size.y, screen.y)};
    const Vec2 room = (screen - size) / 2;
    return {{std::clamp(window.offset.x, -room.x, room.x), std::clamp(window.offset.y, -room.y, room.y)},
            size};
}

REGISTER_COMPONENT(UiChatElement);

void UiChatElement::Load(const Element& element) {
    tNick = node()->Find<engine::Label>("tNick");
    tContent = node()->Find<engine::Label>("tContent");
    tAnnounce = node()->Find<engine::Label>("tAnnounce");
    lead = node()->Find("lead");
    trail = node()->Find("trail");
    _chatOnOff = node()->Find<OnOff>("_chatOnOff");
    Expose("OnClick_ChatOnOff", &UiChatElement::OnClick_ChatOnOff);
    Expose("OnClick_Content", &UiChatElement::OnClick_Content);
    Expose("OnClick_Nick", &UiChatElement::OnClick_Nick);
}

void UiChatElement::OnCreate() {
    _chatOnOff->Set(true);
}

// The player's own announcements count too, because they are posted under the player's nickname. A
// Notify line does not, even if its name happens to match.
bool UiChatElement::IsMine() const {
    return chat.t != ChatType::Notify && chat.n == ServerManager::GetNickName();
}

// Rows are used again for other messages, so each call sets the visibility of every part, whatever
// the previous message left.
void UiChatElement::SetUi(const Chat& message) {
    chat = message;
    // Players' words are drawn literally: a typed tag shows as typed. Announcements are the game's texts, in
    // which the player's parts are escaped.
    const bool typed = chat.t == ChatType::Chat;
    tNick->SetText(chat.t == ChatType::Notify ? std::string("GM")
                                              : fmt::format("{} (Lv. {})", chat.n, chat.lv));
    tContent->node()->SetActive(typed);
    tAnnounce->node()->SetActive(!typed);
    if (typed) {
        tContent->SetText(chat.c);
    } else {
        tAnnounce->SetText(chat.GetMessage());
    }
    const bool mine = IsMine();
    lead->SetActive(mine);
    trail->SetActive(!mine);
    // Hiding the switch's parent means that the player's own lines and Notify lines offer no
    // muting.
    _chatOnOff->node()->parent()->SetActive(!mine && chat.t != ChatType::Notify);
    _chatOnOff->Set(ChatListener::IsMuted(chat.n));
}

// The presence of the key is the state that is toggled, and the switch is on for a muted author.
// Other rows of the same author keep their old switch until SetUi fills them again.
void UiChatElement::OnClick_ChatOnOff() {
    const std::string key = ChatListener::MuteKey(chat.n);
    if (engine::Preferences::HasKey(key)) {
        engine::Preferences::DeleteKey(key);
        _chatOnOff->Set(false);
    } else {
        engine::Preferences::SetInt(key, 1);
        _chatOnOff->Set(true);
    }
}

void UiChatElement::OnClick_Content() {
    switch (chat.t) {
    case ChatType::Rank_1:
        // The payload is parsed before the popup is opened, so one that fails to parse leaves the
        // screen as it was.
        try {
            const auto rank = game::FromJson<QuestData::Rank>(chat.e);
            if (auto* ranking = OpenPopup<RankingScreen>(PopUpState::Popup_Ranking)) {
                ranking->ShowRank(rank.t);
            }
        } catch (const std::exception&) {
            // Another player's announcement that names no league opens nothing.
        }
        break;
    case ChatType::God_Item:
        try {
            const auto item = game::FromJson<ItemData::Item>(chat.e);
            if (auto* info = OpenPopup<ItemInfoScreen>(PopUpState::Popup_ItemInfo)) {
                info->SetUi(item);
                info->HideBtn();
            }
        } catch (const std::exception&) {
            // Nor does one that names no item.
        }
        break;
    case ChatType::Chat:
        engine::Clipboard::Set(chat.c);
        ToastManager::SetText(Copied(chat.c), kToastSpeed);
        break;
    // Types such as Stage_Clear, Stage_Fail_10 and Notify do nothing at a tap.
    default:
        break;
    }
}

void UiChatElement::OnClick_Nick() {
    engine::Clipboard::Set(chat.n);
    ToastManager::SetText(Copied(chat.n), kToastSpeed);
}

REGISTER_COMPONENT(Popup_Chatting);

void Popup_Chatting::Load(const Element& element) {
    UIPopUp::Load(element);
    _inputField = node()->Find<engine::InputField>("_inputField");
    _scrollRect = node()->Find<engine::ScrollView>("_scrollRect");
    image = node()->Find<engine::Widget>("frame");
    uiElement = node()->Find<UiChatElement>("uiElement");
    Expose("OnClick_Send", &Popup_Chatting::OnClick_Send);
}

void Popup_Chatting::OnCreate() {
    UIPopUp::OnCreate();
    uiElement->node()->SetActive(false);
    // The layout's own row is both the first entry of the list and the model from which later rows
    // are cloned.
    listElements.push_back(uiElement);
    window_ = {{}, image->Size()};
}

void Popup_Chatting::ShowUI() {
    UIPopUp::ShowUI();
    // Removing first leaves a single registration even if ShowUI runs twice without a HideUI
    // between.
    EventManager::Remove_Event<UEventType::OnChatReceived>(this);
    EventManager::Add_Event<UEventType::OnChatReceived>(this, &Popup_Chatting::OnChatReceived);
    // The handler is not registered while the window is hidden, so messages that came meanwhile
    // are picked up here.
    OnChatReceived();
}

void Popup_Chatting::HideUI() {
    EventManager::Remove_Event<UEventType::OnChatReceived>(this);
    UIPopUp::HideUI();
}

void Popup_Chatting::OnClick_Send() {
    const std::string text = _inputField->text();
    if (text.empty()) {
        return;
    }
    const double now = engine::Time::Now(engine::Clock::Unscaled);
    // A line that is refused here stays in the input field and is not passed to ReceiveMessage.
    if (_chatChecker.IsSpamming(text, now)) {
        ToastManager::SetText(Lan::Get("Str_ChatWarning"), kToastSpeed);
        return;
    }
    _chatChecker.ReceiveMessage(text, now);
    const int level = HeroData::info().GetAccountLv();
    const Chat line{
        .t = ChatType::Chat, .n = ServerManager::GetNickName(), .c = text, .l = level, .lv = level};
    // The callback captures nothing of the popup, so it can run after the window has gone.
    UiChat::SendChat(Chat::ToJson(line), [](const services::Status& status) {
        ToastManager::SetText(Lan::Get(RefusalText(status)), kToastSpeed);
    });
    // The field is emptied without waiting for the service's answer.
    _inputField->SetText("");
}

void Popup_Chatting::OnChatReceived() {
    // This is measured before the rows change, because new rows move the end of the list. At
    // offset 940 of 980 the distance is 40, below 60, so the list follows; at 900 it stays.
    const bool following = _scrollRect->MaxOffset() - _scrollRect->offset() < kFollowingBelow;
    const std::deque<Chat>& history = UiChat::data();
    for (std::size_t k = 0; k < history.size(); ++k) {
        if (k == listElements.size()) {
            // The list grows by one row at a time and does not shrink, so row k shows message k.
            Node* copy = uiElement->node()->Clone(uiElement->node()->parent());
            listElements.emplace_back(copy->Get<UiChatElement>());
        }
        listElements[k]->SetUi(history[k]);
        listElements[k]->node()->SetActive(true);
    }
    // After a disconnection the history is shorter than the rows: the rest are of lines no longer kept.
    for (std::size_t k = history.size(); k < listElements.size(); ++k) {
        listElements[k]->node()->SetActive(false);
    }
    if (following) {
        _scrollRect->ScrollTo(kMaxFloat);
    }
}

// Drags and resizes both end here, so window_ holds the rectangle after the screen limits were
// applied. Resizing also changes how far the list can scroll, hence the same check before and
// after.
void Popup_Chatting::Place(const ChatWindowRect& window) {
    const bool following = _scrollRect->MaxOffset() - _scrollRect->offset() < kFollowingBelow;
    window_ = KeepOnScreen(window, node()->Get<engine::Widget>()->Size());
    image->SetSize(window_.size);
    image->node()->SetLocalPosition(window_.offset * engine::Canvas::Scale());
    if (following) {
        _scrollRect->ScrollTo(kMaxFloat);
    }
}

// Movement is measured from the start of the drag, not from the last event. A pointer that
// overshoots the screen's edge and returns therefore meets the window at the same spot.
void Popup_Chatting::OnBeginDrag_Move(const engine::PointerEvent& event) {
    vInit_Move = window_;
    vStart_Move = event.position;
}

void Popup_Chatting::OnDrag_Move(const engine::PointerEvent& event) {
    // Pointer positions are divided by the canvas scale to get canvas units; Place multiplies by
    // it again for the node's position.
    const Vec2 moved = (event.position - vStart_Move) / engine::Canvas::Scale();
    Place({vInit_Move.offset + moved, window_.size});
}

void Popup_Chatting::OnBeginDrag_Size_Right(const engine::PointerEvent& event) {
    vInit_Move = window_;
    vStart_Size = event.position;
}

void Popup_Chatting::OnDrag_Size_Right(const engine::PointerEvent& event) {
    Resize(ChatHandle::Right, event);
}

void Popup_Chatting::OnBeginDrag_Size_Left(const engine::PointerEvent& event) {
    // The start is recorded alike for both corners; the side matters only in OnDrag_Size_Left and
    // OnDrag_Size_Right.
    OnBeginDrag_Size_Right(event);
}

void Popup_Chatting::OnDrag_Size_Left(const engine::PointerEvent& event) {
    Resize(ChatHandle::Left, event);
}

void Popup_Chatting::Resize(ChatHandle handle, const engine::PointerEvent& event) {
    const Vec2 moved = (event.position - vStart_Size) / engine::Canvas::Scale();
    // The current window_ goes in as the previous rectangle, which supplies the size of an axis
    // that would become too small.
    Place(ResizeChatWindow(handle, vInit_Move, window_, moved));
}

REGISTER_COMPONENT(ChatDragHandle);

void ChatDragHandle::Load(const Element& element) {
    role_ = element.Choice("role", "Move Right Left");
}

Popup_Chatting* ChatDragHandle::Window() const {
    // A handle must sit under a Popup_Chatting, as both drag methods use the result directly.
    return node()->FindInParents<Popup_Chatting>();
}

void ChatDragHandle::OnBeginDrag(const engine::PointerEvent& event) {
    // Indexed by role_, so the order here and in kDrag must match the "Move Right Left" list in
    // Load.
    constexpr void (Popup_Chatting::*kBegin[])(const engine::PointerEvent&) = {
        &Popup_Chatting::OnBeginDrag_Move, &Popup_Chatting::OnBeginDrag_Size_Right,
        &Popup_Chatting::OnBeginDrag_Size_Left};
    (Window()->*kBegin[role_])(event);
}

void ChatDragHandle::OnDrag(const engine::PointerEvent& event) {
    constexpr void (Popup_Chatting::*kDrag[])(const engine::PointerEvent&) = {
        &Popup_Chatting::OnDrag_Move, &Popup_Chatting::OnDrag_Size_Right, &Popup_Chatting::OnDrag_Size_Left};
    (Window()->*kDrag[role_])(event);
}

}  // namespace game
