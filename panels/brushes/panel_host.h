// What the brush, colour and tool windows need of the main window, which sits above them: the
// settings store, the settings folder, the paint state, the settings record, the set labels, the
// active document and the routes for keys and wheel turns. The main window fills it in before it
// creates these windows. Every entry may stay empty; the windows then do without (no document,
// nothing forwarded), which is also how they run in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms_types.h"
#include "widgets/tool_window.h"

namespace platform {
class TForm;
}

namespace tavu {

class CConfigFile;
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaEvent;
class CMangaSystem;
class CMangaView;
class CImageView;
class CStrokeAnalyzer;

// The three kinds of numbered sets whose labels the main window keeps.
constexpr int32_t kBrushSets = 0;
constexpr int32_t kPatternSets = 1;
constexpr int32_t kPaletteSets = 2;

// What one of the brush, colour and tool windows asks of another. The windows reach one another
// only through the host (ConnectBrushToolWindows fills it in, panels/brushes/brush_panels.h).
enum class TToolWindowRequest : uint8_t {
    kBrushSizeFollowBrush,    // the brush size window follows the current brush and shows its size
    kBrushSizeFollowTool,     // the brush size window follows the current tool's brush, with its status
    kBrushWindowFollowTool,   // the brush window shows the page of the current tool
    kBrushWindowLayout,       // the brush window lays itself out again
    kShowBrushWindow,         // the brush window is shown when it is hidden
    kToolOptionsStates,       // the tool options enable what the current tool uses
    kToolOptionsFollowTool,   // the tool options show the current tool's panel and previews
    kToolOptionsPreviews,     // the tool options draw their previews again
    kToolOptionsPicture,      // the tool options draw the tool palette's picture of the current tool
    kColorFollowForeColor,    // the colour window's picker follows the foreground colour
    kColorRedraw,             // the colour window draws itself again
    kPaletteFollowForeColor,  // the palette marks the foreground colour
};

struct TBrushPanelHost {
    // The store of "config.xml".
    CConfigFile* config = nullptr;
    // Ends with the path separator.
    std::string settingsFolder;
    CMangaControl* paintState = nullptr;
    CMangaSystem* system = nullptr;
    // The program's one snap record.
    CMangaAlign* align = nullptr;
    // The user's abbreviated language name ("JPN" on a Japanese locale).
    std::string localeLanguage;
    // The label of set 0 to 5 of a kind; the empty text means the default label.
    std::function<std::string(int32_t kind, int32_t set)> setLabel;

    // The active document window's document, view and window, or null.
    std::function<CMangaEngine*()> activeDocument;
    std::function<CMangaView*()> activeView;
    std::function<CMangaEvent*()> activeController;
    std::function<CStrokeAnalyzer*()> activeStrokeAnalyzer;
    std::function<platform::HWND()> activeCanvasWindow;
    // Redraws the active document window's canvas (nothing while its document is busy).
    std::function<void()> redrawActiveCanvas;
    // A key pressed or released in a tool window, handled as in the active document window.
    std::function<void(uint16_t key, platform::TShiftState shift)> forwardKeyDown;
    std::function<void(uint16_t key, platform::TShiftState shift)> forwardKeyUp;
    // A wheel notch in a tool window, handed to the active document window (down: towards the user).
    std::function<void(bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled)> forwardWheel;
    // Asks about a pending transform preview on the canvas; false only when the user cancels.
    std::function<bool()> resolvePendingTransform;
    // max(y, the first row below the main window's menu bar).
    std::function<int32_t(int32_t)> clampBelowMenuBar;
    // The snap window follows the current tool, and forgets its remembered stroke points.
    std::function<void()> snapFollowTool;
    std::function<void()> resetSnapPoints;
    // The active input controller rebuilds its guidance text and its window its caption and status.
    std::function<void()> rebuildToolHint;

    // A request to another window; false when that window does not exist.
    std::function<bool(TToolWindowRequest request)> toolWindowRequest;
    // The window of that class ("TFormColor"), for a default place beside it; null when it does not
    // exist.
    std::function<platform::TForm*(const char* className)> toolWindow;
    // The name of the current tool as the tool options show it.
    std::function<void(const std::string& label)> showToolLabel;
    // The tool palette's picture of the current tool, or null.
    std::function<const CImageView*()> toolPicture;
    // Gives the pattern stamp of the paint state the pattern chosen in the brush window's pattern
    // page, at the depth the paste dialog loads it in; with none chosen the stamp keeps no pattern.
    std::function<void(CMangaControl* paint)> setStampPattern;
};

// The one host of the program.
TBrushPanelHost& BrushPanelHost();

// Conveniences over the host that do nothing (or answer null, 600 dpi, zoom 1) without it.
CMangaControl* HostPaintState();
CMangaEngine* HostActiveDocument();
CMangaView* HostActiveView();
bool HostActiveDocumentBusy();
int32_t HostActiveDpi();
double HostActiveZoom();
void HostRedrawActiveCanvas();
void HostForwardKeyDown(uint16_t key, platform::TShiftState shift);
void HostForwardKeyUp(uint16_t key, platform::TShiftState shift);
void HostForwardWheel(bool down, platform::TShiftState shift, platform::TPoint pos, bool& handled);
bool HostResolvePendingTransform();
bool HostToolWindowRequest(TToolWindowRequest request);
platform::TForm* HostToolWindow(const char* className);
// Where the keys and wheel notches of these windows go: the host's forwarding routes.
TToolWindowRoutes BrushPanelRoutes();
// The label of a set as the combo boxes show it: the default ("--", "A" to "E") for an empty label.
std::string HostSetLabel(int32_t kind, int32_t set);
std::string HostSetComboLabel(int32_t kind, int32_t set);

}  // namespace tavu
