/*
 * Collects clipboard changes in one static bracket and passes them to a ClipboardStore when the
 * outermost bracket closes. Setting and emptying touch only the bracket; reads look at its pending
 * data first and turn to the store unless the bracket was emptied. The store is the installed one,
 * or else a Qt store made on first need. The shared state has no lock, so calls must not overlap
 * across threads.
 */
#include "platform/clipboard.h"

#include <QGuiApplication>

#include <memory>
#include <utility>

namespace platform {

std::unique_ptr<ClipboardStore> CreateQtClipboardStore();

namespace {

struct Bracket {
    int depth = 0;
    bool emptied = false;
    bool changed = false;
    std::map<uint32_t, std::vector<uint8_t>> pending;
};

Bracket& State() {
    static Bracket bracket;
    return bracket;
}

ClipboardStore*& InstalledClipboardStore() {
    static ClipboardStore* store = nullptr;
    return store;
}

ClipboardStore* Store() {
    if (InstalledClipboardStore() != nullptr) return InstalledClipboardStore();
    static std::unique_ptr<ClipboardStore> qt;
    // Tested on each call and not remembered, so a call made before the application object exists
    // fails while a later one can succeed.
    if (QGuiApplication::instance() == nullptr) return nullptr;
    if (!qt) qt = CreateQtClipboardStore();
    return qt.get();
}

// The formats a merge keeps: everything this program reads.
constexpr uint32_t kKeptFormats[] = {kClipboardText, kClipboardPrivate, kClipboardDib};

}  // namespace

bool ClipboardStore::GetFile(const std::string&, std::vector<uint8_t>&) { return false; }

bool MemoryClipboardStore::Get(uint32_t format, std::vector<uint8_t>& data) {
    auto it = formats.find(format);
    if (it == formats.end()) return false;
    data = it->second;
    return true;
}

std::vector<std::string> MemoryClipboardStore::FileTypes() {
    std::vector<std::string> types;
    for (const auto& offered : files) types.push_back(offered.first);
    return types;
}

bool MemoryClipboardStore::GetFile(const std::string& type, std::vector<uint8_t>& data) {
    auto it = files.find(type);
    if (it == files.end()) return false;
    data = it->second;
    return true;
}

void SetClipboardStoreForTesting(ClipboardStore* store) {
    InstalledClipboardStore() = store;
    // Drops any open bracket, so data pending for the previous store cannot reach the new one.
    State() = Bracket();
}

bool OpenClipboard() {
    if (Store() == nullptr) return false;
    Bracket& b = State();
    // Only the outermost open starts afresh; a nested one must keep what is already pending.
    if (b.depth == 0) b = Bracket();
    ++b.depth;
    return true;
}

bool CloseClipboard() {
    Bracket& b = State();
    if (b.depth == 0) return false;
    if (--b.depth > 0) return true;
    // A bracket that only read leaves the store alone, since a Put would replace what other
    // programs offer.
    if (!b.changed) return true;
    ClipboardStore* store = Store();
    if (store == nullptr) return false;
    std::map<uint32_t, std::vector<uint8_t>> content;
    // Put replaces the whole content, so the kept formats are read back first and pending data
    // then overwrite them. With text and a DIB in the store and new text pending, the result is
    // the new text and the old DIB; after EmptyClipboard it is the new text alone.
    if (!b.emptied) {
        for (uint32_t f : kKeptFormats) {
            std::vector<uint8_t> data;
            if (store->Get(f, data)) content[f] = std::move(data);
        }
    }
    // What was set is moved, not copied, and the store takes it over: a bitmap is never held twice.
    for (auto& [format, data] : b.pending)
        content[format == kClipboardOemText ? kClipboardText : format] = std::move(data);
    b.pending.clear();
    const bool ok = store->Put(std::move(content));
    b = Bracket();
    return ok;
}

bool EmptyClipboard() {
    Bracket& b = State();
    if (b.depth == 0) return false;
    // Discards only what was set so far; data set later in the bracket still go out.
    b.pending.clear();
    b.emptied = true;
    b.changed = true;
    return true;
}

bool SetClipboardData(uint32_t format, const std::vector<uint8_t>& data) {
    // The temporary copy selects the rvalue overload, so this does not call itself.
    return SetClipboardData(format, std::vector<uint8_t>(data));
}

bool SetClipboardData(uint32_t format, std::vector<uint8_t>&& data) {
    Bracket& b = State();
    // Returns before the move, so on failure the caller's data are intact.
    if (b.depth == 0) return false;
    b.pending[format == kClipboardOemText ? kClipboardText : format] = std::move(data);
    b.changed = true;
    return true;
}

bool GetClipboardData(uint32_t format, std::vector<uint8_t>& data) {
    data.clear();
    Bracket& b = State();
    if (b.depth == 0) return false;
    if (format == kClipboardOemText) format = kClipboardText;
    auto it = b.pending.find(format);
    if (it != b.pending.end()) {
        data = it->second;
        return true;
    }
    // After emptying, the store still holds the old content until the close, so it must not be
    // consulted.
    if (b.emptied) return false;
    ClipboardStore* store = Store();
    return store != nullptr && store->Get(format, data);
}

std::vector<std::string> GetClipboardFileTypes() {
    const Bracket& b = State();
    ClipboardStore* store = Store();
    if (b.depth == 0 || b.emptied || store == nullptr) return {};
    return store->FileTypes();
}

bool GetClipboardFileData(const std::string& type, std::vector<uint8_t>& data) {
    data.clear();
    const Bracket& b = State();
    ClipboardStore* store = Store();
    return b.depth > 0 && !b.emptied && store != nullptr && store->GetFile(type, data);
}

bool IsClipboardFormatAvailable(uint32_t format) {
    if (format == kClipboardOemText) format = kClipboardText;
    Bracket& b = State();
    if (b.depth > 0) {
        if (b.pending.count(format) != 0) return true;
        if (b.emptied) return false;
    }
    ClipboardStore* store = Store();
    return store != nullptr && store->Has(format);
}

}  // namespace platform
