// The clipboard, by the format numbers the program uses. Calls between OpenClipboard and the
// matching CloseClipboard form one bracket (brackets nest): what is set inside is handed to the
// system clipboard once, when the outermost bracket closes, so a bitmap and the marker that
// follows it arrive together. Setting without emptying keeps the formats already there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

constexpr uint32_t kClipboardText = 1;     // text: Shift-JIS bytes ending in a zero byte
constexpr uint32_t kClipboardPrivate = 5;  // the program's own block (checked by its magic)
constexpr uint32_t kClipboardOemText = 7;  // read as the same text
constexpr uint32_t kClipboardDib = 8;      // a packed device-independent bitmap

// False when the clipboard cannot be reached (no application object, or no store installed).
bool OpenClipboard();
// False when the clipboard was not open, or the outermost close could not hand the data over.
bool CloseClipboard();
bool EmptyClipboard();
// The data are copied. False when the clipboard is not open.
bool SetClipboardData(uint32_t format, const std::vector<uint8_t>& data);
// The same, the data taken over rather than copied: a bitmap of hundreds of megabytes is held once
// until the bracket closes and the store takes it.
bool SetClipboardData(uint32_t format, std::vector<uint8_t>&& data);
// A copy of the data of that format; false when the clipboard is not open or holds no such data.
// Text of another program comes converted to Shift-JIS; the bitmap is the one this program put there
// (another program's pictures come as files, below).
bool GetClipboardData(uint32_t format, std::vector<uint8_t>& data);
bool IsClipboardFormatAvailable(uint32_t format);

// What other programs offer in the form of a file of a type ("image/png", "image/bmp"): the types
// offered, and a copy of the bytes of one of them as they come, undecoded; the program reads the
// pictures among them with its own readers. Nothing, or false, when the clipboard is not open or
// was emptied within the bracket.
std::vector<std::string> GetClipboardFileTypes();
bool GetClipboardFileData(const std::string& type, std::vector<uint8_t>& data);

// Where the data live between programs: the system clipboard through Qt, or an in-memory store.
class ClipboardStore {
public:
    virtual ~ClipboardStore() = default;
    virtual bool Has(uint32_t format) = 0;
    virtual bool Get(uint32_t format, std::vector<uint8_t>& data) = 0;
    // Replaces the whole content, taking the data over: a bitmap of hundreds of megabytes is kept
    // once, in the form it came in, for as long as the clipboard holds it.
    virtual bool Put(std::map<uint32_t, std::vector<uint8_t>> formats) = 0;
    // The data other programs offer as files, by type.
    virtual std::vector<std::string> FileTypes() { return {}; }
    virtual bool GetFile(const std::string& type, std::vector<uint8_t>& data);
};

class MemoryClipboardStore : public ClipboardStore {
public:
    std::map<uint32_t, std::vector<uint8_t>> formats;
    // What another program offers as files; a Put replaces it with the program's own content.
    std::map<std::string, std::vector<uint8_t>> files;
    int puts = 0;
    bool Has(uint32_t format) override { return formats.count(format) != 0; }
    bool Get(uint32_t format, std::vector<uint8_t>& data) override;
    bool Put(std::map<uint32_t, std::vector<uint8_t>> f) override {
        formats = std::move(f);
        files.clear();
        ++puts;
        return true;
    }
    std::vector<std::string> FileTypes() override;
    bool GetFile(const std::string& type, std::vector<uint8_t>& data) override;
};

// Tests install their own store; null returns to the system clipboard. The caller keeps ownership.
void SetClipboardStoreForTesting(ClipboardStore* store);

// Conversion of clipboard text between the program's Shift-JIS and UTF-8: the program's own
// converter unless another is installed (null restores it); characters that do not convert become "?".
using ClipboardTextConverter = std::function<std::string(const std::string&)>;
void SetClipboardTextConverters(ClipboardTextConverter sjisToUtf8, ClipboardTextConverter utf8ToSjis);

}  // namespace platform
