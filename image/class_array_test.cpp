/*
 * Exercises the fixed-capacity array and its paired form with selection flags, checking order,
 * current index, flags and ownership. Fill builds a pair in a chosen state, even one that breaks
 * the selection rule, so that the operation under test has something to repair. Number and Values
 * work as a pair around an operation: the first marks the items, the second reads back where they
 * ended up. Ownership is checked through a live-instance counter that the tests share.
 */
#include "image/class_array.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// Counts live instances, so a test sees exactly which items the array destroyed.
struct TTracked {
    // Compared with absolute numbers, so no TTracked outside the array under test may be alive at
    // a check.
    static inline int live = 0;
    int value = 7;
    // Only default construction is counted: a copy would skip this constructor but still run the
    // destructor, and the count would come out too low.
    TTracked() { ++live; }
    ~TTracked() { --live; }
};

// An array of n items with the given flags, current item c.
template <int N>
void Fill(tavu::class_array2<TTracked, N>& a, int n, std::initializer_list<int> flagsSet, int c) {
    for (int i = 0; i < n; ++i) {
        // Adds to each array separately and never normalises, so the flags and current index stay
        // exactly as the test asks.
        a.items.AddNew(nullptr);
        a.selected.AddNew(nullptr);
    }
    for (int i : flagsSet) a.selected.SetAt(i, true);
    // Set after the items exist, because each AddNew moves the current index to its new item.
    a.items.SetCurrent(c);
    a.selected.SetCurrent(c);
}

}  // namespace

TEST(ClassArray, AddNewReportsIndexMakesCurrentAndRefusesAtCapacity) {
    {
        tavu::class_array<TTracked, 3> a;
        EXPECT_EQ(a.count, 0);
        EXPECT_EQ(a.current, 0);
        int32_t index = -1;
        TTracked* first = a.AddNew(&index);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->value, 7);  // default-constructed
        EXPECT_EQ(index, 0);
        EXPECT_EQ(a.current, 0);
        EXPECT_EQ(a.count, 1);
        a.AddNew(&index);
        a.AddNew(&index);
        EXPECT_EQ(index, 2);
        EXPECT_EQ(a.current, 2);

        // A value that no successful call reports, so finding it again shows that the refusal left
        // the index unwritten.
        index = -1;
        EXPECT_EQ(a.AddNew(&index), nullptr);
        EXPECT_EQ(index, -1);
        EXPECT_EQ(a.count, 3);
        EXPECT_EQ(a.current, 2);
        EXPECT_EQ(TTracked::live, 3);
    }
    EXPECT_EQ(TTracked::live, 0);  // the destructor deletes what is left
}

TEST(ClassArray, IndicesOutsideTheItemsAreIgnored) {
    tavu::class_array<bool, 4> flags;
    flags.AddNew(nullptr);
    flags.AddNew(nullptr);
    EXPECT_FALSE(*flags.items[0]);  // a new flag is false
    flags.SetCurrent(0);
    // With two flags, 2 and 3 lie within the capacity but not below count; 1000 lies beyond the
    // table as well.
    for (int32_t bad : {-1, 2, 3, 1000}) {
        flags.SetCurrent(bad);
        flags.SetAt(bad, true);
        EXPECT_EQ(flags.current, 0) << bad;
    }
    EXPECT_FALSE(*flags.items[0]);
    EXPECT_FALSE(*flags.items[1]);
    flags.SetAt(1, true);
    flags.SetCurrent(1);
    EXPECT_TRUE(*flags.items[1]);
    EXPECT_EQ(flags.current, 1);
}

