// The chat's rules that need no lobby: how a message reads, the spam check and the window's smallest size.

#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "game/chat/chat.h"
#include "game/chat/chat_checker.h"
#include "game/chat/popup_chatting.h"
#include "game/display/item_display.h"
#include "game/foundation/lan.h"
#include "game/player/fields.h"
#include "game/player/item_data.h"
#include "game/player/quest_data.h"

namespace game {
namespace {

TEST(ChatMessage, ReadsAsItsKindSaysAndKeepsPlayersWordsOutOfTheMarkup) {
    const std::string sword = ToJson(ItemData::Item(ItemType::Sword, ItemGrade::God, 1));
    struct Case {
        Chat chat;
        std::string shown;
    };
    const Case cases[] = {
        {{.t = ChatType::Chat, .n = "Oak", .c = "hi <color=red>all</color>"},
         "Oak : " + engine::EscapeMarkup("hi <color=red>all</color>")},
        {{.t = ChatType::Notify, .c = "Back at noon"}, Lan::Format("Str_Chat_System", "Back at noon")},
        {{.t = ChatType::God_Item, .n = "Oak", .e = sword},
         Lan::Format("Str_Chat_God_Item", "Oak", ItemDisplay::GetName(ItemType::Sword))},
        // An announcement about no item says nothing.
        {{.t = ChatType::God_Item, .n = "Oak", .e = R"({"nothing":1})"}, ""},
        {{.t = ChatType::God_Item, .n = "Oak", .e = "not json"}, ""},
        {{.t = ChatType::Stage_Clear, .n = "Oak", .l = 20}, Lan::Format("Str_Chat_Stage_Clear", "Oak", 20)},
        // Stages are shown counted from 1.
        {{.t = ChatType::Stage_Fail_10, .n = "Oak", .l = 20, .i = 1020},
         Lan::Format("Str_Chat_Stage_Fail", "Oak", "20")},
        {{.t = ChatType::Rank_1, .n = "Oak", .e = R"({"t":-5,"ti":1})"}, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(Chat::ToJson(each.chat));
        EXPECT_EQ(each.chat.GetMessage(), each.shown);
        // What goes out comes back the same.
        EXPECT_EQ(Chat::ToJson(Chat::FromJson(Chat::ToJson(each.chat))), Chat::ToJson(each.chat));
    }
    EXPECT_EQ(Chat::ToJson({.t = ChatType::Stage_Clear, .n = "Oak", .l = 20, .lv = 7}),
              R"({"t":3,"n":"Oak","c":"","l":20,"e":"","i":0,"lv":7})");
    EXPECT_THROW(Chat::FromJson(R"({"t":42})"), std::runtime_error);
    // A typed tag is read as the letters it is made of.
    EXPECT_EQ(engine::StripMarkup(cases[0].chat.GetMessage()), "Oak : hi <color=red>all</color>");
}

TEST(ChatChecker, StopsFloodsAndNearRepeatsCountingUtf16Units) {
    struct Case {
        const char* what;
        std::string first;
        double after;
        std::string second;
        bool spam;
    };
    const Case cases[] = {
        {"within half a second", "hello", 0.4, "other", true},
        {"one more letter two seconds on (83 alike)", "hello", 2, "helloo", true},
        {"a short, different line two seconds on", "hello", 2, "abc", false},
        {"eleven characters three seconds on", "hi", 3, "abcdefghijk", true},
        {"eleven characters six seconds on", "hi", 6, "abcdefghijk", false},
        // Ten syllables are ten units; six faces are twelve.
        {"ten Hangul syllables", "hi", 3, "가나다라마바사아자차", false},
        {"six faces", "hi", 3, "😀😀😀😀😀😀", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ChatChecker checker;
        EXPECT_FALSE(checker.IsSpamming(each.first, 100));
        checker.ReceiveMessage(each.first, 100);
        EXPECT_EQ(checker.IsSpamming(each.second, 100 + each.after), each.spam);
    }
    // The very first line is never a repeat, however soon after the start.
    EXPECT_FALSE(ChatChecker().IsSpamming("a long first line of the day", 0.1));

    EXPECT_EQ(ChatChecker::GetSimilarity("hello", "helloo"), 83);
    EXPECT_EQ(ChatChecker::GetSimilarity("Hello", "hello"), 80);
    EXPECT_EQ(ChatChecker::ComputeLevenshteinDistance("kitten", "sitting"), 3);
    EXPECT_EQ(ChatChecker::ComputeLevenshteinDistance("", "abc"), 3);
    EXPECT_EQ(ChatChecker::ComputeLevenshteinDistance("😀", "😁"), 1);
    EXPECT_EQ(ChatChecker::ToUtf16("a한😀").size(), 4U);
}

TEST(ChatWindow, ResizingNeverMakesItSmallerThan500By400) {
    const ChatWindowRect start{{0, 0}, {900, 1200}};
    struct Case {
        ChatHandle handle;
        Vec2 moved;
        ChatWindowRect after;
    };
    const Case cases[] = {
        // The right handle pulls the right and top edges; the left and bottom stay.
        {ChatHandle::Right, {100, 50}, {{50, 25}, {1000, 1250}}},
        {ChatHandle::Left, {-100, 50}, {{-50, 25}, {1000, 1250}}},
        // Too narrow: that edge keeps its place, the other follows.
        {ChatHandle::Right, {-500, -100}, {{0, -50}, {900, 1100}}},
        {ChatHandle::Left, {500, -100}, {{0, -50}, {900, 1100}}},
        {ChatHandle::Right, {-100, -900}, {{-50, 0}, {800, 1200}}},
        {ChatHandle::Right, {-500, -900}, start},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.moved.x << ' ' << each.moved.y);
        const ChatWindowRect after = ResizeChatWindow(each.handle, start, start, each.moved);
        EXPECT_EQ(after, each.after);
        EXPECT_GE(after.size.x, Popup_Chatting::minSize.x);
        EXPECT_GE(after.size.y, Popup_Chatting::minSize.y);
    }
    // Nor larger than the screen, nor off it.
    const Vec2 screen{1080, 1920};
    EXPECT_EQ(KeepOnScreen({{900, -2000}, {600, 500}}, screen), (ChatWindowRect{{240, -710}, {600, 500}}));
    EXPECT_EQ(KeepOnScreen({{50, 0}, {1500, 1000}}, screen), (ChatWindowRect{{0, 0}, {1080, 1000}}));
    // A drag that goes too far keeps the last size that was allowed.
    const ChatWindowRect allowed = ResizeChatWindow(ChatHandle::Right, start, start, {-390, -790});
    EXPECT_EQ(ResizeChatWindow(ChatHandle::Right, start, allowed, {-450, -850}).size, (Vec2{510, 410}));
}

}  // namespace
}  // namespace game
