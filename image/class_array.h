// Fixed-capacity owning arrays: the document's layers and selections, the objects of a vector
// layer, the fills of a fill list and the objects of a 3D scene. The table of N pointers is
// allocated once, so adding an item costs only the item's own allocation; the count never
// exceeds N because every addition checks it first.
#pragma once

#include <cstdint>
#include <type_traits>

namespace tavu {

template <typename T, int32_t N>
class class_array {
    static_assert(N > 0, "an array holds at least one item");

public:
    int32_t count = 0;
    // Entries 0 to count - 1 hold items created with new and owned by the array; entries at count
    // and above are null or stale and are never read.
    T** items;
    // Meaningful only while 0 <= current < count; otherwise there is no current item.
    int32_t current = 0;

    class_array() : items(new T*[N]()) {}
    ~class_array() {
        Clear();
        delete[] items;
    }
    class_array(const class_array&) = delete;
    class_array& operator=(const class_array&) = delete;

    // Deletes every item and empties the array; the current index is left as it was.
    void Clear() {
        for (int32_t i = 0; i < count; ++i) {
            if (items[i]) {
                delete items[i];
                items[i] = nullptr;
            }
        }
        count = 0;
    }

    // Appends a default-constructed item and makes it current. A full array refuses with null and
    // changes nothing.
    T* AddNew(int32_t* index) {
        if (count >= N) return nullptr;
        T* item = new T();
        if (index) *index = count;
        items[count] = item;
        current = count;
        ++count;
        return item;
    }

    // Flag arrays: writes the value through the item's pointer; an index outside the items is
    // ignored.
    void SetAt(int32_t index, bool value) requires std::is_same_v<T, bool> {
        if (IsValidIndex(index) && items[index]) *items[index] = value;
    }

    void SetCurrent(int32_t index) {
        if (IsValidIndex(index)) current = index;
    }

    bool IsValidIndex(int32_t index) const { return 0 <= index && index < count; }
    // The item at index, or null outside the items.
    T* Get(int32_t index) const { return IsValidIndex(index) ? items[index] : nullptr; }
    // The current item, or null when the current index names none.
    T* GetCurrent() const { return Get(current); }
    // Readers treat an empty array as having no current index.
    int32_t GetCurrentIndex() const { return count > 0 ? current : -1; }

    // Destroys the item at index and closes the gap; the later items move down one place. The
    // current index keeps its number, so the item after a deleted one below it becomes current,
    // except that it steps back when it would lie beyond the end. False for an index outside the
    // items.
    bool Delete(int32_t index) {
        if (count == 0 || !IsValidIndex(index)) return false;
        delete items[index];
        for (int32_t i = index; i < count - 1; ++i) items[i] = items[i + 1];
        items[count - 1] = nullptr;
        --count;
        if (current >= count) --current;
        if (current < 0) current = 0;
        return true;
    }

    // Puts the item at `from` at position `to`; the others keep their order. The moved item
    // becomes current. False, changing nothing, for fewer than two items, equal positions or a
    // position outside the items.
    bool MoveItem(int32_t to, int32_t from) {
        if (count <= 1 || to == from || !IsValidIndex(to) || !IsValidIndex(from)) return false;
        T* item = items[from];
        if (from < to) {
            for (int32_t i = from; i < to; ++i) items[i] = items[i + 1];
        } else {
            for (int32_t i = from; i > to; --i) items[i] = items[i - 1];
        }
        items[to] = item;
        current = to;
        return true;
    }
};

// An item array with a parallel array of selection flags, one per item at the same index. The
// owner keeps the two in step: whenever it adds, removes or moves an item it does the same to the
// flag. Members are destroyed in reverse order, so the flags go before the items.
template <typename T, int32_t N>
class class_array2 {
public:
    class_array<T, N> items;
    class_array<bool, N> selected;

    int32_t Count() const { return items.count; }
    T* Get(int32_t index) const { return items.Get(index); }
    T* GetCurrent() const { return items.GetCurrent(); }
    int32_t GetCurrentIndex() const { return items.GetCurrentIndex(); }
    bool IsValidIndex(int32_t index) const { return items.IsValidIndex(index); }

    // Deletes every item and every flag.
    void Clear() {
        selected.Clear();
        items.Clear();
    }

