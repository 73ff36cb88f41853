#include <gtest/gtest.h>

#include "engine/core/enum.h"
#include "engine/core/log.h"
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

}  // namespace
}  // namespace engine
