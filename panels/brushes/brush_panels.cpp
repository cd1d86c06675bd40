/*
 * Passes requests from the main window, and from one tool window to another, to the form that
 * answers them. The forms are reached through global pointers that are tested before use, so a
 * window that does not exist is passed over. ConnectBrushToolWindows stores PassToolWindowRequest
 * and four small lambdas in the shared host record, through which the windows then reach each
 * other. The other public functions each spread one event of the program's run, such as start-up,
 * a timer tick or closing, over the windows it concerns.
 */
#include "panels/brushes/brush_panels.h"

#include "document/event_flags.h"
#include "document/manga_control.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_stroke_analyze.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/panel_host.h"
#include "platform/forms_check_box.h"
#include "platform/forms_label.h"
#include "platform/forms_timer.h"
#include "platform/paint_scope.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// True means the target window existed and was asked to do the work. False means that the window,
// or for the palette the paint state, was absent and nothing was done.
bool PassToolWindowRequest(TToolWindowRequest request) {
    using R = TToolWindowRequest;
    switch (request) {
        case R::kBrushSizeFollowBrush:
        case R::kBrushSizeFollowTool:
            if (!FormBrushControl) return false;
            FormBrushControl->FollowCurrentBrush();
            FormBrushControl->Redraw();
            if (request == R::kBrushSizeFollowBrush)
                FormBrushControl->ShowValueStatus(0);
            else
                FormBrushControl->RefreshStatus();
            return true;
        case R::kBrushWindowFollowTool:
            if (!FormBrush) return false;
            FormBrush->FollowCurrentTool();
            return true;
        case R::kBrushWindowLayout:
            if (!FormBrush) return false;
            FormBrush->FormResize(FormBrush);
            return true;
        case R::kShowBrushWindow:
            if (!FormBrush) return false;
            // An open window is left as it is and still answers true, because the request is
            // already met.
            if (!FormBrush->Visible()) {
                FormBrush->visibleFlag = true;
                FormBrush->Show();
            }
            return true;
        case R::kToolOptionsStates:
        case R::kToolOptionsFollowTool:
        case R::kToolOptionsPreviews:
        case R::kToolOptionsPicture:
            if (!FormControl) return false;
            // The four requests differ in their steps: kToolOptionsPicture only draws the picture,
            // kToolOptionsStates only sets the control states, kToolOptionsPreviews only refreshes
            // the previews, and kToolOptionsFollowTool does states, panel and previews in that
            // order. A request added to this group gets states and previews unless these tests
            // exclude it.
            if (request == R::kToolOptionsPicture) {
                FormControl->DrawToolPicture();
                return true;
            }
            if (request != R::kToolOptionsPreviews) FormControl->UpdateControlStates();
            if (request == R::kToolOptionsFollowTool) FormControl->ShowToolPanel();
            if (request != R::kToolOptionsStates) FormControl->RefreshPreviews();
            return true;
        case R::kColorFollowForeColor:
        case R::kColorRedraw:
            if (!FormColor) return false;
            if (request == R::kColorRedraw)
                FormColor->Redraw();
            else
                FormColor->SyncWithForeColor();
            return true;
        case R::kPaletteFollowForeColor: {
            CMangaControl* paint = HostPaintState();
            if (!FormPalette || !paint) return false;
            FormPalette->view.ClearMarks();
            FormPalette->view.SelectColor(paint->GetForeColor());
            FormPalette->Redraw();
            FormPalette->UpdateStatus();
            return true;
        }
    }
    return false;
}

}  // namespace

void ConnectBrushToolWindows() {
    TBrushPanelHost& host = BrushPanelHost();
    host.toolWindowRequest = &PassToolWindowRequest;
    host.toolWindow = [](const char* className) -> platform::TForm* {
        // The array is rebuilt on each call because the globals change as forms come and go; a
        // static one would keep the pointers of the first call.
        platform::TForm* const windows[] = {FormAlign,   FormBrush,   FormBrushControl,  FormColor,
                                            FormControl, FormPalette, FormStrokeAnalyze, FormToolbar};
        for (platform::TForm* window : windows)
            if (window && window->ClassName() == className) return window;
        return nullptr;
    };
    host.showToolLabel = [](const std::string& label) {
        if (FormControl) FormControl->LabelTool->SetCaption(label);
    };
    host.toolPicture = []() -> const CImageView* {
        // The pointer leads into the toolbar form itself, so it must not be used after that form
        // is destroyed.
        return FormToolbar ? &FormToolbar->toolPicture : nullptr;
    };
    host.setStampPattern = [](CMangaControl* paint) {
        // The paste source is loaded first, even when no texture pattern is chosen and the
        // function then returns.
        if (FormBrush) FormBrush->LoadPasteSource();
        if (!FormTextureProperty || FormTextureProperty->patternPath.empty()) return;
        // The paint state receives a pointer into the texture window, not a copy, so the pattern
        // must outlive its use there. Only the pointer for the current depth is set; the other two
        // keep what they held.
        switch (FormTextureProperty->depth) {
            case 32:
                paint->stampTexture32 = &FormTextureProperty->pattern32;
                break;
            case 8:
                paint->stampTexture8 = &FormTextureProperty->pattern8;
                break;
            case 1:
                paint->stampTexture1 = &FormTextureProperty->pattern1;
                break;
            default:
                break;
        }
    };
}

