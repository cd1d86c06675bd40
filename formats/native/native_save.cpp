/*
 * Surrounds the writing of a native document with a backup before it and two optional companions
 * after it. RunNativeSave drives the sequence: the backup has to come first, because the writer
 * replaces the file at the path, and the companions follow only a writer that reported success.
 * Both companions estimate their memory, then pass through WriteCompanion, which turns a shortage
 * into a plain false. Results of the backup and the companions are dropped, so the caller sees the
 * writer's result alone.
 */
#include "formats/native/native_save.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "document/manga_engine.h"
#include "formats/native/png_write.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/size_fit.h"
#include "platform/fs_file.h"
#include "formats/native/save_weight.h"
#include "platform/fs_save_file.h"
#include "platform/memory_backstop.h"
#include "platform/memory_room.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "view/render_document.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

constexpr uint8_t kMsgBackupFailed = 11;

// Drops folder and extension, so "/x/page.svk" gives "page"; backups and companions all build
// their names on this.
std::string BaseName(const std::string& path) { return ReplacePathExtension(GetPathFileName(path), ""); }

// Companions of a save that are small may take what is kept back for unwinding, like the save
// itself; larger ones only what the program can still have, and are left out when that is short.
constexpr int64_t kSmallCompanionBytes = int64_t(4) << 20;

// Commit is reached only once the stream has taken every byte; a failed open or a short write
// returns before it. A size of zero skips fwrite and commits an empty file.
bool WriteBytes(const std::string& path, const void* data, size_t size) {
    platform::SaveFile file;
    if (!file.Open(path)) return false;
    if (size > 0 && std::fwrite(data, 1, size, file.Stream()) != size) return false;
    return file.Commit();
}

// With the 4 MiB limit, a 3 MiB companion may still pass on the reserve when ordinary room is
// short, while a 5 MiB one has to fit the ordinary room.
bool CompanionFits(int64_t bytes) {
    return bytes <= platform::MemoryRoom() || (bytes <= kSmallCompanionBytes && bytes <= platform::RoomWithReserve());
}

