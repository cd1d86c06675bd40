// The 3D scene editor's mouse, wheel, keys and timer, its tool modes, status line and cursor.
#include "image/safe_math.h"
#include "panels/scene3d_editor/form_object3d.h"
#include "panels/scene3d_editor/form_object3d_texts.h"
#include "platform/forms_page_control.h"
#include "platform/forms_status_bar.h"
#include "platform/input_cursors.h"
#include "platform/input_virtual_keys.h"
#include "support/key_down.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

constexpr uint16_t kVirtualKeyEscape = 27;
// Height of the tool strip at the top of the right column. A press with a smaller y may choose a
// tool.
constexpr int32_t kToolStripHeight = 20;
// Width of one tool icon; the offset from the scene's right edge divided by it gives the mode, so
// an offset of 50 gives 50 / 24 = 2.
constexpr int32_t kToolIconWidth = 24;

// Drops the decimals for the status line without rounding, so 89.9 reads 89.
std::string Whole(double v) { return std::to_string(TruncToInt32(v)); }

// An empty list gives -1, so comparing the index before and after a mouse press needs no separate
// test for emptiness.
int32_t CurrentIndex(const CObjects3DList& list) { return list.Count() > 0 ? list.objects.GetCurrentIndex() : -1; }

}  // namespace

// Changes the mode and the hint but draws nothing; the callers do the redraw. A mode other than
// move and rotate gets the select hint.
void TFormObject3D::SetToolMode(int32_t mode) {
    if (!FView) return;
    FView->mode = int8_t(mode);
    const TLanguageText& hint = mode == CScene3DView::kModeMove     ? kObject3DHintMove
                                : mode == CScene3DView::kModeRotate ? kObject3DHintRotate
                                                                    : kObject3DHintSelect;
    StatusBar->SetSimpleText(InLanguage(hint));
}

// Capture keeps the mouse messages coming to the form when a drag leaves the window, so that
// FormMouseUp still ends it. The button is kept because FormMouseUp passes this stored value on to
// the list.
void TFormObject3D::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (!FView) return;
    SetCapture(this);
    FMouseButton = uint8_t(button);
    FMouseDown = true;
    const int32_t sceneWidth = SceneAreaWidth();
    if (x < sceneWidth) {
        // A press in the scene can make another object current. The page and the list are
        // refreshed just when the index changed, which spares the refill on an ordinary drag.
        const int32_t before = CurrentIndex(FObjects);
        FView->MouseDown(this, x, y, FMouseButton);
        if (CurrentIndex(FObjects) != before) {
            ShowObjectPage();
            FListView.Draw(this);
        }
        return;
    }
    if (y < kToolStripHeight) {
        // Only the three icons choose a tool; the strip beyond them is empty.
        const int32_t mode = (x - sceneWidth) / kToolIconWidth;
        if (mode <= CScene3DView::kModeRotate) SetToolMode(mode);
    }
    // A press on the tool strip comes through here too, since choosing a tool does not return.
    const int32_t before = CurrentIndex(FObjects);
    FListView.MouseDown(this, x, y, FMouseButton);
    if (CurrentIndex(FObjects) != before) ShowObjectPage();
    CWaitCursorScope wait;
    RedrawAll();
}

void TFormObject3D::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (!FView) return;
    UpdateCursor();
    const int32_t r = FView->MouseMove(this, x, y);
    // Worked out afresh on every move, so the report of a refused drag lasts until the next move
    // that is not refused.
    FDragResult = r == CScene3DView::kTurned ? 1 : r == CScene3DView::kRefused ? 2 : 0;
    UpdateStatusText();
    if (x >= SceneAreaWidth()) {
        FListView.MouseMove(x, y);
        FListView.Draw(this);
    }
    FLastMouseX = x;
    FLastMouseY = y;
}

void TFormObject3D::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    ReleaseCapture();
    if (!FView) return;
    CWaitCursorScope wait;
    FMouseDown = false;
    FView->MouseUp();
    if (x >= SceneAreaWidth()) FListView.MouseUp(this, x, y, FMouseButton);
    // The gesture that just ended may have left the editor's camera different from the current
    // camera object, which decides whether the button is enabled.
    UpdateCameraButton();
    if (FView->mode == CScene3DView::kModeRotate) {
        // In rotate mode the angles stay on the status line after the release, whatever the last
        // move reported.
        FDragResult = 1;
        UpdateStatusText();
    }
}

// The event carries no position, so the place stored by the last FormMouseMove decides whether the
// list was hit. An index of -1 means there is nothing to edit.
void TFormObject3D::FormDblClick(TObject*) {
    if (FLastMouseX < SceneAreaWidth()) return;
    const int32_t index = FListView.DoubleClick(this);
    if (index != -1) EditObjectProperties(index);
}