    // Appends a new flag (while the flag array has room) and a new item, which becomes current in
    // both arrays. A full array refuses with null and adds neither; *index is then untouched.
    T* AddNew(int32_t* index) {
        if (items.count >= N) return nullptr;
        // Should the item not be made (memory ran out), its flag goes again: the arrays stay in step.
        const int32_t flagCurrent = selected.current;
        selected.AddNew(nullptr);
        T* item = nullptr;
        try {
            item = items.AddNew(index);
        } catch (...) {
            selected.Delete(selected.count - 1);
            selected.current = flagCurrent;
            throw;
        }
        selected.SetCurrent(items.current);
        return item;
    }

    // Makes index the current item of both arrays and the only selected one. Ignored for an index
    // outside the items.
    void SetCurrent(int32_t index) {
        if (!items.IsValidIndex(index)) return;
        items.SetCurrent(index);
        selected.SetCurrent(index);
        DeselectAll();
        selected.SetAt(index, true);
        NormalizeSelection();
    }

    // With select the flag is set, otherwise it is inverted; an item left selected becomes current
    // in both arrays. Then NormalizeSelection. Ignored for an index outside the items.
    void SelectOrToggle(int32_t index, bool select) {
        if (!items.IsValidIndex(index) || !selected.IsValidIndex(index)) return;
        const bool value = select || !IsSelected(index);
        selected.SetAt(index, value);
        if (value) {
            items.SetCurrent(index);
            selected.SetCurrent(index);
        }
        NormalizeSelection();
    }

    // Sets one flag, then restores the rule that the current item is selected.
    void SetSelected(int32_t index, bool value) {
        if (!selected.IsValidIndex(index)) return;
        selected.SetAt(index, value);
        NormalizeSelection();
    }

    // Clears every flag and selects index alone (the current item follows, see
    // NormalizeSelection).
    void SelectOnly(int32_t index) {
        DeselectAll();
        selected.SetAt(index, true);
        NormalizeSelection();
    }

    // Deletes the flag and the item at index with the current-index rule of class_array::Delete,
    // then normalises the selection. False for an index outside the items.
    bool Delete(int32_t index) {
        if (!items.IsValidIndex(index)) return false;
        selected.Delete(index);
        items.Delete(index);
        NormalizeSelection();
        return true;
    }

    // Moves the item and its flag together; the moved item becomes current in both arrays.
    bool MoveItem(int32_t to, int32_t from) {
        if (!items.MoveItem(to, from)) return false;
        selected.MoveItem(to, from);
        return true;
    }

    void DeselectAll() {
        for (int32_t i = 0; i < selected.count; ++i) selected.SetAt(i, false);
    }

    void SelectAll() {
        for (int32_t i = 0; i < selected.count; ++i) selected.SetAt(i, true);
    }

    // Flips every flag, then NormalizeSelection: a full selection leaves the current item alone.
    void InvertSelection() {
        for (int32_t i = 0; i < selected.count; ++i) selected.SetAt(i, !IsSelected(i));
        NormalizeSelection();
    }

    int32_t CountSelected() const {
        int32_t n = 0;
        for (int32_t i = 0; i < selected.count; ++i) {
            if (IsSelected(i)) ++n;
        }
        return n;
    }

    // Restores the rule that the current item is selected. With no flag set, the current item
    // alone becomes selected; when the current item is not selected but others are, the selected
    // item with the highest index becomes current.
    void NormalizeSelection() {
        if (items.count == 0) return;
        const int32_t c = items.current;
        const bool currentValid = items.IsValidIndex(c);
        if (CountSelected() == 0 && currentValid) {
            selected.SetCurrent(c);
            DeselectAll();
            selected.SetAt(c, true);
        }
        if (currentValid && IsSelected(c)) return;
        for (int32_t i = items.count - 1; i >= 0; --i) {
            if (IsSelected(i)) {
                items.SetCurrent(i);
                selected.SetCurrent(i);
                return;
            }
        }
    }

    // A flag missing for an index reads as not selected.
    bool IsSelected(int32_t index) const {
        return selected.IsValidIndex(index) && selected.items[index] && *selected.items[index];
    }
};

}  // namespace tavu
