#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "engine/core/object_memory.h"

namespace engine {

// Tells whether a Tracked object still exists. Cheap to copy; main thread only.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime& other) : flag_(other.flag_) {
        if (flag_) {
            ++flag_->references;
        }
    }
    Lifetime(Lifetime&& other) noexcept : flag_(std::exchange(other.flag_, nullptr)) {}
    Lifetime& operator=(Lifetime other) noexcept {
        std::swap(flag_, other.flag_);
        return *this;
    }
    ~Lifetime() {
        if (flag_) {
            Release();
        }
    }

    bool IsAlive() const { return flag_ && flag_->alive; }
    // Asks the processor for the memory that IsAlive reads, ahead of time.
    void LoadAhead() const { __builtin_prefetch(flag_); }

private:
    friend class Tracked;
    struct Flag {
        ENGINE_IN_OBJECT_MEMORY
        int references = 1;
        bool alive = true;
    };

    void Release() noexcept;

    Flag* flag_ = nullptr;
};

// Base of whatever can be held by a Handle, or own timers, tweens, event handlers and replies: they all end
// with it. Nodes and components are Tracked; a plain `Tracked` member or local serves as an owner too.
class Tracked {
public:
    Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked();

    const Lifetime& lifetime() const { return lifetime_; }

protected:
    void EndLifetime() { lifetime_.flag_->alive = false; }

private:
    Lifetime lifetime_;
};

[[noreturn]] void FailDeadHandle(bool wasSet);

// Asks for the memory at `address` to be made ready for writing. On x86 it is written out, as the compiler
// uses the instruction only when the build names a processor that has it; those that lack it take it as a
// no-op. Like any prefetch it reads nothing, so the address may be anything.
inline void LoadToWrite(const char* address) {
#if defined(__x86_64__)
    asm volatile("prefetchw (%0)" : : "r"(address));
#else
    __builtin_prefetch(address, 1);
#endif
}

// A checked weak reference, for whatever is kept across frames. It converts from and to a plain pointer,
// reads as null once its object is gone, and throws when it is dereferenced then.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : object_(object) {
        if (object) {
            lifetime_ = object->lifetime();
        }
    }
    template <class Derived>
    requires std::is_convertible_v<Derived*, T*> Handle(const Handle<Derived>& other) : Handle(other.Get()) {}

    T* Get() const { return lifetime_.IsAlive() ? object_ : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const {
        if (!lifetime_.IsAlive()) {
            FailDeadHandle(object_ != nullptr);
        }
        return object_;
    }
    T& operator*() const { return *operator->(); }
    // Asks the processor for the memory that Get reads, and for that many bytes of the object, ahead of a
    // loop's reaching it. It reads nothing, so it may be asked also of an object that is gone.
    void LoadAhead(size_t bytes = 64) const {
        lifetime_.LoadAhead();
        for (size_t line = 0; line < bytes; line += 64) {
            __builtin_prefetch(reinterpret_cast<const char*>(object_) + line);
        }
    }
    // The same for an object that the loop is going to write: its lines come ready to be written, also from
    // another core that wrote them last.
    void LoadAheadToWrite(size_t bytes) const {
        lifetime_.LoadAhead();
        for (size_t line = 0; line < bytes; line += 64) {
            LoadToWrite(reinterpret_cast<const char*>(object_) + line);
        }
    }

private:
    T* object_ = nullptr;
    Lifetime lifetime_;
};

// Wraps a callback so that it does nothing once `owner` is gone.
template <class Callback>
auto Owned(const Tracked* owner, Callback callback) {
    return [lifetime = owner->lifetime(), callback = std::move(callback)](auto&&... args) mutable {
        if (lifetime.IsAlive()) {
            callback(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace engine
