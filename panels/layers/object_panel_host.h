// What the object window and its dialogs need of the main window, which sits above them: the
// settings store, the paint state and settings record, the installed faces and the recent faces,
// the document windows (the active one first of all), the event-flag fan-out, the routes for keys
// and wheel turns, and the neighbouring windows' places. The main window fills it in before it
// creates the object window; every entry may stay empty, and the window then does without (no
// document, nothing forwarded), which is also how it runs in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/forms_types.h"

namespace platform {
class TForm;
}

namespace tavu {

class CConfigFile;
class CFontList;
class CMangaControl;
class CMangaSystem;
class CMangaView;
class TMDIChild;

struct TObjectPanelHost {
    CConfigFile* config = nullptr;
    CMangaControl* paintState = nullptr;
    CMangaSystem* system = nullptr;
    const CFontList* fonts = nullptr;
    // The ten recent font faces, most recent first; not owned.
    std::string* recentFonts = nullptr;

    std::function<TMDIChild*()> activeChild;
    // Every open document window.
    std::function<std::vector<TMDIChild*>()> documentWindows;
    std::function<void(uint32_t flags)> applyEventFlags;
    std::function<void(uint16_t key, platform::TShiftState shift)> forwardKeyDown;
    std::function<void(uint16_t key, platform::TShiftState shift)> forwardKeyUp;
    std::function<void(bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled)> forwardWheel;
    // Asks about a pending transform on the canvas; false only when the user cancels.
    std::function<bool()> resolvePendingTransform;
    // max(y, the first row below the main window's menu bar).
    std::function<int32_t(int32_t)> clampBelowMenuBar;
    // The main window's top, height and status-bar height, for the default placement.
    std::function<void(int32_t& top, int32_t& height, int32_t& statusHeight)> mainFrame;
    // The layer window's left edge; empty or negative without one.
    std::function<int32_t()> layerWindowLeft;
    // The layer window's list and the navigator follow a change of objects.
    std::function<void()> redrawLayerList;
    std::function<void()> resizeNavigator;
    // The object window, which the fill window stands above and is shown with; null without it.
    std::function<platform::TForm*()> objectWindow;
    // The raster layers' dialogs, which stand beside this window: the level dialog with its
    // histogram choice (0 combined, 1 RGB), and the binarisation settings (true after OK).
    std::function<void(int32_t preset)> showLevelDialog;
    std::function<bool()> editBinarisation;
};

TObjectPanelHost& ObjectPanelHost();

// Conveniences that do nothing (or answer null) without the host's entry.
TMDIChild* ObjectPanelActiveChild();
// The view of the active document window.
CMangaView* ObjectPanelActiveView();
std::vector<TMDIChild*> ObjectPanelDocumentWindows();
void ObjectPanelApplyFlags(uint32_t flags);
CMangaControl* ObjectPanelPaintState();
platform::TForm* ObjectPanelObjectWindow();

}  // namespace tavu
