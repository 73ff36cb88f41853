#include "backend/rules/chat.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace backend::chat {
namespace {

// A channel keeps its newest lines only; a reader who was away for longer has missed the rest.
constexpr std::int64_t kLinesKept = 1000;
constexpr std::size_t kMaxNoticeBytes = 1024;

// The kinds of a line, as the game numbers them. Notices come only from the operator.
constexpr int kTyped = 0;
constexpr int kNotice = 1;
constexpr int kLastKind = 5;

// The game reads the keys of a line in this order.
using Message = nlohmann::ordered_json;

std::string RequireChannel(const Arguments& arguments) {
    std::string channel = arguments.Id("channel");
    if (std::ranges::find(kChannels, channel) == std::end(kChannels)) {
        throw CallError(errors::kNotFound, "there is no such channel");
    }
    return channel;
}

// Checks what a player sent, and writes it again under the sender's own nickname.
std::string Stamp(const std::string& text, const std::string& nickname) {
    Message message = Message::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!message.is_object()) {
        throw CallError(errors::kBadRequest, "\"message\" must be a JSON object");
    }
    const auto kind = message.find("t");
    if (kind == message.end() || !kind->is_number_integer() || *kind < kTyped || *kind > kLastKind) {
        throw CallError(errors::kBadRequest, "\"message\" needs a kind \"t\" from 0 to 5");
    }
    if (*kind == kNotice) {
        throw CallError(errors::kForbidden, "only the operator posts notices");
    }
    const auto typed = message.find("c");
    if (typed != message.end()) {
        if (!typed->is_string()) {
            throw CallError(errors::kBadRequest, "the text \"c\" of a message must be a text");
        }
        if (CountCharacters(typed->get_ref<const std::string&>()) > kMaxTypedCharacters) {
            throw CallError(errors::kTooLarge,
                            fmt::format("a line holds at most {} characters", kMaxTypedCharacters));
        }
    }
    // Put in place, so that the author stays the second key.
    message["n"] = nickname;
    return message.dump(-1, ' ', false, Message::error_handler_t::replace);
}

std::int64_t Append(Sql& sql, std::string_view channel, std::string_view userId, std::string_view nickname,
                    std::string_view message, Time now) {
    // Numbered within the transaction, which is serialisable: two writers collide and one runs again, so
    // a line never becomes visible after a later one, and a reader that goes on from the last id it saw
    // misses nothing.
    const std::int64_t id = *sql.Cell<std::int64_t>(
        "SELECT COALESCE(MAX(line_id), 0) + 1 FROM chat_lines WHERE channel = ?", channel);
    sql.Execute("INSERT INTO chat_lines VALUES (?, ?, ?, ?, ?, ?)", channel, id, userId, nickname, message,
                now);
    sql.Execute("DELETE FROM chat_lines WHERE channel = ? AND line_id <= ?", channel, id - kLinesKept);
    return id;
}

}  // namespace

Values Send(Context& context) {
    const std::string channel = RequireChannel(context.arguments);
    const std::string text = context.arguments.Text("message", kMaxMessageBytes);
    const std::string nickname =
        *context.sql.Cell<std::string>("SELECT nickname FROM accounts WHERE user_id = ?", context.userId);
    const std::string message = Stamp(text, nickname);
    return {{"Id", Append(context.sql, channel, context.userId, nickname, message, context.now)}};
}

Values Read(Context& context) {
    Sql& sql = context.sql;
    const std::string channel = RequireChannel(context.arguments);
    const std::int64_t last = *sql.Cell<std::int64_t>(
        "SELECT COALESCE(MAX(line_id), 0) FROM chat_lines WHERE channel = ?", channel);
    Values items = Values::array();
    if (context.arguments.Has("after")) {
        const std::int64_t after =
            context.arguments.Integer("after", 0, std::numeric_limits<std::int64_t>::max());
        // The oldest first, so that a reader who fell behind pages forward through every line, however
        // many come meanwhile.
        const auto rows = sql.Rows<std::int64_t, std::string, std::string, std::string>(
            R"(SELECT line_id, user_id, nickname, message FROM chat_lines WHERE channel = ? AND line_id > ?
               ORDER BY line_id LIMIT ?)",
            channel, after, kMaxRead);
        for (const auto& [id, userId, nickname, message] : rows) {
            items.push_back({{"Id", id},
                             {"UserId", userId},
                             {"Nickname", nickname},
                             {"Notice", userId.empty()},
                             {"Message", message}});
        }
    }
    return {{"Last", last}, {"Items", items}};
}

void PostNotice(Sql& sql, std::string_view channel, std::string_view text, Time now) {
    if (std::ranges::find(kChannels, channel) == std::end(kChannels)) {
        throw std::invalid_argument(fmt::format("there is no channel \"{}\"", channel));
    }
    if (text.empty() || text.size() > kMaxNoticeBytes) {
        throw std::invalid_argument(fmt::format("a notice has 1 to {} bytes", kMaxNoticeBytes));
    }
    Append(sql, channel, "", "", text, now);
}

}  // namespace backend::chat
