// What the two object dialogs (text and placed image) need of the application around them: the main
// window's settings store, installed-font list and recent faces, the active document, and the redraws
// that follow a preview. The main window fills the record before it creates the dialogs; every member
// may be left empty, and the dialogs then behave as with no document window open (no previews, 600 dpi)
// or with no settings stored.
#pragma once

#include <functional>
#include <string>

namespace tavu {

class CConfigFile;
class CFontList;
class CMangaEngine;

struct TObjectDialogHost {
    // "config.xml"; not owned.
    CConfigFile* config = nullptr;
    // The installed faces, filled once at start; not owned.
    const CFontList* fonts = nullptr;
    // Recent face 0 to 9, most recent first; empty where none is stored.
    std::function<std::string(int index)> recentFont;
    // The document of the active document window, or null when none is active.
    std::function<CMangaEngine*()> activeDocument;
    // Re-lays out and redraws the active document window.
    std::function<void()> redrawDocument;
    // Lays out and redraws the object panel's list.
    std::function<void()> refreshObjectPanel;
};

// The one record the dialogs read.
TObjectDialogHost& ObjectDialogHost();

// Shortcuts over the record that answer safely while a member is empty.
CMangaEngine* ActiveDocument();
std::string RecentFont(int index);
void RedrawActiveDocument();
void RefreshObjectPanel();

}  // namespace tavu
