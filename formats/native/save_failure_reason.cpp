#include "formats/native/save_failure_reason.h"

#include <cerrno>
#include <cstring>

#include "image/runtime_info.h"
#include "support/file_services.h"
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
    {EROFS, u8"保存先のディスクは読み取り専用です", "The disk is read-only (mounted read-only)."},
    {ENOENT, u8"保存先のフォルダーが見つかりません", "The folder does not exist."},
    {ENOTDIR, u8"保存先のフォルダーが見つかりません", "The folder does not exist."},
    {EISDIR, u8"同じ名前のフォルダーがあります", "A folder of that name exists."},
    {ENAMETOOLONG, u8"ファイル名が長すぎます", "The file name is too long."},
    {EIO, u8"ディスクの読み書きに失敗しました", "The disk could not be read or written."},
};

// The disk of the program's temporary folder, where the parts of a single-file document are
// written before the document itself: said as such, since it is not the disk the user saves to.
const TReason kTemporaryReasons[] = {
    {ENOSPC, u8"一時フォルダーのディスクの空き容量が足りません", "There is not enough space for the temporary folder."},
    {EDQUOT, u8"一時フォルダーのディスクの使用量の上限を超えました",
     "The disk quota of the temporary folder has been exceeded."},
    {EROFS, u8"一時フォルダーのディスクは読み取り専用です", "The disk of the temporary folder is read-only."},
};

// The reasons that belong to a whole disk: the folder on it is told as well.
bool IsDiskWide(int error) { return error == ENOSPC || error == EDQUOT || error == EROFS || error == EIO; }

std::string TextOf(const TReason& r) {
    return GetRuntimeInfo().language == 1 ? std::string(r.english)
                                          : Utf8ToSjis(reinterpret_cast<const char*>(r.japanese));
}

// folder (without its closing separator) lies in the program's temporary folder.
bool InTemporaryFolder(const std::string& folder) {
    const std::string temp = GetTempFolder();
    return !temp.empty() && (folder + temp.back()).compare(0, temp.size(), temp) == 0;
}

}  // namespace

std::string SaveFailureReason(int error) {
    if (error == 0) return std::string();
    for (const TReason& r : kReasons)
        if (r.error == error) return TextOf(r);
    return std::strerror(error);
}

std::string SaveFailureReason(int error, const std::string& folder) {
    if (error == 0) return std::string();
    if (folder.empty() || !IsDiskWide(error)) return SaveFailureReason(error);
    if (InTemporaryFolder(folder)) {
        for (const TReason& r : kTemporaryReasons)
            if (r.error == error) return TextOf(r) + "\n" + folder;
    }
    return SaveFailureReason(error) + "\n" + folder;
}

}  // namespace tavu
