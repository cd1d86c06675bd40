/*
 * Serves reads from a window of bytes, begin_ to end_, whose first byte stands at position
 * windowStart_ of the data; the position is worked out from cur_ and windowStart_, so the two have
 * to change together. Seek moves cur_ inside the window or empties it, and the next read loads it
 * again through Refill. Bytes in memory are a single window that is never reloaded, and the number
 * fields go through Read.
 */
#include "formats/images/psd_input.h"

#include <sys/types.h>

#include <algorithm>
#include <cstring>

#include "platform/fs_file.h"

namespace tavu {

namespace {
constexpr size_t kWindowBytes = size_t(1) << 18;
}  // namespace

CPsdInput::~CPsdInput() {
    if (file_ && ownsFile_) std::fclose(file_);
}

bool CPsdInput::Open(const std::string& path) {
    platform::PathInfo info;
    if (!platform::StatPath(path, &info) || info.isFolder) return false;
    file_ = platform::OpenFile(path, "rb");
    if (!file_) return false;
    ownsFile_ = true;
    if (fseeko(file_, 0, SEEK_END) != 0) return false;
    const off_t end = ftello(file_);
    if (end < 0) return false;
    size_ = int64_t(end);
    buffer_.resize(kWindowBytes);
    begin_ = cur_ = end_ = buffer_.data();
    windowStart_ = 0;
    return true;
}

void CPsdInput::OpenMemory(const uint8_t* data, size_t size) {
    // Gives a null block a real address with size 0, so the pointer sums below and in Seek stay
    // valid.
    static const uint8_t kNothing = 0;
    begin_ = cur_ = data ? data : &kNothing;
    end_ = begin_ + (data ? size : 0);
    size_ = int64_t(end_ - begin_);
    windowStart_ = 0;
}

void CPsdInput::OpenBeside(const CPsdInput& other) {
    if (!other.file_) {
        // Bytes in memory are one window from position 0.
        OpenMemory(other.begin_ - other.windowStart_, size_t(other.size_));
        return;
    }
    // Every read of the shared file seeks to its own position first.
    file_ = other.file_;
    // ownsFile_ is not set here: the file is closed by the input that opened it.
    size_ = other.size_;
    buffer_.resize(kWindowBytes);
    begin_ = cur_ = end_ = buffer_.data();
    windowStart_ = 0;
}

bool CPsdInput::Seek(int64_t position) {
    if (position < 0 || position > size_) return false;
    // The window's end counts as inside: cur_ == end_ there, and the next read refills.
    if (position >= windowStart_ && position <= windowStart_ + (end_ - begin_)) {
        cur_ = begin_ + (position - windowStart_);
        return true;
    }
    // Only a file has anything outside its window; the next read loads it.
    windowStart_ = position;
    cur_ = end_ = begin_;
    return true;
}

bool CPsdInput::Refill() {
    if (!file_) return false;
    const int64_t at = Position();
    if (at >= size_) return false;
    if (fseeko(file_, off_t(at), SEEK_SET) != 0) return false;
    // Asks for no more than is left: at 262144 in a file of 300000 bytes that is 37856.
    const size_t want = size_t(std::min<int64_t>(int64_t(buffer_.size()), size_ - at));
    const size_t got = std::fread(buffer_.data(), 1, want, file_);
    windowStart_ = at;
    begin_ = cur_ = buffer_.data();
    end_ = begin_ + got;
    return got > 0;
}

bool CPsdInput::Read(void* destination, int64_t n) {
    if (n < 0) return false;
    // Checked before the first byte is copied, so a length past the end leaves the destination
    // untouched.
    if (n > Left()) {
        Seek(size_);
        return false;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (n > 0) {
        if (cur_ == end_) {
            // A long read goes straight from the file, past the window.
            if (file_ && n >= int64_t(buffer_.size())) {
                // Read as one item of n bytes, so a short read counts as failure.
                const int64_t at = Position();
                if (fseeko(file_, off_t(at), SEEK_SET) != 0 || std::fread(out, size_t(n), 1, file_) != 1) {
                    Seek(size_);
                    return false;
                }
                // The window is left empty at the position after the bytes read, so the next read
                // loads from there.
                windowStart_ = at + n;
                cur_ = end_ = begin_;
                return true;
            }
            if (!Refill()) return false;
        }
        const int64_t take = std::min<int64_t>(n, end_ - cur_);
        std::memcpy(out, cur_, size_t(take));
        cur_ += take;
        out += take;
        n -= take;
    }
    return true;
}

bool CPsdInput::U16(uint16_t* value) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    *value = uint16_t(b[0] << 8 | b[1]);
    return true;
}

bool CPsdInput::U32(uint32_t* value) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    *value = uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return true;
}

bool CPsdInput::S16(int16_t* value) {
    uint16_t v;
    if (!U16(&v)) return false;
    *value = int16_t(v);
    return true;
}

bool CPsdInput::S32(int32_t* value) {
    uint32_t v;
    if (!U32(&v)) return false;
    *value = int32_t(v);
    return true;
}

}  // namespace tavu
