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

}  // namespace
}  // namespace tavu
