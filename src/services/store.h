#pragma once

#include <functional>
#include <memory>
#include <string>

namespace services {

// What a store sells, as its purchase sheet shows it.
struct StoreProduct {
    // The store's own name for the product.
    std::string id;
    std::string title;
    // A line under the title; may be empty.
    std::string description;
    // What the player pays, written in their currency.
    std::string price;
    // A sprite of the game's.
    std::string picture;
};

// How a purchase ended. Only a purchase that was paid for is to be granted.
struct StorePurchase {
    enum class Outcome { Paid, Cancelled, Failed };

    Outcome outcome = Outcome::Failed;
    std::string productId;
    // The store's number for a paid order; empty otherwise.
    std::string orderId;

    bool paid() const { return outcome == Outcome::Paid; }
};

// A platform's store: it names the product and its price on a sheet of its own, asks the player to buy or
// cancel, takes the money, and tells the game how the purchase ended.
class Store {
public:
    using Done = std::function<void(const StorePurchase&)>;

    virtual ~Store() = default;

    // Calls back exactly once. A purchase asked for while another is on the sheet fails at once.
    virtual void Purchase(const StoreProduct& product, Done done) = 0;
};

// Stands in for a platform's store. Its sheet asks as a store's would, but no money changes hands: Buy is
// the whole payment. The sheet is drawn by the game, which answers whether the player chose to buy.
class LocalStore : public Store {
public:
    // Shows the product, and calls `answer` once: true for Buy, false for Cancel or any other way out. A
    // sheet that goes away unanswered (the game closing) ends the purchase unheard.
    using Sheet = std::function<void(const StoreProduct& product, std::function<void(bool buy)> answer)>;

    explicit LocalStore(Sheet sheet);

    void Purchase(const StoreProduct& product, Done done) override;

    // Whether a sheet is waiting for its answer.
    bool IsAsking() const;

private:
    struct State;
    struct Asked;

    Sheet sheet_;
    std::shared_ptr<State> state_;
};

}  // namespace services
