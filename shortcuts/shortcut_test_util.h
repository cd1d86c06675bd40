// Tests change the live shortcut table; this keeps each test's changes to itself.
#pragma once

#include <gtest/gtest.h>

#include "shortcuts/shortcut_table.h"

namespace tavu::testing_shortcuts {

class LiveTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        SaveShortcutsTo(saved_);
        ResetShortcuts();
    }
    void TearDown() override { RestoreShortcutsFrom(saved_); }

private:
    ShortcutTable saved_;
};

inline bool SameTable(const ShortcutTable& a, const ShortcutTable& b) {
    for (int id = 0; id < kShortcutCount; ++id) {
        if (a.key[id] != b.key[id] || a.shift[id] != b.shift[id]) return false;
    }
    return true;
}

}  // namespace tavu::testing_shortcuts
