#pragma once

namespace backend::chat {

// What one account may send to the chat, across every server of the database.
struct Limits {
    // Lines of any kind in a minute, in bursts of as many.
    int linesPerMinute = 30;
    // The service meets a typed line later than the game did, and two may reach it closer together than
    // they were typed: the gaps of the spam rule are taken this much longer than measured.
    int leewayMs = 250;
};

}  // namespace backend::chat
