#include "panels/brushes/brush_panels.h"

#include "document/event_flags.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_stroke_analyze.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_check_box.h"
#include "platform/forms_timer.h"
#include "support/wait_cursor.h"

namespace tavu {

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
    if ((flags & kEventSnapPanel) && FormAlign) FormAlign->UpdateSnapPanel();
    if ((flags & kEventBrushSize) && FormBrushControl) FormBrushControl->SyncSizeSlider();
    if ((flags & kEventColorRedraw) && FormColor) FormColor->Redraw();
    if ((flags & kEventBrushWindow) && FormBrush) {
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
    if (FormBrush) FormBrush->TrackPointerLeave();
    if (FormToolbar) FormToolbar->TrackPointerLeave();
    if (FormPalette) FormPalette->TrackHover();
    if (FormBrushControl) FormBrushControl->TrackPointerLeave();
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
        FormStrokeAnalyze->SavePlacement();
        FormStrokeAnalyze->Hide();
    }
}

void ToggleStrokeAnalyzeWindow() {
    if (!FormStrokeAnalyze) return;
    FormStrokeAnalyze->SetVisible(!FormStrokeAnalyze->Visible());
    FormStrokeAnalyze->FormResize(FormStrokeAnalyze);
}

}  // namespace tavu
