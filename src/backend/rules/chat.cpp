#include "backend/rules/chat.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <numeric>
#include <vector>

namespace backend::chat {
namespace {

// A channel keeps its newest lines only; a reader who was away for longer has missed the rest.
constexpr std::int64_t kLinesKept = 1000;
constexpr std::size_t kMaxNoticeBytes = 1024;

// The kinds of a line, as the game numbers them. Notices come only from the operator.
constexpr int kTyped = 0;
constexpr int kNotice = 1;
constexpr int kLastKind = 5;

// The game writes a line as one flat object, and an item or a league inside it as a text of JSON of its own.
constexpr int kMaxMessageDepth = 1;
constexpr int kMaxEmbeddedDepth = 4;

// The game reads the keys of a line in this order.
using Message = nlohmann::ordered_json;

std::string RequireChannel(const Arguments& arguments) {
    std::string channel = arguments.Id("channel");
    if (std::ranges::find(kChannels, channel) == std::end(kChannels)) {
        throw CallError(errors::kNotFound, "there is no such channel");
    }
    return channel;
}

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLargestBmp = 0xFFFF;

// One code point from the UTF-8 text at `at`, which moves past it. A broken sequence is one replacement.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    int extra = 0;
    char32_t point = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        extra = 3;
        point = lead & 0x07U;
    } else if (lead >= 0xE0) {
        extra = 2;
        point = lead & 0x0FU;
    } else if (lead >= 0xC0) {
        extra = 1;
        point = lead & 0x1FU;
    } else if (lead >= 0x80) {
        return kReplacement;
    }
    for (; extra > 0; --extra) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0U) != 0x80) {
            return kReplacement;
        }
        point = (point << 6U) | (static_cast<unsigned char>(text[at++]) & 0x3FU);
    }
    return point;
}

// A line as checked: the message to keep, its kind and what was typed.
struct Stamped {
    std::string message;
    int kind = kTyped;
    std::string typed;
};

// Checks what a player sent, and writes it again under the sender's own nickname.
Stamped Stamp(const std::string& text, const std::string& nickname) {
    RequireDepth(text, kMaxMessageDepth, "message");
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
        *typed = PlayerText(typed->get_ref<const std::string&>(), "message");
    }
    if (const auto embedded = message.find("e"); embedded != message.end() && embedded->is_string()) {
        RequireDepth(embedded->get_ref<const std::string&>(), kMaxEmbeddedDepth, "message");
    }
    Stamped line{.kind = kind->get<int>(), .typed = typed != message.end() ? typed->get<std::string>() : ""};
    // Put in place, so that the author stays the second key.
    message["n"] = nickname;
    line.message = message.dump(-1, ' ', false, Message::error_handler_t::replace);
    return line;
}

// Counts the line against the sender's limits, or refuses it. What an account sent last is kept in the
// database, so that the limits hold across the servers that share it.
void Admit(Context& context, const Stamped& line) {
    const Limits limits = context.chatLimits != nullptr ? *context.chatLimits : Limits{};
    const std::int64_t now = context.moment.time_since_epoch().count();
    const auto sender = context.sql.Row<std::int64_t, std::string, std::int64_t, std::int64_t>(
        "SELECT typed_at, typed, allowance, allowance_at FROM chat_senders WHERE user_id = ?",
        context.userId);
    // In thousandths of a line: a minute refills the whole allowance, a line takes one.
    const std::int64_t full = std::int64_t{limits.linesPerMinute} * 1000;
    std::int64_t allowance = full;
    std::int64_t typedAt = 0;
    std::string typed;
    if (sender) {
        const auto& [lastTypedAt, lastTyped, lastAllowance, allowanceAt] = *sender;
        const std::int64_t elapsed = std::max<std::int64_t>(0, now - allowanceAt);
        allowance = std::min(full, lastAllowance + elapsed * limits.linesPerMinute / 60);
        typedAt = lastTypedAt;
        typed = lastTyped;
    }
    if (allowance < 1000) {
        throw CallError(errors::kChatTooMany,
                        fmt::format("an account sends at most {} lines a minute", limits.linesPerMinute));
    }
    if (line.kind == kTyped) {
        const double since = static_cast<double>(now - typedAt + limits.leewayMs) / 1000.0;
        if (typedAt > 0 && spam::IsSpam(typed, since, line.typed)) {
            throw CallError(errors::kChatTooSoon, "too soon after the last line, or too like it");
        }
        typedAt = now;
        typed = line.typed;
    }
    context.sql.Execute(
        R"(INSERT INTO chat_senders VALUES (?, ?, ?, ?, ?) ON CONFLICT (user_id) DO UPDATE SET
           typed_at = excluded.typed_at, typed = excluded.typed, allowance = excluded.allowance,
           allowance_at = excluded.allowance_at)",
        context.userId, typedAt, typed, allowance - 1000, now);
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
    const Stamped line = Stamp(text, nickname);
    Admit(context, line);
    return {{"Id", Append(context.sql, channel, context.userId, nickname, line.message, context.now)}};
}

