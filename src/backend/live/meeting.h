#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace backend::live {

struct Allowance;

// Where the servers that share one PostgreSQL database meet their players: the list of those who wait for a
// random partner, and the codes of the open rooms. A room lives on the server where it was made, and only
// these rows of it are shared; everything said in it stays in that server's memory.
//
// Each server holds a lease that it renews every second; the rows of a server whose lease has run out, as
// when it was killed, count for nothing and are cleared by the others, and a server that stops cleanly
// clears its own at once. Every call may wait for the database, and throws when it cannot reach it; one
// thread makes them all.
class Meeting {
public:
    struct Place {
        enum class Where { Nowhere, Here, Elsewhere };
        Where where = Where::Nowhere;
        // The room, when it is here.
        long long room = 0;
        // The live address of the server that holds it, when that is another.
        std::string address = {};
    };

    // `database` is a "postgresql://" address, `ownAddress` where players reach this server's rooms.
    Meeting(std::string database, std::string ownAddress, std::chrono::milliseconds lease);
    // Clears this server's rows, as it stops.
    ~Meeting();

    Meeting(const Meeting&) = delete;
    Meeting& operator=(const Meeting&) = delete;

    // Renews the lease, and clears the rows of servers whose leases ran out and the allowances of tries that
    // have been full again for a while.
    void Renew(std::chrono::milliseconds forgetTriesAfter);

    // Random matching for an account: the room promised to it here, or else the oldest waiting room of
    // another account on a server whose lease holds. A room here is taken off the list; one elsewhere is
    // promised to the account for a few seconds, in which it goes there and nobody else is matched into it.
    Place Match(const std::string& account);
    // A room here that waits for a random partner, and one that no longer does.
    void Wait(long long room, const std::string& account);
    void Unwait(long long room);
    // When another server has a waiting room older than this one of ours, as when two players asked at
    // once: ours leaves the list, the other is promised to our player, and its address is returned.
    std::optional<std::string> Yield(long long room, const std::string& account);

    // Takes a code for a room here; false while an open room of any server holds it.
    bool ClaimCode(const std::string& code, long long room, const std::string& account);
    void FreeCode(const std::string& code, long long room);
    Place FindCode(const std::string& code);

    // Spends one try at a code from the allowances of the account and of its address (which may be empty),
    // counted over all servers; false, spending nothing, when either has none left. A try that found its
    // room is given back.
    bool SpendTry(const std::string& account, const std::string& address, const Allowance& perAccount,
                  const Allowance& perAddress);
    void GiveBackTry(const std::string& account, const std::string& address, const Allowance& perAccount,
                     const Allowance& perAddress);

    const std::string& ownAddress() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace backend::live
