// Held-key questions: random presses and releases against the rule table of the held sets, and the
// questions that read the live keyboard.
#include "shortcuts/manga_key_state.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "image/random.h"
#include "platform/input_key_state.h"

namespace tavu {
namespace {

// kB belongs to no rule, so holding it along with a chord must spoil the exact match.
constexpr uint16_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kNonConvert = 0x1D, kSpace = 0x20, kA = 0x41,
                   kZ = 0x5A, kB = 0x42;
using KeySet = std::set<uint16_t>;

// One question with its expected answers, written as data so that a single loop can check them
// all.
struct Rule {
    const char* name;
    bool (CMangaKeyState::*question)() const;
    std::vector<KeySet> sets;  // the held sets that answer true
    bool allBut = false;       // true for every held set except those
};

// The first eleven rows have sets that do not overlap, and the random test counts on their
// position. A new row that overlaps them belongs after those eleven.
const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"IsShiftHeld", &CMangaKeyState::IsShiftHeld, {{kShift}}},
        {"IsCtrlHeld", &CMangaKeyState::IsCtrlHeld, {{kCtrl}}},
        {"IsAltHeld", &CMangaKeyState::IsAltHeld, {{kAlt}}},
        {"IsSpaceHeld", &CMangaKeyState::IsSpaceHeld, {{kSpace}}},
        {"IsOnlyAHeld", &CMangaKeyState::IsOnlyAHeld, {{kA}}},
        {"IsOnlyZHeld", &CMangaKeyState::IsOnlyZHeld, {{kZ}}},
        {"IsShiftCtrlHeld", &CMangaKeyState::IsShiftCtrlHeld, {{kShift, kCtrl}}},
        {"IsCtrlAltHeld", &CMangaKeyState::IsCtrlAltHeld, {{kCtrl, kAlt}}},
        {"IsSpaceCtrlHeld", &CMangaKeyState::IsSpaceCtrlHeld, {{kSpace, kCtrl}}},
        {"IsSpaceCtrlAltHeld", &CMangaKeyState::IsSpaceCtrlAltHeld, {{kSpace, kCtrl, kAlt}}},
        {"IsViewRotateChordHeld",
         &CMangaKeyState::IsViewRotateChordHeld,
         {{kNonConvert}, {kSpace, kShift}, {kSpace, kAlt}}},
        {"IsShiftCtrlChordOrNone",
         &CMangaKeyState::IsShiftCtrlChordOrNone,
         {{}, {kShift}, {kCtrl}, {kShift, kCtrl}}},
        {"IsNotShiftCtrlChord",
         &CMangaKeyState::IsNotShiftCtrlChord,
         {{kShift}, {kCtrl}, {kShift, kCtrl}},
         true},
    };
    return rules;
}

// Compares whole sets, so {Shift, B} does not count as {Shift}. For an allBut rule, the empty set
// is unlisted and therefore gives true.
bool Expected(const Rule& rule, const KeySet& held) {
    bool listed = false;
    for (const KeySet& s : rule.sets) listed = listed || s == held;
    return rule.allBut ? !listed : listed;
}

// Drives the key sequence and a plain std::set with the same events, then asks every question
// after each step.
TEST(MangaKeyState, RandomKeySequencesAnswerAsTheRuleTableSays) {
    const uint16_t keys[] = {kShift, kCtrl, kAlt, kNonConvert, kSpace, kA, kZ, kB};
    CKeySequence seq;
    const CMangaKeyState state(&seq);
    KeySet held;
    std::vector<int> trueCount(Rules().size(), 0);
    // The fixed seed makes a failure come back at the same step.
    SeedRandom(2024);
    for (int step = 0; step < 40000; ++step) {
        const int r = DrawRandom();
        if (r % 97 == 0) {
            seq.Clear();
            held.clear();
        } else {
            // The remainder by 8 picks the key, and higher bits pick the action. A release has 1
            // chance in 6 with nothing held and 4 in 6 with three keys held. With five held only
            // releases are drawn, so the set never grows beyond five.
            const uint16_t key = keys[r % 8];
            // Releases are more likely while many keys are held, so small sets come up often.
            if ((r >> 4) % 6 < int(held.size()) + 1) {
                // The key may not be held at all; then erase returns 0 and KeyUp must answer
                // false.
                ASSERT_EQ(seq.KeyUp(key), held.erase(key) == 1);
            } else {
                ASSERT_EQ(seq.KeyDown(key), held.insert(key).second);  // a repeat answers false
            }
        }
        int exclusive = 0;
        for (size_t i = 0; i < Rules().size(); ++i) {
            const Rule& rule = Rules()[i];
            const bool answer = (state.*rule.question)();
            ASSERT_EQ(answer, Expected(rule, held)) << rule.name << " at step " << step;
            trueCount[i] += answer;
            if (i < 11) exclusive += answer;
        }
        // One held set can equal at most one of the non-overlapping sets, so two true answers
        // would mean that some question matches too loosely.
        ASSERT_LE(exclusive, 1);  // the eleven plain questions name different sets
    }
    // Guards against an empty success: a question that was false at every step would have had only
    // its false side tested.
    for (size_t i = 0; i < Rules().size(); ++i)
        EXPECT_GT(trueCount[i], 0) << Rules()[i].name << " never came up";
}

class LiveKeys : public ::testing::Test {
protected:
    // The key states live in the platform layer, outside the fixture, so they are reset to keep
    // them from reaching the next test.
    void TearDown() override { platform::ClearKeyStates(); }
    // Clears first, so that exactly the given keys are down and nothing is left from the previous
    // case.
    static void Down(std::initializer_list<int> keys) {
        platform::ClearKeyStates();
        for (int k : keys) platform::SetVirtualKeyDown(k, true);
    }
};

// The sequence stays empty throughout, so a true answer can only come from the live keyboard.
TEST_F(LiveKeys, ZoomAndEscapeReadTheLiveKeyboardNotTheRecord) {
    CKeySequence seq;
    const CMangaKeyState state(&seq);
    struct Case {
        std::initializer_list<int> down;
        bool zoomIn, zoomOut, escape;
    };
    // The third row holds Shift and Alt as well and still zooms in; the fourth lacks Ctrl and does
    // not. The sixth shows that zooming out and Esc can be true together.
    const Case cases[] = {
        {{0x11, 0x6B}, true, false, false},
        {{0x11, 0xBB}, true, false, false},
        {{0x10, 0x11, 0x12, 0x6B}, true, false, false},
        {{0x6B}, false, false, false},
        {{0x11, 0x6D}, false, true, false},
        {{0x11, 0xBD, 0x1B}, false, true, true},
        {{0x1B, 0x41}, false, false, true},
        {{}, false, false, false},
    };
    for (const Case& c : cases) {
        Down(c.down);
        EXPECT_EQ(state.IsZoomInKeyDown(), c.zoomIn);
        EXPECT_EQ(state.IsZoomOutKeyDown(), c.zoomOut);
        EXPECT_EQ(state.IsEscapeDown(), c.escape);
    }
    // A key that went down while another window had the focus is live but not recorded.
    Down({0x20});
    EXPECT_FALSE(state.IsSpaceHeld());
}

}  // namespace
}  // namespace tavu