TEST(ClassArray, ClearDeletesEveryItemAndKeepsTheCurrentIndex) {
    tavu::class_array<TTracked, 8> a;
    for (int i = 0; i < 3; ++i) a.AddNew(nullptr);
    a.SetCurrent(1);
    a.Clear();
    EXPECT_EQ(TTracked::live, 0);
    EXPECT_EQ(a.count, 0);
    // Index 1 names no item while count is 0; the AddNew below sets it to 0.
    EXPECT_EQ(a.current, 1);
    // Reads the table directly, since Get would answer null here whether or not Clear had reset
    // the entries.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.items[i], nullptr);
    // The array is usable again after clearing.
    int32_t index = -1;
    EXPECT_NE(a.AddNew(&index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST(ClassArray2, NormalizeSelectionKeepsTheCurrentItemSelected) {
    struct Case {
        const char* name;
        int count;
        std::initializer_list<int> flags;
        int current;
        int wantCurrent;
        std::initializer_list<int> wantSelected;
    } cases[] = {
        {"no flag: the current item alone", 5, {}, 2, 2, {2}},
        {"current selected: unchanged", 5, {0, 2, 3}, 2, 2, {0, 2, 3}},
        {"current unselected: highest selected", 5, {1, 4}, 2, 4, {1, 4}},
        {"current unselected, lower one selected", 5, {0}, 3, 0, {0}},
    };
    for (const Case& c : cases) {
        tavu::class_array2<TTracked, 8> a;
        Fill(a, c.count, c.flags, c.current);
        // In the third row the downward scan starts at index 4 and stops there at once; in the
        // last it passes 4, 3, 2 and 1 before it finds 0.
        a.NormalizeSelection();
        EXPECT_EQ(a.items.current, c.wantCurrent) << c.name;
        EXPECT_EQ(a.selected.current, c.wantCurrent) << c.name;
        // The right count plus each expected flag pins down the whole set, leaving no room for an
        // extra selected item.
        EXPECT_EQ(a.CountSelected(), int32_t(c.wantSelected.size())) << c.name;
        for (int i : c.wantSelected) EXPECT_TRUE(a.IsSelected(i)) << c.name << " " << i;
    }
}

TEST(ClassArray2, NormalizeSelectionWithoutAValidCurrentItem) {
    tavu::class_array2<TTracked, 8> empty;
    EXPECT_EQ(empty.CountSelected(), 0);
    empty.NormalizeSelection();
    EXPECT_EQ(empty.items.current, 0);

    // A current index left behind by Clear and no flag set: nothing changes.
    tavu::class_array2<TTracked, 8> a;
    Fill(a, 4, {}, 3);
    a.items.Clear();
    a.selected.Clear();
    Fill(a, 2, {}, 0);
    // Written straight to the field, because SetCurrent ignores 3 when there are two items.
    a.items.current = 3;
    a.NormalizeSelection();
    // Index 3 is invalid, so the step that selects the current item is skipped, and the scan finds
    // no flag to move to.
    EXPECT_EQ(a.items.current, 3);
    EXPECT_EQ(a.CountSelected(), 0);

    a.DeselectAll();
    a.selected.SetAt(0, true);
    a.NormalizeSelection();  // an invalid current index gives way to a selected item
    EXPECT_EQ(a.items.current, 0);
}

namespace {

// The values of the items in array order, read through a marker each item carries.
template <int N>
std::vector<int> Values(const tavu::class_array<TTracked, N>& a) {
    std::vector<int> v;
    for (int i = 0; i < a.count; ++i) v.push_back(a.items[i]->value);
    return v;
}

template <int N>
void Number(tavu::class_array<TTracked, N>& a) {
    // Without this every item would hold the same 7 and a change of order would not show.
    for (int i = 0; i < a.count; ++i) a.items[i]->value = i;
}

}  // namespace

TEST(ClassArray, MoveItemPlacesOneItemAndKeepsTheOthersInOrder) {
    struct Case {
        // The destination stands before the source, as in MoveItem's parameters.
        int count, to, from;
        bool ok;
        std::vector<int> want;
        int wantCurrent;
    } cases[] = {
        {3, 2, 0, true, {1, 2, 0}, 2},     {3, 0, 2, true, {2, 0, 1}, 0},
        {4, 0, 3, true, {3, 0, 1, 2}, 0},  {3, 1, 1, false, {0, 1, 2}, 1},
        {1, 0, 0, false, {0}, 1},          {3, 3, 0, false, {0, 1, 2}, 1},
        {3, 0, -1, false, {0, 1, 2}, 1},
    };
    for (const Case& c : cases) {
        tavu::class_array<TTracked, 8> a;
        for (int i = 0; i < c.count; ++i) a.AddNew(nullptr);
        Number(a);
        // Assigned directly so that the one-item row can start at 1 too; a refused move must then
        // leave 1 in place.
        a.current = 1;
        EXPECT_EQ(a.MoveItem(c.to, c.from), c.ok) << c.to << " " << c.from;
        EXPECT_EQ(Values(a), c.want) << c.to << " " << c.from;
        EXPECT_EQ(a.current, c.wantCurrent) << c.to << " " << c.from;
    }
    // A pointer dropped while shifting would leave its item alive here.
    EXPECT_EQ(TTracked::live, 0);
}

TEST(ClassArray, DeleteClosesTheGapAndKeepsTheCurrentNumber) {
    struct Case {
        int index, current;
        bool ok;
        std::vector<int> want;
        int wantCurrent;
    } cases[] = {
        {0, 2, true, {1, 2}, 1},  // the current item was last: it steps back onto the same item
        {0, 1, true, {1, 2}, 1},  // the item above the deleted one becomes current
        {2, 2, true, {0, 1}, 1},  // the top item deleted while current
        {3, 1, false, {0, 1, 2}, 1},
        {-1, 1, false, {0, 1, 2}, 1},
    };
    for (const Case& c : cases) {
        tavu::class_array<TTracked, 8> a;
        for (int i = 0; i < 3; ++i) a.AddNew(nullptr);
        Number(a);
        a.current = c.current;
        EXPECT_EQ(a.Delete(c.index), c.ok) << c.index;
        EXPECT_EQ(Values(a), c.want) << c.index;
        // In the first row count falls from 3 to 2, so current 2 steps back to 1; in the second, 1
        // is still below 2 and stays.
        EXPECT_EQ(a.current, c.wantCurrent) << c.index;
        // Checked while the array still exists: two items after a deletion, three after a refusal.
        EXPECT_EQ(TTracked::live, int(c.want.size()));
    }
    tavu::class_array<TTracked, 2> one;
    one.AddNew(nullptr);
    EXPECT_TRUE(one.Delete(0));
    // With count at 0 the current index first steps back to -1 and is then raised to 0.
    EXPECT_EQ(one.current, 0);  // never below 0
    EXPECT_FALSE(one.Delete(0));
    EXPECT_EQ(one.items[0], nullptr);
}

TEST(ClassArray2, AddNewKeepsFlagsInStepAndRefusesWhenFull) {
    tavu::class_array2<TTracked, 3> a;
    for (int i = 0; i < 3; ++i) {
        int32_t index = -1;
        ASSERT_NE(a.AddNew(&index), nullptr);
        EXPECT_EQ(index, i);
        EXPECT_EQ(a.items.current, i);
        EXPECT_EQ(a.selected.current, i);
    }
    int32_t index = -1;
    EXPECT_EQ(a.AddNew(&index), nullptr);
    EXPECT_EQ(index, -1);
    // The capacity check comes before either append, so the two counts stay equal.
    EXPECT_EQ(a.items.count, 3);
    EXPECT_EQ(a.selected.count, 3);
}

TEST(ClassArray2, SetCurrentSelectOnlyMoveAndDeleteKeepTheRule) {
    tavu::class_array2<TTracked, 8> a;
    Fill(a, 4, {0, 1, 3}, 1);
    Number(a.items);

    for (int32_t bad : {-1, 4}) {
        a.SetCurrent(bad);
        EXPECT_EQ(a.items.current, 1);
        // The index has to be rejected before the flags are cleared, or the three selections would
        // be lost.
        EXPECT_EQ(a.CountSelected(), 3);
    }
    a.SetCurrent(2);
    EXPECT_EQ(a.items.current, 2);
    EXPECT_EQ(a.selected.current, 2);
    EXPECT_EQ(a.CountSelected(), 1);
    EXPECT_TRUE(a.IsSelected(2));

    a.SelectOnly(0);  // the current item is no longer selected: the selected one takes over
    EXPECT_EQ(a.items.current, 0);
    EXPECT_TRUE(a.IsSelected(0));
    EXPECT_EQ(a.CountSelected(), 1);

    // Items and flags move together.
    a.SetSelected(3, true);
    // Flags 0 and 3 are set; moving item 3 to the front puts its flag at 0 and shifts the flag of
    // item 0 to 1.
    EXPECT_TRUE(a.MoveItem(0, 3));
    EXPECT_EQ(Values(a.items), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_TRUE(a.IsSelected(0));
    EXPECT_TRUE(a.IsSelected(1));
    EXPECT_FALSE(a.IsSelected(3));
    EXPECT_EQ(a.items.current, 0);

    // Deleting the current item: its successor takes the number but is not selected, so the
    // highest selected item becomes current.
    EXPECT_TRUE(a.Delete(0));
    EXPECT_EQ(Values(a.items), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(a.selected.count, 3);
    // The flags 1, 1, 0, 0 close up to 1, 0, 0, so index 0 is still selected and stays current.
    EXPECT_EQ(a.items.current, 0);
    EXPECT_TRUE(a.IsSelected(0));
    EXPECT_FALSE(a.Delete(3));
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.selected.count, 0);
    // The answer comes from the count of 0; the current field itself still holds an index after
    // Clear.
    EXPECT_EQ(a.GetCurrentIndex(), -1);
    EXPECT_EQ(TTracked::live, 0);
}
