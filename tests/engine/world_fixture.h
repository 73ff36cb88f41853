#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"

namespace engine {

// An empty scene tree that is stepped by hand. Any logged error that a test does not take fails it.
class WorldTest : public testing::Test, public Tracked {
protected:
    WorldTest() {
        Log::Listen(this, [this](LogLevel level, const std::string& message) {
            if (level == LogLevel::Error) {
                errors_.push_back(message);
            }
        });
    }

    void TearDown() override {
        World::Clear();
        EXPECT_THAT(errors_, testing::IsEmpty());
    }

    static Node* Make(std::string_view xml) {
        static int made = 0;
        const std::string name = "made" + std::to_string(++made);
        Templates::Define(name, xml);
        return Instantiate(name);
    }

    static void Play(float seconds, float frame = 1.0f / 60) {
        for (int frames = RoundToInt(seconds / frame); frames > 0; --frames) {
            World::Step(frame);
        }
    }

    std::vector<std::string> TakeErrors() { return std::exchange(errors_, {}); }

private:
    std::vector<std::string> errors_;
};

}  // namespace engine
