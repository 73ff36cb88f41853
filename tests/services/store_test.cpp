/*
 * Drives a LocalStore through purchases that are paid, cancelled, refused or left unanswered.
 * Purchase calls the fixture's function, which notes the product's title and keeps the store's
 * answer callback. The test then calls Answer, and the buyer's callback has run by the time it
 * returns. The store counts as asking for as long as that answer is pending.
 */
#include "services/store.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace services {
namespace {

using Outcome = StorePurchase::Outcome;

// A store whose sheet the test answers by hand.
class Sheet : public testing::Test {
protected:
    // The lambda touches shown and answer_ only during a Purchase, when both have been
    // constructed. Members are destroyed in reverse order, so an answer still held goes before the
    // store.
    LocalStore store{[this](const StoreProduct& product, std::function<void(bool)> answer) {
        shown.push_back(product.title);
        answer_ = std::move(answer);
    }};

    // The exchange empties answer_ before the call, so each answer is given once. With no sheet
    // up, the call throws std::bad_function_call.
    void Answer(bool buy) { std::exchange(answer_, {})(buy); }

    std::vector<std::string> shown;
    std::function<void(bool)> answer_;
};

TEST_F(Sheet, OnlyBuyPaysAndEachOrderHasANumberOfItsOwn) {
    StorePurchase first;
    store.Purchase({.id = "gems"}, [&](const StorePurchase& purchase) { first = purchase; });
    EXPECT_TRUE(store.IsAsking());
    Answer(true);
    EXPECT_FALSE(store.IsAsking());
    EXPECT_EQ(first.outcome, Outcome::Paid);
    EXPECT_EQ(first.productId, "gems");

    StorePurchase cancelled;
    store.Purchase({.id = "pass"}, [&](const StorePurchase& purchase) { cancelled = purchase; });
    Answer(false);
    EXPECT_EQ(cancelled.outcome, Outcome::Cancelled);
    EXPECT_FALSE(cancelled.paid());
    EXPECT_TRUE(cancelled.orderId.empty());

    StorePurchase second;
    store.Purchase({.id = "gems"}, [&](const StorePurchase& purchase) { second = purchase; });
    Answer(true);
    EXPECT_FALSE(first.orderId.empty());
    EXPECT_NE(first.orderId, second.orderId);
}

TEST_F(Sheet, APurchaseAskedWhileTheSheetIsUpFailsAtOnceAndLeavesTheFirstAsked) {
    // The optionals tell a callback that never ran from one that delivered a purchase.
    std::optional<StorePurchase> first;
    std::optional<StorePurchase> second;
    store.Purchase({.id = "gems", .title = "Gems"}, [&](const StorePurchase& purchase) { first = purchase; });
    store.Purchase({.id = "pass", .title = "Pass"},
                   [&](const StorePurchase& purchase) { second = purchase; });
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->outcome, Outcome::Failed);
    EXPECT_EQ(second->productId, "pass");
    EXPECT_FALSE(first.has_value());
    EXPECT_EQ(shown, std::vector<std::string>{"Gems"});
    Answer(true);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->paid());
}

TEST_F(Sheet, ASheetThatGoesAwayUnansweredFreesTheStoreWithoutAPurchase) {
    bool heard = false;
    store.Purchase({.id = "gems"}, [&](const StorePurchase&) { heard = true; });
    // This destroys the held callback without calling it, which is how the store learns that the
    // sheet has gone.
    answer_ = nullptr;
    EXPECT_FALSE(heard);
    EXPECT_FALSE(store.IsAsking());
    store.Purchase({.id = "gems"}, [&](const StorePurchase& purchase) { heard = purchase.paid(); });
    Answer(true);
    EXPECT_TRUE(heard);
}

}  // namespace
}  // namespace services