void TFormObject3D::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool& handled) {
    handled = true;
    if (!FView) return;
    FView->ZoomIn(this);
    UpdateStatusText();
    UpdateCameraButton();
}

void TFormObject3D::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool& handled) {
    handled = true;
    if (!FView) return;
    FView->ZoomOut(this);
    UpdateStatusText();
    UpdateCameraButton();
}

void TFormObject3D::FormKeyDown(TObject*, uint16_t& key, TShiftState) {
    // The window has only OK: Escape leaves it as its close box does, and the caller puts back the
    // scene it had.
    if (key == kVirtualKeyEscape) {
        key = 0;
        if (IsModal()) Close();
        return;
    }
    if (!FView) return;
    // The view gets the key before the tools are looked at, and it gets the digit keys as well.
    FView->KeyDown(this, key);
    // The digit keys of the main keyboard and the numeric pad choose the tools.
    const int32_t keys[3][2] = {{49, 97}, {50, 98}, {51, 99}};
    for (int32_t mode = 0; mode < 3; ++mode) {
        // Asks for the state of the keys instead of comparing the key that arrived, so a digit
        // still held down counts when another key is pressed.
        if (IsKeyDown(keys[mode][0]) || IsKeyDown(keys[mode][1])) {
            FView->mode = int8_t(mode);
            RedrawAll();
            SetToolMode(mode);
        }
    }
}

// Must run after the controls have their own OnKeyDown handlers: a handler assigned later would
// replace the wrapper, and Escape would no longer get through from that control.
void TFormObject3D::LeaveOnEscapeFromEveryControl() {
    // The fields and lists of the side panel keep their keys, all but Escape.
    for (int32_t i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (!control) continue;
        // The old handler is copied into the closure before the assignment overwrites it, so other
        // keys still reach it.
        control->OnKeyDown = [this, own = control->OnKeyDown](TObject* sender, uint16_t& key, TShiftState shift) {
            if (key == kVirtualKeyEscape) FormKeyDown(sender, key, shift);
            else if (own) own(sender, key, shift);
        };
    }
}

// Pressing or releasing Alt changes the cursor without any mouse movement, so the timer checks it
// as well.
void TFormObject3D::TimerTimer(TObject*) {
    if (Visible()) UpdateCursor();
}

// Later cases overrule earlier ones: with Alt held during a refused drag, the refusal replaces the
// camera text. If no case applies, as in move mode with nothing to report, the text stays empty
// and the tool's hint remains on the line.
void TFormObject3D::UpdateStatusText() {
    const CObject3D* p = CurrentObject();
    if (!p || !FView || FLastMouseX >= PageControl->Left()) return;
    std::string text;
    const bool alt = IsKeyDown(VK_MENU);
    if (alt || (FDragResult == 0 && FView->mode == CScene3DView::kModeSelect))
        text = "Distance: " + Whole(FScene.camera.distance) + "[cm] / " + "Rot: " + Whole(RadToDeg(FScene.camera.ry)) +
               "[deg]";
    if (FDragResult == 1)
        text = InLanguage(kObject3DAngleYaw) + Whole(RadToDeg(p->ry)) + " [deg] / " +
               InLanguage(kObject3DAnglePitch) + Whole(RadToDeg(p->rx)) + " [deg] / " +
               InLanguage(kObject3DAngleRoll) + Whole(RadToDeg(p->rz)) + InLanguage(kObject3DAngleReset);
    if (FDragResult == 2) text = InLanguage(p->IsStage() ? kObject3DStageCannotMove : kObject3DCannotMove);
    if (!text.empty()) StatusBar->SetSimpleText(text);
}

// The tests run from weak to strong: the tool's cursor first, then the hand for Alt, then the
// default cursor over the right column, which wins even with Alt held.
void TFormObject3D::UpdateCursor() {
    const CObject3D* p = CurrentObject();
    if (!p || !FView) return;
    const bool alt = IsKeyDown(VK_MENU);
    int cursor = crDefault;
    if (FView->mode == CScene3DView::kModeMove || FView->mode == CScene3DView::kModeRotate) {
        if (p->IsSolid())
            cursor = FView->mode == CScene3DView::kModeMove ? crSizeAll : crDefault;
        else if (!alt)
            cursor = crNo;
    }
    if (alt) cursor = crHandPoint;
    if (FLastMouseX >= SceneAreaWidth()) cursor = crDefault;
    // Runs on every timer tick and mouse move, so the cursor is set just when it differs.
    if (Cursor() != cursor) SetCursor(cursor);
}

}  // namespace tavu
