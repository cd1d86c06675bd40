// What a document window needs of the main window around it: the shared settings record, paint
// state, snap model and tablet, the placement of new windows, the event-flag fan-out and a few
// questions about the program's state. The main window fills the record once, before it opens the
// first document window; every member may stay empty (tests), and the window then acts as with no
// tool windows open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formats/native/document_locks.h"
#include "formats/native/native_save.h"

namespace tavu {

class CMangaAlign;
class CMangaControl;
class CMangaSystem;
class CTablet;
class TMDIChild;

struct TDocumentWindowHost {
    // Shared objects; not owned.
    CMangaSystem* settings = nullptr;
    CMangaControl* paintState = nullptr;
    CMangaAlign* align = nullptr;
    CTablet* tablet = nullptr;
    // The settings folder, ending with the separator.
    std::string settingsFolder;
    // Placement of a new document window (left, top, width, height).
    int32_t childLeft = 0;
    int32_t childTop = 0;
    int32_t childWidth = 550;
    int32_t childHeight = 550;
    // A new window is drawn once it holds its document, fitted (viewReady), rather than at its
    // creation, when it holds only an empty one: for hosts that give every new window its document.
    bool drawnOnceReady = false;

    // The fan-out of the event flags that the controller and the commands answer.
    std::function<void(uint32_t flags)> applyEventFlags;
    // The progress window is shown: a reported operation runs.
    std::function<bool()> progressVisible;
    // The main window's status-bar panels 0 and 1.
    std::function<void(int panel, const std::string& text)> setMainStatus;
    // What saving needs of the settings: backups, thumbnails and text companions, and the locks.
    TNativeSaveSettings saveSettings;
    TLockSettings lockSettings;
    // The path of the last Save As (the dialog starts in its folder); not owned.
    std::string* lastSaveFile = nullptr;
    // The remembered JPEG quality ("JpegQuality"), which a JPEG export updates; not owned.
    int32_t* jpegQuality = nullptr;
    // After a successful save: the recent lists and the windows' layout.
    std::function<void(const std::string& path)> documentSaved;
    // Edit > Undo and Edit > Redo of the main window.
    std::function<void()> undo;
    std::function<void()> redo;
    // The navigator's view and controls.
    std::function<void()> redrawNavigator;
    // The object window: a new text object at a canvas point, and the property dialog of an object
    // of the active layer.
    std::function<void(int32_t x, int32_t y)> addTextAt;
    std::function<void(int32_t index)> editObject;
};

TDocumentWindowHost& DocumentWindowHost();

}  // namespace tavu
