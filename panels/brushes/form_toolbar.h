// The tool palette: a grid of the 30 tool icons, two per row. The current tool is drawn plain, the
// others dimmed; a click chooses a tool, which writes the current tool record and makes the tool
// options, brush, brush size and snap windows follow. The status bar shows the key of the chosen
// tool's shortcut.
#pragma once

#include <cstdint>
#include <memory>

#include "document/tool_state.h"
#include "image/image_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TDeviceContext;
class TStatusBar;
}

namespace tavu {

class TFormToolbar : public TToolWindow {
public:
    static constexpr int32_t kIconWidth = 24;
    static constexpr int32_t kIconHeight = 22;

    TFormToolbar();
    ~TFormToolbar() override;

    platform::TStatusBar* StatusBar;
    int32_t hoverIndex = -1;
    int32_t iconCount = 0;
    int32_t columns = 2;
    // The tool record as the user last chose it with a status update.
    TToolState savedTool;
    std::unique_ptr<CImageView> canvasImage;
    // The current tool's picture, shown by the tool options window.
    CImageView toolPicture;
    CImageView icons[32];
    bool pointerInside = false;

    void FormCreate(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);

    // Makes tool index (0 to 29) current and lets every window that depends on the tool follow. Quiet
    // leaves savedTool and the status text alone.
    void SelectTool(int32_t index, bool quiet);
    void ReapplyCurrentTool() { SelectTool(CurrentToolIndex(), false); }
    void ReapplyCurrentToolQuiet() { SelectTool(CurrentToolIndex(), true); }
    int32_t CurrentToolIndex() const;
    void DrawTools();
    // The tool options window's tool name label.
    void UpdateToolLabel();
    void PlaceDefault();
    void SavePlacement();
    void TrackPointerLeave();

    void AddIcon(platform::TDeviceContext* picture);
    void Layout();
    int32_t HitTest(int32_t x, int32_t y) const;
    void ShowToolPicture(int32_t index);
};

extern TFormToolbar* FormToolbar;

}  // namespace tavu
