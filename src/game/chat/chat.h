#pragma once

#include <string>

#include "engine/core/enum.h"

namespace game {

class Fields;

// What a message of the public chat is: a line that a player typed, a notice of the service, or one of the
// announcements that the game posts for a player's feat.
ENGINE_ENUM(ChatType, Chat, Notify, God_Item, Stage_Clear, Rank_1, Stage_Fail_10);

// One message of the public channel, as JSON with these keys in this order. The service writes the author's
// nickname `n` itself; the rest is the sender's word.
struct Chat {
    ChatType t = ChatType::Chat;
    std::string n;  // the author's nickname
    std::string c;  // the typed line, or the notice
    int l = 0;      // a typed line: the author's level; a stage's feat: its number from 1
    std::string e;  // God_Item: the item's JSON; Rank_1: the league's JSON
    int i = 0;      // Stage_Fail_10: the map id
    int lv = 0;     // the author's account level

    static std::string ToJson(const Chat& chat);
    // Throws std::runtime_error unless the text is a message.
    static Chat FromJson(const std::string& text);

    // What the chat shows of it. Whatever a player wrote is escaped, so it reads as written when the text is
    // drawn with markup.
    std::string GetMessage() const;

    void Describe(Fields& f);
};

}  // namespace game
