// What a save in one of the native formats (".svl" with its ".svlbin", or ".svk") does around the
// writer: a dated backup of the file about to be replaced, then, after a successful write, a picture of
// the whole page and a text file of the words of all text objects beside the document. Each is switched
// by a setting; none of them can make the save fail.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "image/progress.h"

namespace platform {
class TForm;
}

namespace tavu {

class CMangaEngine;

struct TNativeSaveSettings {
    bool autoBackup = false;
    std::string autoBackupFolderName = "_backup_";
    bool textSave = false;
    bool thumbSave = false;
    bool thumbFolder = true;
    std::string thumbFolderName = "_thumb_";
    int32_t thumbWidth = 256;
};

// The local time as YYYYMMDD-HHMM-SS.
std::string FormatBackupTimestamp();
std::string FormatBackupTimestampAt(std::time_t time);

// Copies the file at path (and for ".svl" its binary part) into the backup folder beside it under
// base + "_" + stamp + extension. False without touching the disk when backups are off or nothing
// exists at path yet; a failed copy shows message 11 over owner and answers false.
bool BackupDocumentFiles(const TNativeSaveSettings& settings, platform::TForm* owner, const std::string& path,
                         const std::string& ext);

// The non-empty lines of every text object, each followed by a line feed, objects separated by an
// empty line, written to folder + base + "_t.txt". False, writing nothing, when text copies are off or
// there is no such line.
bool SaveTextCopy(const TNativeSaveSettings& settings, const CMangaEngine& document, const std::string& path);

// The whole page fitted into thumbWidth (at most the canvas's longest side) as an RGB PNG, in the
// picture folder or beside the document as base + "_t.png". False when off, when what drawing it
// holds does not fit, or when not written.
bool SaveThumbnailCopy(const TNativeSaveSettings& settings, CMangaEngine* document, const std::string& path);

// Backup, writer (SaveSvl for ".svl", SaveSvk for ".svk"), then the two companions after success,
// all of it allowed what is kept back for unwinding (platform/memory_backstop.h): the caller weighed
// the save's small working set against that (NativeSaveMemoryRefusal). A companion that does not fit
// what is left is not written, and neither it nor the backup can make the save fail. The writer's
// result.
bool RunNativeSave(const TNativeSaveSettings& settings, platform::TForm* owner, CMangaEngine* document,
                   const std::string& path, const std::string& ext, TProgressCallback progress);

}  // namespace tavu
