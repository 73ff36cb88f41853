#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/enum.h"
#include "engine/core/log.h"
#include "engine/core/object_memory.h"
#include "engine/core/random.h"
#include "engine/core/strings.h"

namespace engine {
namespace {

ENGINE_ENUM(Fruit, Apple, Pear = 10, Quince, Twin = 11, Sour = -2, );

TEST(Enum, NamesFollowTheDeclaration) {
    EXPECT_EQ(EnumName(Fruit::Twin), "Quince");
    EXPECT_EQ(EnumName(static_cast<Fruit>(7)), "7");
    EXPECT_EQ(ParseEnum<Fruit>("Twin"), Fruit::Quince);
    EXPECT_EQ(ParseEnum<Fruit>("Sour"), Fruit::Sour);
    EXPECT_THROW(ParseEnum<Fruit>("Plum"), Error);
}

TEST(Strings, ANumberIsTheWholeText) {
    EXPECT_EQ(ParseInt(" +12 "), 12);
    EXPECT_EQ(ParseFloat("-1.5e2"), -150.0f);
    for (const char* text : {"", "1.5", "5/7", "+-1", "99999999999"}) {
        EXPECT_EQ(ParseInt(text), std::nullopt) << text;
    }
}

// Daily layouts are shared between players by seed, so these numbers may never change.
TEST(Random, ASeedAlwaysGivesTheSameNumbers) {
    Random random(0);
    EXPECT_EQ(random.Next(), 0xE220A8397B1DCDAF);
    EXPECT_EQ(random.Range(0, 100), 0x6E789E6AA1B965F4 % 100);
    EXPECT_EQ(random.Range(5, 5), 5);
}

// Objects keep the alignment they ask for, a size gets back what its own kind gave, and what is too large or
// aligned to more than the region serves comes from the general heap.
TEST(ObjectMemory, EachSizeAndAlignmentReusesOnlyWhatItsKindGaveBack) {
    struct Case {
        size_t size;
        size_t alignment;
        bool pooled;
    };
    void* probe = ObjectMemory::Take(16);
    const bool sanitized = !ObjectMemory::Holds(probe);
    ObjectMemory::Give(probe, 16);
    for (const auto& [size, alignment, pooled] :
         {Case{1, 16, true}, Case{24, 16, true}, Case{48, 64, true}, Case{2048, 64, true},
          Case{2049, 16, false}, Case{64, 128, false}}) {
        const std::string what = fmt::format("{} bytes aligned to {}", size, alignment);
        std::vector<void*> taken;
        for (int i = 0; i < 5; ++i) {
            taken.push_back(ObjectMemory::Take(size, alignment));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(taken.back()) % alignment, 0u) << what;
            EXPECT_EQ(ObjectMemory::Holds(taken.back()), pooled && !sanitized) << what;
            std::memset(taken.back(), 0xab, size);
        }
        void* last = taken.back();
        ObjectMemory::Give(last, size, alignment);
        if (pooled && !sanitized) {
            // The other alignment's list, and another size's, leave it be.
            void* other = ObjectMemory::Take(size, alignment > 16 ? 16 : 64);
            void* larger = ObjectMemory::Take(size + 16, alignment);
            EXPECT_NE(other, last) << what;
            EXPECT_NE(larger, last) << what;
            EXPECT_EQ(ObjectMemory::Take(size, alignment), last) << what;
            ObjectMemory::Give(other, size, alignment > 16 ? 16 : 64);
            ObjectMemory::Give(larger, size + 16, alignment);
        } else {
            taken.back() = ObjectMemory::Take(size, alignment);
        }
        for (void* each : taken) {
            ObjectMemory::Give(each, size, alignment);
        }
    }
}

}  // namespace
}  // namespace engine
