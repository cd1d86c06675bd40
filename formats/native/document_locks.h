// Advisory document locks between copies of the program that share a folder: beside each open
// document a lock file (the document's path + ".lock") holds the user name, and "lock.xml" in the
// settings folder lists the lock files this copy made, so that it removes its own locks when a window
// closes, when a document is saved under a new name, and at start and exit, also after a crash.
#pragma once

#include <string>
#include <vector>

namespace tavu {

struct TLockSettings {
    // Locking on; the settings record's FileLock.
    bool fileLock = false;
    // The name written into lock files (FileLockUser), Shift-JIS.
    std::string user = "UserName";
    // The folder of "config.xml", ending with the separator.
    std::string settingsFolder;
};

// The entries of "lock.xml", appended; a missing or damaged file appends nothing.
void LoadLockList(const std::string& settingsFolder, std::vector<std::string>* list);
// Replaces "lock.xml" by the list (through a temporary file); false when it could not be written.
bool SaveLockList(const std::string& settingsFolder, const std::vector<std::string>& list);

// Takes the lock of the document at path: writes the lock file and lists it, unless the lock file is
// listed already. Nothing with locking off or for "Untitled".
void LockDocument(const TLockSettings& settings, const std::string& path);
// Releases a lock this copy holds: deletes the lock file and its entry. A lock file it did not make
// is never touched.
void UnlockDocument(const TLockSettings& settings, const std::string& path);
// Deletes every lock file of the list and the list itself. Only entries that end in ".lock" are
// deleted as files, so a damaged entry can never remove a document.
void RemoveOwnLocks(const std::string& settingsFolder);

// The lock file of a document, and its user name when the file exists (an unreadable file gives the
// empty name); false when there is none.
std::string LockFilePath(const std::string& documentPath);
bool ReadDocumentLock(const std::string& documentPath, std::string* user);

}  // namespace tavu
