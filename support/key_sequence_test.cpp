// The key sequence: presses and releases recorded once, the ring of 64 slots, and the held-set tests.
#include "support/key_sequence.h"

#include <gtest/gtest.h>

namespace tavu {
namespace {

TEST(KeySequence, RepeatsAndStrayReleasesChangeNothing) {
    CKeySequence seq;
    EXPECT_TRUE(seq.NoKeyHeld());
    EXPECT_TRUE(seq.KeyDown(0x20));
    EXPECT_FALSE(seq.KeyDown(0x20));  // auto-repeat
    EXPECT_FALSE(seq.KeyUp(0x41));    // never pressed here
    EXPECT_EQ(seq.Position(), 1);
    EXPECT_TRUE(seq.IsOnlyKeyHeld(0x20));
    EXPECT_FALSE(seq.IsOnlyKeyHeld(0x120));  // the whole code counts in the question
    EXPECT_TRUE(seq.KeyDown(0x111));         // only the low byte is recorded
    EXPECT_TRUE(seq.IsHeldExactly({0x11, 0x20}));
    EXPECT_EQ(seq.Event(1).key, 0x11);
    EXPECT_EQ(seq.Event(1).pressed, 1);
    EXPECT_FALSE(seq.IsHeldExactly({0x11, 0x20, 0x20}));  // a repeated code never matches
    EXPECT_FALSE(seq.IsHeldExactly({0x11}));
    EXPECT_TRUE(seq.KeyUp(0x20));
    EXPECT_TRUE(seq.IsOnlyKeyHeld(0x11));
    seq.Clear();
    EXPECT_TRUE(seq.NoKeyHeld());
    EXPECT_TRUE(seq.IsHeldExactly({}));
    EXPECT_EQ(seq.Position(), 0);
}

TEST(KeySequence, HeldSetSurvivesTheWrapOfTheRing) {
    CKeySequence seq;
    ASSERT_TRUE(seq.KeyDown(0x10));
    for (int i = 0; i < 100; ++i) {  // more events than slots
        ASSERT_TRUE(seq.KeyDown(0x41));
        ASSERT_TRUE(seq.KeyUp(0x41));
    }
    EXPECT_EQ(seq.Position(), 201 % CKeySequence::kSlots);
    EXPECT_TRUE(seq.IsOnlyKeyHeld(0x10));
    const int newest = (seq.Position() + CKeySequence::kSlots - 1) % CKeySequence::kSlots;
    EXPECT_EQ(seq.Event(newest).key, 0x41);
    EXPECT_EQ(seq.Event(newest).pressed, 0);
}

TEST(KeySequence, TapsAreAPressAndReleaseOfOneKeyAlone) {
    CKeySequence seq;
    uint32_t held = 99;
    ASSERT_TRUE(seq.KeyDown(0x41));
    EXPECT_FALSE(seq.KeyDown(0x41));  // auto-repeat records nothing
    ASSERT_TRUE(seq.KeyUp(0x41));
    EXPECT_TRUE(seq.IsTap(0x41, held));
    uint16_t key = 0;
    uint8_t down = 9;
    uint32_t pressTime = 0, releaseTime = 0;
    EXPECT_FALSE(seq.GetEvent(0, key, down, releaseTime));
    EXPECT_EQ(key, 0x41);
    EXPECT_EQ(down, 0);
    EXPECT_TRUE(seq.GetEvent(1, key, down, pressTime));
    EXPECT_EQ(held, releaseTime - pressTime);

    // Press A, press B, release B: only B was tapped, and A is still held.
    seq.Clear();
    seq.KeyDown(0x41);
    seq.KeyDown(0x42);
    seq.KeyUp(0x42);
    EXPECT_TRUE(seq.IsTap(0x42, held));
    EXPECT_FALSE(seq.IsTap(0x41, held));
    EXPECT_TRUE(seq.IsOnlyKeyHeld(0x41));
    EXPECT_FALSE(seq.IsTap(0x142, held));  // the whole code counts
}

TEST(KeySequence, PastStatesAreKeptForTheLast64Events) {
    CKeySequence seq;
    // Event i (from 1) presses or releases key 0x30 + i % 8, alternating per key.
    for (int i = 1; i <= 65; ++i) {
        const uint16_t key = uint16_t(0x30 + i % 8);
        ASSERT_TRUE(seq.GetKeyState(0)[key] ? seq.KeyUp(key) : seq.KeyDown(key)) << i;
    }
    EXPECT_EQ(seq.Position(), 1);
    EXPECT_EQ(seq.SlotOf(0), 0);  // the 65th event took slot 0
    EXPECT_EQ(seq.SlotOf(63), 1);
    // GetKeyState(63) is the state after the 2nd event: keys 0x31 and 0x32 pressed.
    const uint8_t* second = seq.GetKeyState(63);
    for (int k = 0; k < 256; ++k) EXPECT_EQ(second[k] != 0, k == 0x31 || k == 0x32) << k;
    uint16_t key = 0;
    uint8_t down = 0;
    uint32_t time = 0;
    EXPECT_TRUE(seq.GetEvent(63, key, down, time));
    EXPECT_EQ(key, 0x32);
}

}  // namespace
}  // namespace tavu
