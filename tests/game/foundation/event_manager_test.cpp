/*
 * Registers handlers that append a letter to one shared string, raises events, and compares that
 * string, so a single check shows who was called, in what order and how often. The bus is reached
 * through static calls, so registrations outlive a fixture unless they are cleared. Between them
 * the cases fix the rules for duplicates, changes during a delivery, owners that die, exceptions
 * and left-out arguments.
 */
#include "game/foundation/event_manager.h"

#include <gmock/gmock.h>

namespace game {
namespace {

constexpr UEventType LvUp = UEventType::LvUp;

struct Listener : Tracked {
    Listener(std::string& sharedLog, char ownName) : log(sharedLog), name(ownName) {}

    void Hear() { log += name; }
    void HearWave(int wave) { log += name + std::to_string(wave); }
    void Leave() {
        EventManager::Remove_Event<LvUp>(this, &Listener::Leave);
        Hear();
    }

    std::string& log;
    char name;
};

struct EventBus : testing::Test {
    // Empties the shared bus, or the next test would call listeners that no longer exist.
    ~EventBus() override { EventManager::Initialize(); }

    std::string RaiseLvUp() {
        log.clear();
        EventManager::Invoke_Event<LvUp>();
        return log;
    }

    // Declared before the listeners, which bind a reference to it when they are built.
    std::string log;
    Listener a{log, 'a'};
    Listener b{log, 'b'};
};

TEST_F(EventBus, OnlyASoleHandlerIsGuardedAgainstBeingAddedTwice) {
    EventManager::Add_Event<LvUp>(&a, &Listener::Hear);
    EventManager::Add_Event<LvUp>(&a, &Listener::Hear);
    EXPECT_EQ(RaiseLvUp(), "a");
    EventManager::Add_Event<LvUp>(&b, &Listener::Hear);
    EventManager::Add_Event<LvUp>(&a, &Listener::Hear);
    // With b in between, a second "a" is accepted, giving a, b, a.
    EXPECT_EQ(RaiseLvUp(), "aba");
    EventManager::Remove_Event<LvUp>(&a, &Listener::Hear);
    // Leave was not registered for b, so b's Hear stays. The removal above took one "a" out of
    // "aba", the later one, which leaves "ab".
    EventManager::Remove_Event<LvUp>(&b, &Listener::Leave);
    EXPECT_EQ(RaiseLvUp(), "ab");
    EventManager::Initialize();
    EXPECT_EQ(RaiseLvUp(), "");
}

TEST_F(EventBus, ChangesDuringADeliveryCountFromTheNextOne) {
    EventManager::Add_Event<LvUp>(&a, &Listener::Leave);
    // Removes whatever b owns while b is still waiting its turn; b is heard in this round all the
    // same. In the second round this handler is the one left, and it logs nothing.
    EventManager::Add_Event<LvUp>(&a, [this] { EventManager::Remove_Event<LvUp>(&b); });
    EventManager::Add_Event<LvUp>(&b, &Listener::Hear);
    EXPECT_EQ(RaiseLvUp(), "ab");
    EXPECT_EQ(RaiseLvUp(), "");
}

TEST_F(EventBus, AHandlerEndsWithItsOwnerEvenDuringADelivery) {
    auto doomed = std::make_unique<Listener>(log, 'd');
    // Destroys the owner of the next handler in line: "d" is skipped, yet the delivery goes on to
    // b.
    EventManager::Add_Event<LvUp>(&a, [&] { doomed.reset(); });
    EventManager::Add_Event<LvUp>(doomed.get(), &Listener::Hear);
    EventManager::Add_Event<LvUp>(&b, &Listener::Hear);
    EXPECT_EQ(RaiseLvUp(), "b");
}

TEST_F(EventBus, AFailureReachesTheRaiserAndEndsTheDelivery) {
    EventManager::Add_Event<LvUp>(&a, [] { Fail("broken"); });
    EventManager::Add_Event<LvUp>(&b, &Listener::Hear);
    EXPECT_THROW(RaiseLvUp(), Error);
    // b stands behind the failing handler and is not reached.
    EXPECT_EQ(log, "");
}

TEST_F(EventBus, HandlersAndRaisersMayLeaveOutTheLastValues) {
    EventManager::Add_Event<UEventType::WaveChanged>(&a, &Listener::HearWave);
    // Hear takes no argument, so the wave number is dropped for b.
    EventManager::Add_Event<UEventType::WaveChanged>(&b, &Listener::Hear);
    EventManager::Invoke_Event<UEventType::WaveChanged>(7);
    EXPECT_EQ(log, "a7b");

    EventManager::Add_Event<UEventType::OnClick_PageBtn>(
        &a, [&](PageType, int tab, bool force, float scroll) {
            log = fmt::format("{} {} {}", tab, force, scroll);
        });
    // Two of the four values are given; the handler still gets all four, with force as false and
    // scroll as -1.
    EventManager::Invoke_Event<UEventType::OnClick_PageBtn>(PageType{}, 4);
    EXPECT_EQ(log, "4 false -1");
}

}  // namespace
}  // namespace game
