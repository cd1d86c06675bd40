// A list of Shift-JIS strings (the Items of list and combo boxes, the Lines of a memo). The control that
// shows the list is told of every change and shows it without firing any event.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class TStrings {
public:
    int Count() const { return int(items_.size()); }
    // The string at index, or an empty one outside 0..Count-1.
    const std::string& Strings(int index) const;
    void SetStrings(int index, const std::string& s);
    int Add(const std::string& s);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    int IndexOf(const std::string& s) const;
    void Assign(const std::vector<std::string>& items);
    const std::vector<std::string>& Items() const { return items_; }
    // Lines joined with CR LF (each line followed by one), and the reverse (CR LF, LF or CR end lines).
    std::string Text() const;
    void SetText(const std::string& text);
    // The lines from a file (Shift-JIS path): false, with the list as it was, when it cannot be read.
    bool LoadFromFile(const std::string& sjisPath);
    // Writes Text() to a file without losing the previous one: false when any step failed, the old
    // file then left as it was.
    bool SaveToFile(const std::string& sjisPath) const;

    // Set by the control that shows the list.
    std::function<void()> OnChanged;

private:
    void Changed() {
        if (OnChanged) OnChanged();
    }
    std::vector<std::string> items_;
};

}  // namespace platform
