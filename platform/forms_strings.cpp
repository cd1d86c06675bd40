/*
 * Keeps a list of strings and reports edits through Changed, so the control showing it can follow.
 * Text and SetText convert between the list and one block of lines, and loading and saving files
 * go through them.
 */
#include "platform/forms_strings.h"

#include <cstdio>

#include "platform/fs_file.h"
#include "platform/fs_save_file.h"

namespace platform {

const std::string& TStrings::Strings(int index) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string empty;
    if (index < 0 || index >= Count()) return empty;
    return items_[size_t(index)];
}

void TStrings::SetStrings(int index, const std::string& s) {
    if (index < 0 || index >= Count()) return;
    items_[size_t(index)] = s;
    Changed();
}

int TStrings::Add(const std::string& s) {
    items_.push_back(s);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const std::string& s) {
    // An index equal to Count is allowed and appends.
    if (index < 0 || index > Count()) return;
    items_.insert(items_.begin() + index, s);
    Changed();
}

void TStrings::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    Changed();
}

void TStrings::Clear() {
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[size_t(i)] == s) return i;
    return -1;
}

void TStrings::Assign(const std::vector<std::string>& items) {
    items_ = items;
    Changed();
}

std::string TStrings::Text() const {
    std::string out;
    for (const std::string& s : items_) {
        out += s;
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(const std::string& text) {
    items_.clear();
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Testing single bytes works for Shift-JIS, whose trail bytes are never CR or LF.
        if (c == '\r' || c == '\n') {
            items_.push_back(line);
            line.clear();
            // CR LF counts as one line end, so "a\r\n\r\nb" gives "a", an empty line and "b".
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end. A text that ends with one gains no extra empty line,
    // so "a\r\n" gives just "a".
    if (!line.empty()) items_.push_back(line);
    Changed();
}

bool TStrings::LoadFromFile(const std::string& sjisPath) {
    std::FILE* f = OpenFile(sjisPath, "rb");
    if (!f) return false;
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // fread returns 0 at the end and on an error alike, so the stream is asked which it was before
    // it is closed.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) return false;
    SetText(text);
    return true;
}

bool TStrings::SaveToFile(const std::string& sjisPath) const {
    SaveFile file;
    if (!file.Open(sjisPath)) return false;
    const std::string text = Text();
    // Returning before Commit leaves the old file in place. An empty list skips the write but
    // still commits.
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) return false;
    return file.Commit();
}

}  // namespace platform
