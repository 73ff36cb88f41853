/*
 * Keeps an ordered chain of handlers for each event id and calls those whose lifetime still holds.
 * Adding and removing work on a copy of the living handlers that then replaces the stored chain,
 * so ended handlers drop out along the way, while delivery only reads.
 */
#include "game/foundation/event_manager.h"

namespace game {
namespace {

struct Handler {
    bool Is(const Tracked* otherOwner, const std::string& otherMethod) const {
        return owner == otherOwner && !method.empty() && method == otherMethod;
    }

    // Serves for comparison only; whether the handler may be called is the lifetime's answer.
    const Tracked* owner;
    Lifetime lifetime;
    std::string method;  // Empty for a lambda, which equals no other handler.
    std::function<void(event_detail::Addresses)> call;
};

// A chain is replaced, never changed, so a delivery in progress keeps the one that it began with.
using Chain = std::vector<std::shared_ptr<const Handler>>;
// One chain for each id, up to the last one of events.h.
std::array<std::shared_ptr<const Chain>, ToInt(kLastEventType) + 1> dicEvents;

Chain LivingHandlers(UEventType id) {
    Chain living;
    if (const auto& chain = dicEvents.at(ToInt(id))) {
        std::ranges::copy_if(*chain, std::back_inserter(living),
                             [](const auto& handler) { return handler->lifetime.IsAlive(); });
    }
    return living;
}

void Store(UEventType id, Chain chain) {
    dicEvents.at(ToInt(id)) = std::make_shared<const Chain>(std::move(chain));
}

}  // namespace

void EventManager::Add(UEventType id, const Tracked* owner, std::string method, EventDelegate call) {
    Chain chain = LivingHandlers(id);
    // With only A stored, a second A is refused; with A and B stored, it is appended.
    if (chain.size() == 1 && chain.front()->Is(owner, method)) {
        Log::Warning("[이벤트 중복 딜리게이트 등록시도] {0}", EnumName(id));
        return;
    }
    chain.push_back(std::make_shared<const Handler>(
        Handler{owner, owner->lifetime(), std::move(method), std::move(call)}));
    Store(id, std::move(chain));
}

void EventManager::Remove(UEventType id, const Tracked* owner, const std::string& method) {
    Chain chain = LivingHandlers(id);
    const auto last = std::find_if(chain.rbegin(), chain.rend(),
                                   [&](const auto& handler) { return handler->Is(owner, method); });
    if (last != chain.rend()) {
        // A reverse iterator's base() lies one past its element, hence the step. In A, B, A this
        // erases the last A.
        chain.erase(std::next(last).base());
        Store(id, std::move(chain));
    }
}

void EventManager::RemoveAll(UEventType id, const Tracked* owner) {
    Chain chain = LivingHandlers(id);
    std::erase_if(chain, [owner](const auto& handler) { return handler->owner == owner; });
    Store(id, std::move(chain));
}

void EventManager::Deliver(UEventType id, event_detail::Addresses values) {
    // This copy keeps the chain alive while handlers add, remove or reset. A handler added
    // meanwhile waits for the next delivery, and one removed meanwhile may still be called.
    const std::shared_ptr<const Chain> chain = dicEvents[ToInt(id)];
    if (!chain) {
        return;
    }
    for (const auto& handler : *chain) {
        // Checked just before each call, because an earlier handler may have ended this one's
        // owner.
        if (handler->lifetime.IsAlive()) {
            handler->call(values);
        }
    }
}

void EventManager::Initialize() {
    dicEvents.fill(nullptr);
}

}  // namespace game
