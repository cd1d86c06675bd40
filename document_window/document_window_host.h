// What a document window needs of the main window around it: the shared settings record, paint
// state, snap model and tablet, the placement of new windows, the event-flag fan-out and a few
// questions about the program's state. The main window fills the record once, before it opens the
// first document window; every member may stay empty (tests), and the window then acts as with no
// tool windows open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // Documents are locked while open, under this user name.
    bool fileLock = false;

    // The fan-out of the event flags that the controller and the commands answer.
    std::function<void(uint32_t flags)> applyEventFlags;
    // The progress window is shown: a reported operation runs.
    std::function<bool()> progressVisible;
    // The main window's status-bar panels 0 and 1.
    std::function<void(int panel, const std::string& text)> setMainStatus;
    // Saving the document of a window: under its name, or through the Save-As dialog; each answers
    // whether the document was written.
    std::function<bool(TMDIChild* window, const std::string& path)> saveToFile;
    std::function<bool(TMDIChild* window)> saveAs;
    // Releases the document lock of a closing window.
    std::function<void(const std::string& path)> releaseLock;
    // Edit > Undo and Edit > Redo of the main window.
    std::function<void()> undo;
    std::function<void()> redo;
    // The navigator's view and controls.
    std::function<void()> redrawNavigator;
};

TDocumentWindowHost& DocumentWindowHost();

}  // namespace tavu
