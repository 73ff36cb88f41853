#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "game/foundation/events.h"

namespace game {
namespace event_detail {

template <class T>
struct Value {
    using Type = T;
};
template <class T, auto... Default>
struct Value<Omissible<T, Default...>> {
    using Type = T;
};

// One value as a raiser passes it.
template <class T>
using Argument = typename Value<T>::Type;

// One value as handlers see it: all of them get the same, so only the objects it refers to can be changed.
template <class T>
using Delivered = std::conditional_t<std::is_reference_v<T>, T, const Argument<T>&>;

template <class T, auto... Default>
T DefaultOf(Omissible<T, Default...>*) {
    return T(Default...);
}

template <size_t Index, class First, class... Rest>
struct Nth : Nth<Index - 1, Rest...> {};
template <class First, class... Rest>
struct Nth<0, First, Rest...> {
    using Type = First;
};

using Addresses = const void* const*;

template <class T>
Delivered<T> Unpack(const void* address) {
    return *static_cast<std::remove_reference_t<Delivered<T>>*>(const_cast<void*>(address));
}

// Calls the handler with as many of the leading values as it takes.
template <class... Values, class Handler, size_t... Index>
void Call(Handler& handler, [[maybe_unused]] Addresses values, std::index_sequence<Index...>) {
    if constexpr (sizeof...(Index) == 0 ||
                  std::is_invocable_v<Handler&, Delivered<typename Nth<Index, Values...>::Type>...>) {
        handler(Unpack<typename Nth<Index, Values...>::Type>(values[Index])...);
    } else {
        Call<Values...>(handler, values, std::make_index_sequence<sizeof...(Index) - 1>());
    }
}

}  // namespace event_detail

// The bus over which the parts of a scene hear of each other; events.h says what each event carries.
//
//     EventManager::Add_Event<UEventType::WaveChanged>(this, &Hero::WaveChanged);
//     EventManager::Invoke_Event<UEventType::WaveChanged>(wave);
//
// A handler may leave out the last values. It ends with its owner, and at the next change of scene.
class EventManager {
public:
    // Handlers run in the order of their adding. One that is added twice runs twice, unless it is the only
    // one.
    template <UEventType Id, class Owner, class Base, class Result, class... Parameters>
    static void Add_Event(Owner* owner, Result (Base::*method)(Parameters...)) {
        auto handler = [owner, method](Parameters... values) { (owner->*method)(values...); };
        Add(Id, owner, KeyOf(method), Erase(handler, ValuesOf<Id>()));
    }
    template <UEventType Id, class Callback>
    requires std::is_class_v<Callback>
    static void Add_Event(const Tracked* owner, Callback callback) {
        Add(Id, owner, {}, Erase(std::move(callback), ValuesOf<Id>()));
    }

    // Takes back the latest adding of the method.
    template <UEventType Id, class Method>
    static void Remove_Event(const Tracked* owner, Method method) {
        Remove(Id, owner, KeyOf(method));
    }
    // Removes all of the owner's handlers of the event.
    template <UEventType Id>
    static void Remove_Event(const Tracked* owner) {
        RemoveAll(Id, owner);
    }

    // Calls the handlers that there are at this moment. One that throws ends the delivery.
    template <UEventType Id, class... Given>
    static void Invoke_Event(Given&&... given) {
        Raise(Id, ValuesOf<Id>(), std::forward<Given>(given)...);
    }

    // Forgets every handler.
    static void Initialize();

private:
    using EventDelegate = std::function<void(event_detail::Addresses)>;
    template <UEventType Id>
    using ValuesOf = typename EventPayload<Id>::Values;

    // Member pointers of different types can only be compared as bytes.
    template <class Method>
    static std::string KeyOf(Method method) {
        std::string key(sizeof method, '\0');
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }

    template <class Handler, class... Values>
    static EventDelegate Erase(Handler handler, Payload<Values...>) {
        return [handler = std::move(handler)](event_detail::Addresses values) mutable {
            event_detail::Call<Values...>(handler, values, std::index_sequence_for<Values...>());
        };
    }

    template <class... Values, class... Given>
    static void Raise(UEventType id, Payload<Values...> payload, Given&&... given) {
        if constexpr (sizeof...(Given) < sizeof...(Values)) {
            using Omitted = typename event_detail::Nth<sizeof...(Given), Values...>::Type;
            Raise(id, payload, std::forward<Given>(given)...,
                  event_detail::DefaultOf(static_cast<Omitted*>(nullptr)));
        } else {
            Pack<Values...>(id, std::forward<Given>(given)...);
        }
    }

    // Values are copied, so they outlast whatever a handler does to the place that they came from.
    template <class... Values>
    static void Pack(UEventType id, event_detail::Argument<Values>... values) {
        const void* const addresses[]{std::addressof(values)..., nullptr};
        Deliver(id, addresses);
    }

    static void Add(UEventType id, const Tracked* owner, std::string method, EventDelegate call);
    static void Remove(UEventType id, const Tracked* owner, const std::string& method);
    static void RemoveAll(UEventType id, const Tracked* owner);
    static void Deliver(UEventType id, event_detail::Addresses values);
};

}  // namespace game
