#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/rules/chat_limits.h"
#include "backend/rules/context.h"

// The public chat: lines that players send to a channel, and notices that the operator posts there. Each line
// gets the next number of its channel, and a reader asks for those after the last one it has seen.
namespace backend::chat {

// The channels that exist; a line for any other is refused.
inline constexpr std::string_view kChannels[] = {"CH04"};
// The longest message that a line carries, and the longest text typed into one.
inline constexpr std::size_t kMaxMessageBytes = 4096;
inline constexpr int kMaxTypedCharacters = 200;
// A reader is given at most this many lines at once: the oldest of those it has not seen.
inline constexpr int kMaxRead = 200;

// The game's own rule against floods, which it applies to a line as it is typed and the service again to
// the line as it arrives: nothing within half a second of the last typed line, and within five seconds only
// a short line that differs enough from it. Lengths and differences are counted in UTF-16 units.
namespace spam {
inline constexpr double kLeastGap = 0.5;
inline constexpr double kQuietAfter = 5;
inline constexpr std::size_t kLongLine = 10;
inline constexpr int kMostAlike = 80;

// Whether `text`, typed `secondsSince` after `previous`, is a flood.
bool IsSpam(std::string_view previous, double secondsSince, std::string_view text);
// 0 to 100: how much of the longer text the shorter one keeps.
int Similarity(std::string_view a, std::string_view b);
// Insertions, deletions and substitutions, case-sensitive.
int EditDistance(std::string_view a, std::string_view b);
// A broken sequence is one replacement character.
std::u16string ToUtf16(std::string_view text);
}  // namespace spam

// Sends a player's line. The message is the game's JSON, whose author is set here to the caller's
// nickname, so that nobody can write in another's name. Answers the line's `Id`. A line past the
// account's limits is refused: kChatTooSoon under the spam rule, kChatTooMany past the rate.
Values Send(Context& context);
// Without `after`, answers only the channel's `Last` id, which a new reader starts from. With it, also the
// first `Items` after that id, oldest first: `Id`, `UserId`, `Nickname`, `Notice` and `Message`. A reader
// whose last item is still short of `Last` reads on from there.
Values Read(Context& context);
// What Read answers, for a channel that exists.
Values Page(Sql& sql, std::string_view channel, std::optional<std::int64_t> after);
bool IsChannel(std::string_view channel);
// The operator's notice, shown to everyone on the channel.
void PostNotice(Sql& sql, std::string_view channel, std::string_view text, Time now);

}  // namespace backend::chat