// A companion is written only when it fits, and memory running out while it is made does not
// reach the save, which has succeeded: the companion is then simply not written.
template <class TWrite>
bool WriteCompanion(int64_t bytes, TWrite write) {
    if (!CompanionFits(bytes)) return false;
    try {
        return write();
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Reached only from the two empty handlers; any other exception type leaves the function.
    return false;
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, hence the additions. The zero-padded fields keep the
// width at 16 for four-digit years: 5 March 2024, 14:07:09 gives "20240305-1407-09".
std::string FormatBackupTimestampAt(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[48];
    std::snprintf(text, sizeof text, "%d%02d%02d-%02d%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string FormatBackupTimestamp() { return FormatBackupTimestampAt(std::time(nullptr)); }

bool BackupDocumentFiles(const TNativeSaveSettings& settings, platform::TForm* owner, const std::string& path,
                         const std::string& ext) {
    // A first save has nothing to copy, so it returns here without a message.
    if (!settings.autoBackup || !PathExists(path)) return false;
    const std::string folder = GetPathFolder(path) + settings.autoBackupFolderName;
    platform::MakeFolder(folder);
    const std::string target = folder + kPathSeparator + BaseName(path) + "_" + FormatBackupTimestamp();
    // Stays false for an extension that neither branch knows, which then ends in the warning like
    // a failed copy.
    bool ok = false;
    if (ext == ".svk") {
        ok = platform::CopyFileAsSave(path, target + ".svk");
    } else if (ext == ".svl") {
        // Both parts get the same stamp, so they remain a pair; the backup counts as made only
        // when both copies succeed.
        ok = platform::CopyFileAsSave(path, target + ".svl") &&
             platform::CopyFileAsSave(SvlCompanionPath(path), target + ".svlbin");
    }
    if (!ok) ShowMessageBox(owner, GetMessageText(kMsgBackupFailed), kMessageIconWarning, kMessageButtonsOk);
    return ok;
}

namespace {

bool WriteTextCopy(const CMangaEngine& document, const std::string& path) {
    std::string text;
    bool found = false;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i) {
        const CMangaLayer* layer = document.GetLayerAt(i);
        if (!layer || !layer->IsVector()) continue;
        for (int32_t k = 0; k < layer->objects.Count(); ++k) {
            const CMangaVector* v = layer->objects.Get(k);
            if (!v || v->prop.kind != TMangaVectorProp::kText) continue;
            for (size_t n = 0; n < v->text.lines.size(); ++n) {
                const std::string line = v->text.GetLine(n);
                if (line.empty()) continue;
                text += line + "\n";
                found = true;
            }
            // Added for every text object, even one whose lines are all empty. Lines "Ab", "" and
            // "C" come out as "Ab\nC\n\n".
            text += "\n";
        }
    }
    // Testing text for emptiness would not do: objects without words still leave their separators
    // in it.
    if (!found) return false;
    return WriteBytes(GetPathFolder(path) + BaseName(path) + "_t.txt", text.data(), text.size());
}

bool WriteThumbnailCopy(const TNativeSaveSettings& settings, CMangaEngine* document, const std::string& path,
                        const NRECT& size) {
    CImage32 picture;
    // Checked before any folder is made, so a size below one pixel or a failed allocation leaves
    // nothing on disk.
    if (size.width < 1 || size.height < 1 || !picture.Resize(size.width, size.height)) return false;
    RenderDocumentImage(document, &picture);
    std::string target;
    if (settings.thumbFolder) {
        const std::string folder = GetPathFolder(path) + settings.thumbFolderName;
        platform::MakeFolder(folder);
        target = folder + kPathSeparator + BaseName(path) + ".png";
    } else {
        // Beside the document the picture carries "_t"; in a folder of its own the plain base name
        // is enough.
        target = GetPathFolder(path) + BaseName(path) + "_t.png";
    }
    return SavePng24(target, picture, nullptr);
}

}  // namespace

bool SaveTextCopy(const TNativeSaveSettings& settings, const CMangaEngine& document, const std::string& path) {
    if (!settings.textSave) return false;
    // The lines, and the text they are appended into, which may hold up to twice their bytes.
    int64_t bytes = 0;
    for (int32_t i = 0; i < document.GetLayerCount(); ++i)
        if (const CMangaLayer* layer = document.GetLayerAt(i); layer && layer->IsVector())
            for (int32_t k = 0; k < layer->objects.Count(); ++k)
                if (const CMangaVector* v = layer->objects.Get(k))
                    for (const std::string& line : v->text.lines) bytes += int64_t(line.size()) + 1;
    // One share for the lines and two for the growing text, plus 64 KiB. Lines of 10 and 0 bytes
    // count as 11 + 1 = 12, giving 3 * 12 + 65536 = 65572. Objects of other kinds are counted too,
    // so the sum errs on the high side.
    return WriteCompanion(3 * bytes + 65536, [&] { return WriteTextCopy(document, path); });
}

bool SaveThumbnailCopy(const TNativeSaveSettings& settings, CMangaEngine* document, const std::string& path) {
    if (!settings.thumbSave) return false;
    const int32_t longest = std::max(document->width, document->height);
    // Capped at the longer side so that a small page is not enlarged: for a 100 x 50 canvas a
    // setting of 256 becomes a box of 100.
    const int32_t box = std::clamp(settings.thumbWidth, 1, longest);
    NRECT size;
    FitSizeKeepAspect(box, box, document->width, document->height, &size);
    // Weighed from the same size that is drawn later, before the picture is allocated.
    const int64_t bytes = DocumentImageBytes(*document, size.width, size.height) + PictureWriterBytes(size.width);
    return WriteCompanion(bytes, [&] { return WriteThumbnailCopy(settings, document, path, size); });
}

// The extension is compared exactly, so it must arrive in lower case with its dot, whatever the
// spelling in path.
bool RunNativeSave(const TNativeSaveSettings& settings, platform::TForm* owner, CMangaEngine* document,
                   const std::string& path, const std::string& ext, TProgressCallback progress) {
    // The save's small working set may take what is kept back for unwinding: a document is saved
    // right after a command that took the program to its line.
    platform::CUnwindScope reserve;
    // Without this handler, memory running out during the backup would skip the writer; here it
    // costs a warning and the save goes on.
    try {
        BackupDocumentFiles(settings, owner, path, ext);
    } catch (const std::bad_alloc&) {
        ShowMessageBox(owner, GetMessageText(kMsgBackupFailed), kMessageIconWarning, kMessageButtonsOk);
    }
    // Any other extension writes nothing and counts as a failed save, so no companions are made.
    const bool saved = ext == ".svk" ? SaveSvk(document, path, progress)
                       : ext == ".svl" ? SaveSvl(document, path, progress)
                                       : false;
    if (saved) {
        SaveThumbnailCopy(settings, document, path);
        SaveTextCopy(settings, *document, path);
    }
    return saved;
}

}  // namespace tavu
