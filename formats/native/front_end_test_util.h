// A main window and a document window stand-in for the open and save front ends: documents kept in a
// list, settings in plain fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_undo.h"
#include "formats/native/document_open.h"
#include "formats/native/document_save.h"

namespace tavu::native_test {

// Keeps what the open code hands over, so a test can read the outcome from the fields.
// ShowDocument moves each document into windows, and GetOpenDocuments reports it from there to
// later opens.
struct FakeMainWindow : COpenHost {
    std::vector<std::unique_ptr<CMangaEngine>> windows;
    std::vector<std::string> recent;
    TLockSettings locks;
    std::string lastOpen;
    EImageOpen imageAnswer = EImageOpen::kUnavailable;

    std::unique_ptr<CMangaEngine> MakeDocument() override { return std::make_unique<CMangaEngine>(nullptr, nullptr); }
    // The name is set before the document joins the list, as the already-open check goes by names.
    // Newest comes first in recent: "a" then "b" gives {"b", "a"}, and repeats stay.
    bool ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool addRecent) override {
        document->name = name;
        if (addRecent) recent.insert(recent.begin(), name);
        windows.push_back(std::move(document));
        return true;
    }
    // The pointers are borrowed and last only as long as windows keeps the documents.
    std::vector<const CMangaEngine*> GetOpenDocuments() override {
        std::vector<const CMangaEngine*> list;
        for (auto& w : windows) list.push_back(w.get());
        return list;
    }
    const CFontList* GetFontList() override { return nullptr; }
    TLockSettings GetLockSettings() override { return locks; }
    platform::TForm* GetForm() override { return nullptr; }
    void SetLastOpenFile(const std::string& path) override { lastOpen = path; }
    EImageOpen OpenImageFile(const std::string&, const std::string&, bool) override { return imageAnswer; }
};

struct FakeDocumentWindow : CSaveWindow {
    // Not owned; the test sets it. While null, SaveDocumentAs returns false before writing.
    CMangaEngine* document = nullptr;
    CMangaUndo history;
    TNativeSaveSettings native;
    TLockSettings locks;
    std::vector<std::string> saved;
    // kUnavailable makes a ".png" save warn and count as cancelled; kSaved renames the document
    // and marks it saved with no file written.
    EImageSave imageAnswer = EImageSave::kUnavailable;

    CMangaEngine* GetDocument() override { return document; }
    CMangaUndo* GetUndoHistory() override { return &history; }
    platform::TForm* GetForm() override { return nullptr; }
    TNativeSaveSettings GetNativeSaveSettings() override { return native; }
    TLockSettings GetLockSettings() override { return locks; }
    EImageSave SaveImageFile(const std::string&, const std::string&) override { return imageAnswer; }
    // Reached only after a successful save, so a failed one adds nothing; oldest first.
    void DocumentSaved(const std::string& path) override { saved.push_back(path); }
};

}  // namespace tavu::native_test
