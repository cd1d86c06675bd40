// What the layer and navigator windows need of the main window above them: the settings store and
// record, the paint state, the active document window, the event-flag fan-out, the key routes and a
// few of the main window's commands. The main window fills it in before it creates the windows; every
// entry may stay empty (tests), and the windows then act as with no document open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "widgets/tool_window.h"

namespace tavu {

class CConfigFile;
class CMangaControl;
class CMangaSystem;
class TMDIChild;

struct TLayerPanelHost {
    CConfigFile* config = nullptr;
    CMangaSystem* system = nullptr;
    CMangaControl* paintState = nullptr;
    // The active document window; the ready one (its first set-up done), for the cursors.
    std::function<TMDIChild*()> activeChild;
    std::function<TMDIChild*()> readyChild;
    std::function<void(uint32_t flags)> applyEventFlags;
    std::function<void(uint16_t key)> forwardKeyDown;
    std::function<void(uint16_t key)> forwardKeyUp;
    // Asks about a pending transform on the canvas; false only when the user cancels.
    std::function<bool()> resolvePendingTransform;
    // max(y, the first row below the main window's menu bar).
    std::function<int32_t(int32_t)> clampBelowMenuBar;
    // The object window lays itself out again.
    std::function<void()> refreshObjects;
    // The colour window follows the foreground colour.
    std::function<void()> syncForeColor;
    // 0 toggles the view's mirror, 2 ends rotation and mirror.
    std::function<void(int32_t)> resetViewOrientation;
    // The brush and brush size windows after the zoom changed.
    std::function<void()> redrawBrushViews;
    // The "NaviHQ" setting: the navigator picture always averaged.
    std::function<bool()> naviHighQuality;
    // Layer-name preset 1 to 14.
    std::function<std::string(int32_t)> layerNamePreset;
};

TLayerPanelHost& LayerPanelHost();

TMDIChild* LayerHostActiveChild();
void LayerHostApplyFlags(uint32_t flags);
bool LayerHostNaviHighQuality();
// Where the keys and wheel notches of the layer window and the navigator go: the keys to the main
// window's routes, the wheel to the active document window.
TToolWindowRoutes LayerPanelRoutes();

}  // namespace tavu
