/*
 * Checks that haptic requests go to a recorder while no backend is set, and to the backend once
 * there is one.
 */
#include <gtest/gtest.h>

#include "platform/services/Haptics.h"

using namespace platform;

namespace {

// The counter lives in the test, because SetBackend takes ownership of this object.
struct CountingHaptics : HapticsBackend {
    int* count;
    explicit CountingHaptics(int* c) : count(c) {}
    void Play(HapticType, bool) override { ++*count; }
    void Vibrate() override { ++*count; }
};

TEST(Haptics, TheRecorderKeepsWhatWasAskedUntilADeviceIsPluggedIn) {
    Haptics::SetBackend(nullptr);
    Haptics::recorder()->Clear();
    Haptics::Play(HapticType::MediumImpact);
    Haptics::Vibrate();
    const auto& events = Haptics::recorder()->events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, HapticType::MediumImpact);
    EXPECT_FALSE(events[0].plainVibration);
    EXPECT_TRUE(events[1].plainVibration);

    int count = 0;
    Haptics::SetBackend(std::make_unique<CountingHaptics>(&count));
    EXPECT_EQ(Haptics::recorder(), nullptr);
    Haptics::Play(HapticType::Success);
    EXPECT_EQ(count, 1);
    Haptics::SetBackend(nullptr);
    // Still the two early events: Success went to the backend, and the recorded events outlived
    // the swap.
    EXPECT_EQ(Haptics::recorder()->events().size(), 2u);
    Haptics::recorder()->Clear();
}

}  // namespace
