#include "engine/core/object_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kLargest = 2048;
// Address space only: the system backs what is touched.
constexpr size_t kReserved = size_t{1} << 30;
constexpr size_t kLargePage = size_t{2} << 20;

struct Region {
    Region() {
        if (kSanitized) {
            return;
        }
        void* mapped = mmap(nullptr, kReserved + kLargePage, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED) {
            return;
        }
        char* const at = static_cast<char*>(mapped);
        begin = at + (kLargePage - reinterpret_cast<uintptr_t>(at) % kLargePage) % kLargePage;
        next = begin;
        end = begin + kReserved;
        // Where the system will not, the region keeps its objects together on small pages.
        madvise(begin, kReserved, MADV_HUGEPAGE);
    }

    std::mutex mutex;
    char* begin = nullptr;
    char* next = nullptr;
    char* end = nullptr;
    // What was given back, a list for each size, each linked through its first bytes; those aligned to
    // more than the usual apart.
    std::array<std::array<void*, kLargest / kGrain>, 2> given{};
};

bool Pooled(size_t size, size_t alignment) {
    return size <= kLargest && alignment <= ObjectMemory::kMostAligned;
}

void*& GivenOf(Region& region, size_t size, size_t alignment) {
    return region.given[alignment > kGrain ? 1 : 0][(std::max<size_t>(size, 1) - 1) / kGrain];
}

Region& TheRegion() {
    static auto* const region = new Region;  // Never freed: objects may go as the program ends.
    return *region;
}

}  // namespace

void* ObjectMemory::Take(size_t size, size_t alignment) {
    Region& region = TheRegion();
    if (region.begin && Pooled(size, alignment)) {
        const std::lock_guard lock(region.mutex);
        void*& given = GivenOf(region, size, alignment);
        if (void* taken = given) {
            given = *static_cast<void**>(taken);
            return taken;
        }
        // All that must be aligned to more than the usual is aligned alike, so that its list serves each.
        const size_t grain = alignment > kGrain ? kMostAligned : kGrain;
        const size_t skip = (grain - reinterpret_cast<uintptr_t>(region.next) % grain) % grain;
        const size_t rounded = (std::max<size_t>(size, 1) + kGrain - 1) / kGrain * kGrain;
        if (static_cast<size_t>(region.end - region.next) >= skip + rounded) {
            char* const taken = region.next + skip;
            region.next = taken + rounded;
            return taken;
        }
    }
    return alignment > alignof(std::max_align_t) ? ::operator new (size, std::align_val_t{alignment})
                                                 : ::operator new(size);
}

void ObjectMemory::Give(void* pointer, size_t size, size_t alignment) noexcept {
    if (!pointer) {
        return;
    }
    if (!Holds(pointer)) {
        if (alignment > alignof(std::max_align_t)) {
            ::operator delete (pointer, std::align_val_t{alignment});
        } else {
            ::operator delete(pointer);
        }
        return;
    }
    Region& region = TheRegion();
    const std::lock_guard lock(region.mutex);
    void*& given = GivenOf(region, size, alignment);
    *static_cast<void**>(pointer) = given;
    given = pointer;
}

bool ObjectMemory::Holds(const void* pointer) {
    const Region& region = TheRegion();
    const auto at = reinterpret_cast<uintptr_t>(pointer);
    return at >= reinterpret_cast<uintptr_t>(region.begin) && at < reinterpret_cast<uintptr_t>(region.end);
}

}  // namespace engine
