#pragma once

#include <string_view>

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

// Sends a player's line. The message is the game's JSON, whose author is set here to the caller's
// nickname, so that nobody can write in another's name. Answers the line's `Id`.
Values Send(Context& context);
// Without `after`, answers only the channel's `Last` id, which a new reader starts from. With it, also the
// first `Items` after that id, oldest first: `Id`, `UserId`, `Nickname`, `Notice` and `Message`. A reader
// whose last item is still short of `Last` reads on from there.
Values Read(Context& context);
// The operator's notice, shown to everyone on the channel.
void PostNotice(Sql& sql, std::string_view channel, std::string_view text, Time now);

}  // namespace backend::chat
