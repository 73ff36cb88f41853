#include "services/store.h"

#include <utility>

#include "engine/core/log.h"

namespace services {

struct LocalStore::State {
    // The number of the purchase on the sheet; 0 while there is none.
    int asking = 0;
    int purchases = 0;
    int orders = 0;
};

// The purchase on the sheet: it ends when the sheet answers, or unheard when the sheet lets go of it. Either
// way the store is free for the next one.
struct LocalStore::Asked {
    Asked(std::weak_ptr<State> store, int purchase, Done done)
        : store(std::move(store)), purchase(purchase), done(std::move(done)) {}
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;
    ~Asked() {
        if (const std::shared_ptr<State> owner = store.lock(); owner && owner->asking == purchase) {
            owner->asking = 0;
        }
    }

    std::weak_ptr<State> store;
    int purchase = 0;
    Done done;
};

LocalStore::LocalStore(Sheet sheet) : sheet_(std::move(sheet)), state_(std::make_shared<State>()) {}

bool LocalStore::IsAsking() const {
    return state_->asking != 0;
}

void LocalStore::Purchase(const StoreProduct& product, Done done) {
    if (IsAsking()) {
        done({.outcome = StorePurchase::Outcome::Failed, .productId = product.id});
        return;
    }
    const int purchase = ++state_->purchases;
    state_->asking = purchase;
    const auto asked = std::make_shared<Asked>(state_, purchase, std::move(done));
    sheet_(product, [asked, id = product.id](bool buy) {
        const Done finish = std::exchange(asked->done, {});
        if (!finish) {
            engine::Fail("the purchase sheet answered twice");
        }
        const std::shared_ptr<State> store = asked->store.lock();
        StorePurchase purchase{
            .outcome = buy ? StorePurchase::Outcome::Paid : StorePurchase::Outcome::Cancelled,
            .productId = id};
        if (store) {
            store->asking = 0;
            if (buy) {
                purchase.orderId = "local-" + std::to_string(++store->orders);
            }
        }
        finish(purchase);
    });
}

}  // namespace services