void FinishBrushPanels(bool tabletPresent) {
    if (FormBrush) {
        FormBrush->ApplyCurrentBrush();
        FormBrush->UpdateLabels();
    }
    if (FormControl) {
        FormControl->TimerUpdate->SetEnabled(true);
        if (!tabletPresent) {
            FormControl->CheckBoxBrushPress->SetEnabled(false);
            FormControl->CheckBoxErasePressureSize->SetEnabled(false);
            FormControl->CheckBoxErasePressureTrans->SetEnabled(false);
        }
    }
    if (FormToolbar) FormToolbar->SelectTool(0, false);
    if (FormBrush) FormBrush->UpdateSetCombos();
    if (FormPalette) FormPalette->UpdateSetCombo();
}

void ApplyBrushPanelFlags(uint32_t flags) {
    // The flags are independent bits, so one call may serve several windows, in the order written
    // here whatever the bit values are.
    if ((flags & kEventSnapPanel) && FormAlign) FormAlign->UpdateSnapPanel();
    if ((flags & kEventBrushSize) && FormBrushControl) FormBrushControl->SyncSizeSlider();
    if ((flags & kEventColorRedraw) && FormColor) FormColor->Redraw();
    if ((flags & kEventBrushWindow) && FormBrush) {
        // RestoreCursor needs the value BeginWaitCursor returned; a return added between the two
        // would leave the wait cursor on.
        const int32_t cursor = BeginWaitCursor();
        FormBrush->FormResize(FormBrush);
        FormBrush->RedrawView();
        RestoreCursor(cursor);
    }
    if ((flags & kEventForeColor) && FormColor) FormColor->SyncWithForeColor();
    if (flags & kEventToolPalette) {
        if (FormToolbar) FormToolbar->DrawTools();
        if (FormControl) FormControl->RefreshPreviews();
    }
    if (flags & kEventCurrentTool) {
        if (FormToolbar) FormToolbar->ReapplyCurrentTool();
        if (FormBrush) FormBrush->FollowCurrentTool();
    }
    if ((flags & kEventToolOptions) && FormControl) FormControl->RefreshPreviews();
    if ((flags & kEventStrokeAnalyzer) && FormStrokeAnalyze && FormStrokeAnalyze->Visible())
        FormStrokeAnalyze->FormResize(FormStrokeAnalyze);
}

void TrackBrushPanelPointers() {
    // One ShowOnly covers all four windows, so when memory runs out in one of them the windows
    // after it are skipped until the next tick.
    platform::ShowOnly([] {
        if (FormBrush) FormBrush->TrackPointerLeave();
        if (FormToolbar) FormToolbar->TrackPointerLeave();
        if (FormPalette) FormPalette->TrackHover();
        if (FormBrushControl) FormBrushControl->TrackPointerLeave();
    });
}

void BrushPanelsFollowActiveDocument() {
    if (FormToolbar) FormToolbar->DrawTools();
    if (FormControl) {
        FormControl->RefreshPreviews();
        FormControl->ParseLineWidth();
    }
    if (FormBrushControl) {
        FormBrushControl->Redraw();
        FormBrushControl->ShowValueStatus(0);
    }
    if (FormBrush) FormBrush->RedrawView();
    if (FormAlign) FormAlign->UpdateSnapPanel();
}

void ResetBrushPanelPositions() {
    if (FormColor) FormColor->PlaceDefault();
    if (FormPalette) FormPalette->PlaceDefault();
    if (FormToolbar) FormToolbar->PlaceDefault();
    if (FormControl) FormControl->PlaceDefault();
    if (FormBrush) FormBrush->ResetPosition();
    if (FormBrushControl) FormBrushControl->ResetPosition();
    if (FormStrokeAnalyze) FormStrokeAnalyze->PlaceDefault();
}

void SaveBrushPanels() {
    if (FormBrush) {
        FormBrush->SavePlacement();
        FormBrush->SaveBrushSets();
    }
    if (FormToolbar) FormToolbar->SavePlacement();
    if (FormControl) FormControl->SavePlacement();
    if (FormColor) FormColor->SavePlacement();
    if (FormPalette) FormPalette->SaveState();
    if (FormBrushControl) FormBrushControl->SavePlacement();
    if (FormAlign) FormAlign->SaveSettings();
    if (FormStrokeAnalyze) {
        // The placement is saved before Hide, while the window is still shown or hidden as the
        // user left it.
        FormStrokeAnalyze->SavePlacement();
        FormStrokeAnalyze->Hide();
    }
}

void ToggleStrokeAnalyzeWindow() {
    if (!FormStrokeAnalyze) return;
    FormStrokeAnalyze->SetVisible(!FormStrokeAnalyze->Visible());
    // ApplyBrushPanelFlags skips this window while it is hidden, so the same resize call is made
    // here to bring it up to date when it appears.
    FormStrokeAnalyze->FormResize(FormStrokeAnalyze);
}

}  // namespace tavu
