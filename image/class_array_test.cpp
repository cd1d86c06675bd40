#include "image/class_array.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Counts live instances, so a test sees exactly which items the array destroyed.
struct TTracked {
    static inline int live = 0;
    int value = 7;
    TTracked() { ++live; }
    ~TTracked() { --live; }
};

// An array of n items with the given flags, current item c.
template <int N>
void Fill(tavu::class_array2<TTracked, N>& a, int n, std::initializer_list<int> flagsSet, int c) {
    for (int i = 0; i < n; ++i) {
        a.items.AddNew(nullptr);
        a.selected.AddNew(nullptr);
    }
    for (int i : flagsSet) a.selected.SetAt(i, true);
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
    EXPECT_EQ(a.current, 1);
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
        a.NormalizeSelection();
        EXPECT_EQ(a.items.current, c.wantCurrent) << c.name;
        EXPECT_EQ(a.selected.current, c.wantCurrent) << c.name;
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
    a.items.current = 3;
    a.NormalizeSelection();
    EXPECT_EQ(a.items.current, 3);
    EXPECT_EQ(a.CountSelected(), 0);

    a.DeselectAll();
    a.selected.SetAt(0, true);
    a.NormalizeSelection();  // an invalid current index gives way to a selected item
    EXPECT_EQ(a.items.current, 0);
}
