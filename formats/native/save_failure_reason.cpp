#include "formats/native/save_failure_reason.h"

#include <cerrno>
#include <cstring>

#include "image/runtime_info.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

struct TReason {
    int error;
    const char8_t* japanese;
    const char* english;
};

const TReason kReasons[] = {
    {ENOSPC, u8"ディスクの空き容量が足りません", "There is not enough space on the disk."},
    {EDQUOT, u8"ディスクの使用量の上限を超えました", "The disk quota has been exceeded."},
    {EFBIG, u8"ファイルが大きすぎます", "The file is too large."},
    {EACCES, u8"書き込みが許可されていません (読み取り専用)", "Writing is not permitted (read-only)."},
    {EPERM, u8"書き込みが許可されていません", "Writing is not permitted."},
    {EROFS, u8"ディスクが書き込み禁止になっています", "The disk is write-protected."},
    {ENOENT, u8"保存先のフォルダーが見つかりません", "The folder does not exist."},
    {ENOTDIR, u8"保存先のフォルダーが見つかりません", "The folder does not exist."},
    {EISDIR, u8"同じ名前のフォルダーがあります", "A folder of that name exists."},
    {ENAMETOOLONG, u8"ファイル名が長すぎます", "The file name is too long."},
    {EIO, u8"ディスクの読み書きに失敗しました", "The disk could not be read or written."},
};

}  // namespace

std::string SaveFailureReason(int error) {
    if (error == 0) return std::string();
    const bool english = GetRuntimeInfo().language == 1;
    for (const TReason& r : kReasons)
        if (r.error == error) return english ? std::string(r.english) : Utf8ToSjis(reinterpret_cast<const char*>(r.japanese));
    return std::strerror(error);
}

}  // namespace tavu
