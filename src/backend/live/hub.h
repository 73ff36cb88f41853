#pragma once

#include <functional>
#include <memory>
#include <string>

namespace backend::live {

// Of the servers that share one PostgreSQL database (and schema), the one that keeps the co-op rooms:
// whichever holds the advisory lock of the table `live_keeper`, where it writes its address. The others send
// a device's live link there, so two players who reached different servers still meet. When the keeper stops
// or loses its connection to the database, another takes its place within seconds.
class Hub {
public:
    using Log = std::function<void(const std::string&)>;

    // `database` is a "postgresql://" address; `ownAddress` this server's "ws://host:port/v1/live". `lost` is
    // called, on a thread of the hub's own, when this server stops keeping the rooms while it runs: the rooms
    // that it kept would meet nobody now. Neither `log` nor `lost` is called once the hub is gone.
    Hub(std::string database, std::string ownAddress, Log log, std::function<void()> lost = {});
    ~Hub();

    // The address of the server that keeps the rooms, when that is another one; empty when it is this one, or
    // while nobody is known to keep them.
    std::string Elsewhere();
    // Whether this server holds the lock and so keeps the rooms.
    bool KeepsRooms();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace backend::live
