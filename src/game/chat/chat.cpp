/*
 * Turns chat messages into JSON and back, and into the line that the chat shows. Reading is strict
 * about the message itself and throws, while the JSON nested inside it for an item or a rank is
 * read only when the line is built, and there a failure gives an empty string. GetMessage passes
 * that emptiness on, so an announcement that cannot be described yields no text instead of a
 * sentence with a gap.
 */
#include "game/chat/chat.h"

#include "engine/text/text_layout.h"
#include "game/catalogue/map_helper.h"
#include "game/display/item_display.h"
#include "game/display/map_display.h"
#include "game/foundation/lan.h"
#include "game/player/fields.h"
#include "game/player/item_data.h"
#include "game/player/quest_data.h"

namespace game {
namespace {

// A foreign text that does not describe what it says it does shows nothing.
template <class Record>
std::optional<Record> Parse(const std::string& json) {
    try {
        return game::FromJson<Record>(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string ItemName(const std::string& json) {
    const auto item = Parse<ItemData::Item>(json);
    if (!item) {
        return {};
    }
    // Readable JSON can still name an item that the display does not know, so the lookup has its
    // own guard.
    try {
        return ItemDisplay::GetName(item->t);
    } catch (const std::exception&) {
        return {};
    }
}

std::string RankedMapName(const std::string& json) {
    const auto rank = Parse<QuestData::Rank>(json);
    // Unreadable JSON and a rank without a map both end as a negative id, so one test below covers
    // the two.
    const int mapId = rank ? MapHelper::GetMapID(rank->t) : -1;
    return mapId < 0 ? std::string() : MapDisplay::GetName(mapId);
}

std::string FailedStage(int mapId) {
    try {
        // Stages are counted from 0 inside and from 1 on screen: stage 4 is shown as "5".
        return std::to_string(MapHelper::GetStage(mapId) + 1);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string Chat::ToJson(const Chat& chat) {
    // The qualifier is needed: inside the class a bare ToJson would find this very method and call
    // itself without end.
    return game::ToJson(chat);
}

Chat Chat::FromJson(const std::string& text) {
    Chat chat = game::FromJson<Chat>(text);
    // JSON can carry a number that no ChatType has. Refusing it here keeps it from reaching
    // GetMessage, whose default branch would show it as a typed line.
    if (!IsNamed(chat.t)) {
        throw std::runtime_error("a message of an unknown kind");
    }
    return chat;
}

std::string Chat::GetMessage() const {
    // The nested JSON is never shown itself; it only serves to look up a name. The nickname and
    // the typed text are the sender's words, hence the escaping.
    const std::string author = engine::EscapeMarkup(n);
    switch (t) {
    case ChatType::Notify:
        return Lan::Format("Str_Chat_System", engine::EscapeMarkup(c));
    case ChatType::God_Item: {
        const std::string item = ItemName(e);
        return item.empty() ? std::string() : Lan::Format("Str_Chat_God_Item", author, item);
    }
    case ChatType::Stage_Clear:
        // The number already counts from 1, so nothing is added here, unlike for a failed stage.
        return Lan::Format("Str_Chat_Stage_Clear", author, l);
    case ChatType::Rank_1: {
        const std::string map = RankedMapName(e);
        return map.empty() ? std::string() : Lan::Format("Str_Chat_Rank_1", author, map);
    }
    case ChatType::Stage_Fail_10: {
        const std::string stage = FailedStage(i);
        return stage.empty() ? std::string() : Lan::Format("Str_Chat_Stage_Fail", author, stage);
    }
    default:
        return author + " : " + engine::EscapeMarkup(c);
    }
}

void Chat::Describe(Fields& f) {
    // These keys are the message's wire format, so renaming one would make messages from other
    // clients unreadable.
    f("t", t);
    f("n", n);
    f("c", c);
    f("l", l);
    f("e", e);
    f("i", i);
    f("lv", lv);
}

}  // namespace game
