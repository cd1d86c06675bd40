// The navigator: the active document reduced to fit, with the area of the document window framed. A
// left drag moves the canvas view, a right drag zooms it; the tool bar zooms, turns, mirrors, undoes and
// redoes, and the status line shows the captions of the next undo and redo steps. Created once at
// start; closing it only hides it.
#pragma once

#include <cstdint>

#include "panels/layers/navi_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TImageList;
class TStatusBar;
class TToolBar;
class TToolButton;
}  // namespace platform

namespace tavu {

class TFormNavi : public TToolWindow {
public:
    TFormNavi();
    ~TFormNavi() override;

    platform::TStatusBar* StatusBar;
    platform::TToolBar* ToolBar;
    platform::TImageList* ImageList;
    platform::TToolButton* ToolButtonZoomIn;
    platform::TToolButton* ToolButtonZoomOut;
    platform::TToolButton* ToolButtonZoomDefault;
    platform::TToolButton* ToolButtonLeft;
    platform::TToolButton* ToolButtonRight;
    platform::TToolButton* ToolButtonFlip;
    platform::TToolButton* ToolButtonDefault;
    platform::TToolButton* ToolButtonUndo;
    platform::TToolButton* ToolButtonRedo;

    CMangaNaviView view;
    int32_t frameTimes[8] = {};
    int32_t framePosition = 0;
    uint8_t pressedButton = 0;

    void FormCreate(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);

    void DrawView();
    void UpdateControls();
    void RefreshImage();
    void UpdateToolBar();
    void AddFrameTime(int32_t ms);
    void ClearFrameTime();
    void SavePlacement();
    void ResetPosition();
};

extern TFormNavi* FormNavi;

}  // namespace tavu
