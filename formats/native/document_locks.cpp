/*
 * Keeps lock files beside documents in step with a list of them in the settings folder.
 * LockDocument and UnlockDocument each load the whole list, change at most one entry and write it
 * back, so nothing is held in memory between calls. The list decides which lock files are deleted:
 * UnlockDocument and RemoveOwnLocks act on its entries alone. The settings folder must end with
 * its separator, because the list's path is made by plain concatenation.
 */
#include "formats/native/document_locks.h"

#include <tinyxml.h>

#include <cstdio>

#include "image/file_read.h"
#include "platform/fs_file.h"
#include "platform/fs_save_file.h"
#include "support/file_services.h"
#include "support/xml_access.h"
#include "support/xml_load_file.h"
#include "support/xml_save_file.h"

namespace tavu {

namespace {

constexpr const char* kLockSuffix = ".lock";

bool EndsWithLock(const std::string& name) {
    const size_t n = std::string(kLockSuffix).size();
    // Strictly longer than the suffix, so the subtraction cannot wrap and a bare ".lock" fails,
    // while "a.lock" passes.
    return name.size() > n && name.compare(name.size() - n, n, kLockSuffix) == 0;
}

std::string ListPath(const std::string& settingsFolder) { return settingsFolder + "lock.xml"; }

// One "File" element for each document this user holds locked; the list is emptied at every start
// and close of the program.
constexpr TXmlList kLockXmlLists[] = {{"Files", kXmlListByHand}};
constexpr TXmlLimits kLockXmlLimits{kXmlFewChildren, kLockXmlLists};

bool Locking(const TLockSettings& settings, const std::string& path) {
    return settings.fileLock && path != "Untitled" && !path.empty();
}

}  // namespace

std::string LockFilePath(const std::string& documentPath) { return documentPath + kLockSuffix; }

bool ReadDocumentLock(const std::string& documentPath, std::string* user) {
    const std::string lock = LockFilePath(documentPath);
    if (!PathExists(lock)) return false;
    CFileRead file;
    // Cleared only once a lock is found; without one the caller's string stays as it was.
    user->clear();
    if (file.Load(lock)) user->assign(reinterpret_cast<const char*>(file.GetData()), size_t(file.GetSize()));
    return true;
}

void LoadLockList(const std::string& settingsFolder, std::vector<std::string>* list) {
    const std::string path = ListPath(settingsFolder);
    if (!PathExists(path)) return;
    TiXmlDocument xml;
    if (!LoadXmlFile(&xml, path, kLockXmlLimits)) return;
    const TiXmlElement* files = xml.FirstChildElement("Files");
    if (!files) return;
    for (const TiXmlElement* e = files->FirstChildElement("File"); e; e = e->NextSiblingElement("File"))
        list->push_back(GetXmlAttributeSjis(e, "name"));
}

bool SaveLockList(const std::string& settingsFolder, const std::vector<std::string>& list) {
    TiXmlDocument xml;
    xml.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement files("Files");
    for (const std::string& entry : list) {
        TiXmlElement e("File");
        // Must pair with the GetXmlAttributeSjis in LoadLockList, since entries are later matched
        // by exact comparison with the lock path.
        SetXmlAttributeUtf8(&e, "name", entry.c_str());
        files.InsertEndChild(e);
    }
    // InsertEndChild stores a clone, so the element goes in only after its entries; inserted
    // before the loop, it would be saved empty.
    xml.InsertEndChild(files);
    return SaveXmlDocument(xml, ListPath(settingsFolder));
}

void LockDocument(const TLockSettings& settings, const std::string& path) {
    if (!Locking(settings, path)) return;
    const std::string lock = LockFilePath(path);
    std::vector<std::string> list;
    LoadLockList(settings.settingsFolder, &list);
    bool listed = false;
    for (const std::string& entry : list) listed = listed || entry == lock;
    if (!listed) {
        list.push_back(lock);
        platform::SaveFile file;
        if (file.Open(lock)) {
            // An empty user name has nothing to write and still commits, leaving an empty lock
            // file; a short write skips the commit.
            if (settings.user.empty() ||
                std::fwrite(settings.user.data(), 1, settings.user.size(), file.Stream()) == settings.user.size())
                file.Commit();
        }
    }
    SaveLockList(settings.settingsFolder, list);
}

void UnlockDocument(const TLockSettings& settings, const std::string& path) {
    if (!Locking(settings, path)) return;
    const std::string lock = LockFilePath(path);
    std::vector<std::string> list;
    LoadLockList(settings.settingsFolder, &list);
    // Testing i before the decrement lets the unsigned index run from size - 1 down to 0, with no
    // pass for an empty list. One match is enough, as LockDocument adds no duplicates.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] != lock) continue;
        if (EndsWithLock(list[i])) platform::RemoveFile(list[i]);
        list.erase(list.begin() + ptrdiff_t(i));
        break;
    }
    SaveLockList(settings.settingsFolder, list);
}

void RemoveOwnLocks(const std::string& settingsFolder) {
    std::vector<std::string> list;
    LoadLockList(settingsFolder, &list);
    for (const std::string& entry : list)
        if (EndsWithLock(entry)) platform::RemoveFile(entry);
    // The list goes last, so if the loop is cut short the next call still finds the entries.
    platform::RemoveFile(ListPath(settingsFolder));
}

}  // namespace tavu
