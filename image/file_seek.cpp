/*
 * Keeps a counted position beside a stdio stream. The count moves by the size asked for even when
 * a transfer or seek fails, so it matches the stream only while calls succeed. When writing, file_
 * is borrowed from save_, and Close reads writeError_ to decide whether the target is replaced.
 * Both open calls first close what was open, which completes a pending save.
 */
#include "image/file_seek.h"

#include <sys/types.h>

#include "platform/fs_file.h"
#include "platform/fs_save_file.h"

namespace tavu {

namespace {
// The remainder of a counted position, which may have gone negative, as 0 to n - 1.
int64_t PositiveRemainder(int64_t position, int n) { return ((position % n) + n) % n; }
}  // namespace

CFileSeek::CFileSeek() = default;

CFileSeek::~CFileSeek() { Close(); }

void CFileSeek::Close() {
    // The stream came from save_, so it is left to save_ and not passed to fclose here.
    if (save_) {
        if (writeError_) {
            save_->Discard();
        } else if (!save_->Commit()) {
            writeError_ = true;
        }
        save_.reset();
    } else if (file_) {
        std::fclose(file_);
    }
    file_ = nullptr;
    position_ = 0;
}

void CFileSeek::Discard() {
    if (save_) {
        save_->Discard();
        save_.reset();
        // Cleared so that Close, finding neither a save nor a stream, only resets the position.
        file_ = nullptr;
    }
    Close();
}

bool CFileSeek::OpenRead(const std::string& path) {
    Close();
    file_ = platform::OpenFile(path, "rb");
    if (!file_) return false;
    readError_ = false;
    return true;
}

bool CFileSeek::OpenWrite(const std::string& path) {
    Close();
    auto save = std::make_unique<platform::SaveFile>();
    if (!save->Open(path)) return false;
    file_ = save->Stream();
    save_ = std::move(save);
    writeError_ = false;
    return true;
}

bool CFileSeek::Read(void* destination, int64_t n) {
    if (n <= 0) return false;
    position_ += n;
    // One item of n bytes, so fread answers 0 or 1 and a partial read counts as a failure.
    if (!file_ || std::fread(destination, size_t(n), 1, file_) != 1) {
        readError_ = true;
        return false;
    }
    return true;
}

bool CFileSeek::Write(const void* source, int64_t n) {
    if (n <= 0) return false;
    position_ += n;
    if (!file_ || std::fwrite(source, size_t(n), 1, file_) != 1) {
        writeError_ = true;
        return false;
    }
    return true;
}

bool CFileSeek::WriteValue(int32_t value, int size) {
    if (size < 1 || size > 4) return false;
    const uint32_t v = uint32_t(value);
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Write(b, size);
}

bool CFileSeek::Skip(int64_t n) {
    position_ += n;
    return file_ && fseeko(file_, off_t(n), SEEK_CUR) == 0;
}

bool CFileSeek::Rewind() {
    position_ = 0;
    return file_ && fseeko(file_, 0, SEEK_SET) == 0;
}

bool CFileSeek::SkipToAlign(int n) {
    if (n < 1) return true;
    // At position -3 with n = 4 the remainder is 1, so the skip is 3 and ends at 0.
    const int64_t rest = PositiveRemainder(position_, n);
    return rest == 0 || Skip(n - rest);
}

bool CFileSeek::PadToAlign(int n) {
    // The limit of 4 keeps the write, at most 3 bytes, inside the zeros array.
    if (n < 1 || n > 4) return true;
    const int64_t rest = PositiveRemainder(position_, n);
    if (rest == 0) return true;
    static const uint8_t zeros[4] = {0, 0, 0, 0};
    return Write(zeros, n - rest);
}

}  // namespace tavu
