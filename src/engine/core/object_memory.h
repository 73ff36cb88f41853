#pragma once

#include <cstddef>
#include <new>

namespace engine {

// Memory for the objects that every frame visits, one after another: nodes, components and the flags that say
// whether they live. A battle makes and drops thousands of them among everything else the heap holds, and
// with the processor's small pages of 4 KiB a frame spends much of its time finding where they are. So they
// are kept apart, in a region of their own that the system backs with pages of 2 MiB where it gives them when
// asked, each size reusing what its kind gave back; what is larger, and all of it in a sanitizer's build,
// which must see each object come and go, takes the general heap.
class ObjectMemory {
public:
    static constexpr size_t kMostAligned = 64;

    static void* Take(size_t size, size_t alignment = alignof(std::max_align_t));
    static void Give(void* pointer, size_t size, size_t alignment = alignof(std::max_align_t)) noexcept;
    // Whether the object lies in the region.
    static bool Holds(const void* pointer);
};

// Gives a class's objects, and those of the classes made from it, the region's memory.
#define ENGINE_IN_OBJECT_MEMORY                                                                    \
    static void* operator new(size_t size) {                                                       \
        return ::engine::ObjectMemory::Take(size);                                                 \
    }                                                                                              \
    static void operator delete(void* pointer, size_t size) noexcept {                             \
        ::engine::ObjectMemory::Give(pointer, size);                                               \
    }                                                                                              \
    static void* operator new(size_t size, std::align_val_t alignment) {                           \
        return ::engine::ObjectMemory::Take(size, static_cast<size_t>(alignment));                 \
    }                                                                                              \
    static void operator delete(void* pointer, size_t size, std::align_val_t alignment) noexcept { \
        ::engine::ObjectMemory::Give(pointer, size, static_cast<size_t>(alignment));               \
    }

}  // namespace engine
