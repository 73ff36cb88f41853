#pragma once

#include <memory>

namespace engine {

template <auto Free>
struct FreeWith {
    template <class T>
    void operator()(T* object) const {
        Free(object);
    }
};

// Owns an object of a C library, given the function that frees it.
template <class T, auto Free>
using CPointer = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace engine