Values Read(Context& context) {
    const std::string channel = RequireChannel(context.arguments);
    std::optional<std::int64_t> after;
    if (context.arguments.Has("after")) {
        after = context.arguments.Integer("after", 0, std::numeric_limits<std::int64_t>::max());
    }
    return Page(context.sql, channel, after);
}

Values Page(Sql& sql, std::string_view channel, std::optional<std::int64_t> after) {
    const std::int64_t last = *sql.Cell<std::int64_t>(
        "SELECT COALESCE(MAX(line_id), 0) FROM chat_lines WHERE channel = ?", channel);
    Values items = Values::array();
    if (after) {
        // The oldest first, so that a reader who fell behind pages forward through every line, however
        // many come meanwhile.
        const auto rows = sql.Rows<std::int64_t, std::string, std::string, std::string>(
            R"(SELECT line_id, user_id, nickname, message FROM chat_lines WHERE channel = ? AND line_id > ?
               ORDER BY line_id LIMIT ?)",
            channel, *after, kMaxRead);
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

bool IsChannel(std::string_view channel) {
    return std::ranges::find(kChannels, channel) != std::end(kChannels);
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

namespace spam {

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t point = NextCodePoint(text, at);
        if (point <= kLargestBmp) {
            units.push_back(static_cast<char16_t>(point));
        } else {
            const char32_t above = point - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (above >> 10U)));
            units.push_back(static_cast<char16_t>(0xDC00 + (above & 0x3FFU)));
        }
    }
    return units;
}

bool IsSpam(std::string_view previous, double secondsSince, std::string_view text) {
    if (secondsSince < kLeastGap) {
        return true;
    }
    if (secondsSince > kQuietAfter) {
        return false;
    }
    if (ToUtf16(text).size() > kLongLine) {
        return true;
    }
    return Similarity(previous, text) > kMostAlike;
}

int Similarity(std::string_view a, std::string_view b) {
    const std::size_t longer = std::max(ToUtf16(a).size(), ToUtf16(b).size());
    if (longer == 0) {
        return 100;
    }
    const double distance = EditDistance(a, b);
    return static_cast<int>((1.0 - distance / static_cast<double>(longer)) * 100.0);
}

int EditDistance(std::string_view a, std::string_view b) {
    const std::u16string first = ToUtf16(a);
    const std::u16string second = ToUtf16(b);
    // One row of the table at a time.
    std::vector<int> above(second.size() + 1);
    std::iota(above.begin(), above.end(), 0);
    std::vector<int> row(second.size() + 1);
    for (std::size_t i = 1; i <= first.size(); ++i) {
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= second.size(); ++j) {
            const int change = first[i - 1] == second[j - 1] ? 0 : 1;
            row[j] = std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + change});
        }
        std::swap(above, row);
    }
    return above[second.size()];
}

}  // namespace spam
}  // namespace backend::chat
