#include "driver/gallery.h"
#include "game/catalogue/item_types.h"
#include "game/chat/chat_listener.h"
#include "game/chat/ui_chat.h"
#include "game/foundation/popups/popup_manager.h"
#include "game/player/fields.h"
#include "game/player/item_data.h"
#include "game/player/server/server_manager.h"

namespace {

using namespace game;

// What the channel might hold on a busy evening: others' lines, the player's own, a notice and feats.
void FillChannel(ChatListener& chat) {
    const auto line = [&](const std::string& nickname, const Chat& message) {
        chat.OnPublicMessage(
            ChatListener::CH,
            {.Id = 1, .UserId = nickname, .Nickname = nickname, .Message = Chat::ToJson(message)});
    };
    chat.OnNotice(ChatListener::CH, "Servers restart at 04:00 for ten minutes.");
    line("Marigold", {.t = ChatType::Chat, .c = "anyone up for the guild dungeon?", .l = 31, .lv = 31});
    line("Thorn_42", {.t = ChatType::Chat,
                      .c = "<b>not bold</b> and a very long line that has to wrap onto a second "
                           "row of the window to fit",
                      .l = 12,
                      .lv = 12});
    line(
        "Marigold",
        {.t = ChatType::God_Item, .e = ToJson(ItemData::Item(ItemType::Sword, ItemGrade::God, 1)), .lv = 31});
    line("Bramble", {.t = ChatType::Stage_Clear, .l = 40, .lv = 22});
    line(ServerManager::GetNickName(), {.t = ChatType::Chat, .c = "on my way!", .l = 1, .lv = 1});
    line("Bramble", {.t = ChatType::Stage_Fail_10, .l = 20, .i = 1020, .lv = 22});
}

// The lobby without its popups.
void OpenLobby(driver::Gallery& gallery) {
    gallery.SignIn();
    gallery.Run("scene 00.Lobby; wait 2");
    for (int popup = 0; popup < 10 && PopUpManager::GetFrontPopup(); ++popup) {
        gallery.Run("key Escape; wait 0.5");
    }
}

}  // namespace

GALLERY(chat) {
    OpenLobby(gallery);
    FillChannel(*UiChat::listener());
    gallery.Run("wait 0.5");
    gallery.Save("chat_bar");
    gallery.Run("tap oImage; wait 1");
    gallery.Save("chat_window");
    // Pulled by its upper right corner as small as it goes, then moved by its title bar.
    gallery.Run("drag gripRight 60,700 0.5; wait 0.3; drag header 200,400 0.5; wait 0.5");
    gallery.Save("chat_window_small");
}

// Emoji as players type them, in their own colours: in words, with skin tones, flags, keycaps and families,
// in a name, and beside a tag that shows as it was typed.
GALLERY(chat_emoji) {
    OpenLobby(gallery);
    ChatListener& chat = *UiChat::listener();
    const auto line = [&](const std::string& nickname, const std::string& words) {
        chat.OnPublicMessage(ChatListener::CH,
                             {.Id = 1,
                              .UserId = nickname,
                              .Nickname = nickname,
                              .Message = Chat::ToJson({.t = ChatType::Chat, .c = words, .l = 12, .lv = 12})});
    };
    line("Marigold", "ok 👍🏽 🇯🇵 ❤️ see you at wave 1️⃣0️⃣");
    line("Thorn🌵", "we cleared it 🎉🎉 👨‍👩‍👧 <b>gg</b> 😄");
    line(ServerManager::GetNickName(), "on my way! 🏃‍♀️💨");
    gallery.Run("wait 0.5");
    gallery.Save("chat_emoji_bar");
    gallery.Run("tap oImage; wait 1");
    gallery.Save("chat_emoji_window");
}
