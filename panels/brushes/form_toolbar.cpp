/*
 * Draws the tool icons as a grid above a status bar and turns clicks into changes of the shared
 * current tool. FormCreate collects the icons, places the window and fits it to the grid, and
 * painting composes the picture in canvasImage before copying it to the window. A left click goes
 * through HitTest to SelectTool, which writes the tool record first and then asks the dependent
 * windows to follow it. The current cell is not stored here: CurrentToolIndex looks it up from the
 * tool record on each draw.
 */
#include "panels/brushes/form_toolbar.h"

#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "panels/brushes/tool_table.h"
#include "platform/forms_image.h"
#include "platform/forms_label.h"
#include "platform/forms_status_bar.h"
#include "platform/gdi_canvas.h"
#include "platform/services_screen.h"
#include "shortcuts/shortcut_key_names.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormToolbar* FormToolbar = nullptr;

namespace {
constexpr const char* kToolWindowSection = "ToolWindow";
}

TFormToolbar::TFormToolbar()
    : TToolWindow("TFormToolbar", TBorderStyle::ToolWindow, kToolWindowSection, false) {
    FormToolbar = this;
    SetBorderIcons(0);
    SetCaption(Sjis(u8"ツール"));
    SetFont("Tahoma", 11);
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    // The canvas is released here while the window object still exists, so Layout and DrawTools
    // test canvasImage before using it.
    OnDestroy = [this](TObject*) { canvasImage.reset(); };
    OnPaint = [this](TObject* s) { FormPaint(s); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    ForwardKeys(BrushPanelRoutes());
    ForwardWheel(BrushPanelRoutes());
}

TFormToolbar::~TFormToolbar() {
    // Clears the pointer only while it still names this window, so destroying an older instance
    // cannot drop a newer one.
    if (FormToolbar == this) FormToolbar = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

void TFormToolbar::FormCreate(TObject*) {
    SetImeEnabled(false);
    pointerInside = false;
    canvasImage = std::make_unique<CImageView>();
    // AddIcon appends at iconCount, so the count must start at zero for icon i to match row i of
    // kToolRows.
    iconCount = 0;
    columns = 2;
    hoverIndex = -1;
    for (int32_t i = 0; i < kToolCount; ++i) {
        TImage* picture = FormResource ? FormResource->Picture(kToolRows[i].icon) : nullptr;
        AddIcon(picture ? picture->Canvas()->Handle() : nullptr);
    }
    // Layout runs after a restored placement too, because it sets the client size from the grid
    // and gives the canvas the same size.
    if (!RestorePlacement(BrushPanelHost().config)) PlaceDefault();
    Layout();
}

void TFormToolbar::AddIcon(TDeviceContext* picture) {
    if (iconCount >= 32) return;
    CImageView& icon = icons[iconCount];
    // A missing picture or a failed copy becomes a white cell. Skipping it would shift the later
    // icons away from their tool indices.
    if (!picture || !icon.CopyFromDC(picture, kIconWidth, kIconHeight)) {
        icon.Resize(kIconWidth, kIconHeight);
        icon.Fill(0xFFFFFFFF);
    }
    // Forces full alpha on each pixel, whatever the copy from the device context left in that
    // byte.
    for (int32_t y = 0; y < icon.height; ++y)
        for (int32_t x = 0; x < icon.width; ++x) *icon.GetPixelPtr(x, y) |= 0xFF000000u;
    ++iconCount;
}

void TFormToolbar::Layout() {
    // Full rows first, then one more for a remainder: 30 icons in 2 columns give 15 rows, 330
    // pixels plus the status bar, while 31 would give 16 rows.
    int32_t height = (iconCount / columns) * kIconHeight + StatusBar->Height();
    if (iconCount % columns) height += kIconHeight;
    SetClientSize(columns * kIconWidth, height);
    if (canvasImage) canvasImage->Resize(ClientWidth(), ClientHeight());
}

void TFormToolbar::PlaceDefault() {
    const int32_t rows = (iconCount + columns - 1) / columns;
    SetClientSize(columns * kIconWidth, rows * kIconHeight + StatusBar->Height());
    // The size is set before this, since the left edge depends on Width(): the window ends 2
    // pixels left of the colour window.
    if (TForm* colour = HostToolWindow("TFormColor"))
        SetBounds(colour->Left() - Width() - 2, colour->Top(), Width(), Height());
    ShowPlaced();
}

void TFormToolbar::SavePlacement() {
    StorePlacement(BrushPanelHost().config);
}

void TFormToolbar::FormPaint(TObject*) {
    DrawTools();
    UpdateToolLabel();
}

void TFormToolbar::DrawTools() {
    if (!canvasImage) return;
    CImageView& canvas = *canvasImage;
    canvas.Fill(0xFFFFFFFF);
    const int32_t current = CurrentToolIndex();
    for (int32_t i = 0; i < iconCount; ++i) {
        const int32_t x = (i % columns) * kIconWidth, y = (i / columns) * kIconHeight;
        canvas.CopyFrom(x, y, icons[i]);
        // One pixel larger than the cell, so neighbouring cells share a border line instead of
        // showing a double one.
        canvas.DrawRectOutline(x, y, kIconWidth + 1, kIconHeight + 1, 0xFF000000, 255);
    }
    // The dimming is a second pass, after all the borders are down. With no current tool the index
    // is -1 and every icon is dimmed.
    for (int32_t i = 0; i < iconCount; ++i) {
        if (i == current) continue;
        const int32_t x = (i % columns) * kIconWidth, y = (i / columns) * kIconHeight;
        canvas.BlendRect(x, y, kIconWidth, kIconHeight, 0xFFFFFFFF, 48);
        // The hovered icon gets half the black of the other dimmed ones, 32 against 64, and so
        // stands out.
        canvas.BlendRect(x, y, kIconWidth, kIconHeight, 0xFF000000, i == hoverIndex ? 32 : 64);
    }
    canvas.DrawToWindowAt(this, 0, 0);
}

int32_t TFormToolbar::HitTest(int32_t x, int32_t y) const {
    // Negative values must go before the division, which rounds towards zero: x = -5 would
    // otherwise count as column 0.
    if (x < 0 || y < 0) return -1;
    const int32_t column = x / kIconWidth, row = y / kIconHeight;
    // Without this test x = 50 in the first row would give column 2 and so index 2, the first icon
    // of the second row.
    if (column >= columns) return -1;
    const int32_t index = column + row * columns;
    return index >= 0 && index < iconCount ? index : -1;
}

void TFormToolbar::FormMouseMove(TObject*, TShiftState, int x, int y) {
    hoverIndex = HitTest(x, y);
    DrawTools();
}

// Compares the pointer's position with the answer of the previous call, so the hover mark is
// removed once, on the change from inside to outside.
void TFormToolbar::TrackPointerLeave() {
    const TPoint p = ScreenToClient(GetCursorPos());
    const bool inside = p.x >= 0 && p.y >= 0 && p.x < ClientWidth() && p.y < ClientHeight();
    if (pointerInside && !inside) {
        hoverIndex = -1;
        DrawTools();
    }
    pointerInside = inside;
}

void TFormToolbar::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    // The pending transform is resolved first, whichever button was pressed; a refusal drops the
    // click.
    if (!HostResolvePendingTransform() || button != mbLeft) return;
    const int32_t index = HitTest(x, y);
    if (index != -1) SelectTool(index, false);
}

int32_t TFormToolbar::CurrentToolIndex() const { return FindToolIndex(GetCurrentTool()); }

void TFormToolbar::UpdateToolLabel() {
    auto& host = BrushPanelHost();
    if (!host.showToolLabel) return;
    const TToolState& tool = GetCurrentTool();
    std::string label;
    // The last matching row wins, and the label is empty when none matches.
    for (int32_t i = 0; i < kToolCount; ++i)
        if (ToolRowMatches(i, tool)) label = GetMessageText(kToolRows[i].labelId);
    host.showToolLabel(label);
}

void TFormToolbar::ShowToolPicture(int32_t index) {
    toolPicture.Resize(kIconWidth, kIconHeight);
    if (index >= 0 && index < iconCount) toolPicture.CopyFrom(0, 0, icons[index]);
    toolPicture.DrawRectOutline(0, 0, toolPicture.width, toolPicture.height, 0xFF000000, 64);
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsPicture);
}

void TFormToolbar::SelectTool(int32_t index, bool quiet) {
    // Also catches the -1 that the reapply calls pass on when the current tool matches no row.
    if (index < 0 || index >= iconCount) return;
    // The selection-pen mode: the brush tools paint the selection's mask, which the canvas shows as a
    // tinted quick mask.
    CMangaSystem noSystem;
    // Without a host system the mode writes below land in the local object and vanish on return.
    CMangaSystem& system = BrushPanelHost().system ? *BrushPanelHost().system : noSystem;
    const uint8_t wasPenMode = system.selectPen;
    uint8_t penMode = 0;
    TToolState& tool = GetCurrentTool();
    ApplyToolRow(index, &tool);
    if (index == 22 || index == 23) {
        penMode = 1;
        system.selectPenMode = index == 23 ? 1 : 0;
    }
    system.selectPen = penMode;
    system.quickMask = penMode;
    // Going from 22 to 23 keeps penMode at 1, so nothing is rebuilt or redrawn; only entering or
    // leaving the mode gets here.
    if (penMode != wasPenMode) {
        if (CMangaEngine* document = HostActiveDocument()) {
            if (!penMode) {
                const int32_t cursor = BeginWaitCursor();
                // Painting may have changed the mask during the mode, so the ants are built again
                // from it on leaving.
                if (CMangaSelect* select = document->GetActiveSelect()) select->ants.Build(select->mask);
                RestoreCursor(cursor);
            }
            HostRedrawActiveCanvas();
        }
    }
    // The followers are notified only now, when the tool record and the mode flags already hold
    // their new values.
    ShowToolPicture(index);
    HostToolWindowRequest(TToolWindowRequest::kBrushWindowFollowTool);
    if (BrushPanelHost().snapFollowTool) BrushPanelHost().snapFollowTool();
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsFollowTool);
    HostToolWindowRequest(TToolWindowRequest::kBrushSizeFollowTool);
    DrawTools();
    UpdateToolLabel();
    if (!quiet) {
        savedTool.CopyFrom(tool);
        const std::string text = KeyIndexName(int8_t(index));
        if (text != StatusBar->SimpleText()) StatusBar->SetSimpleText(text);
    }
}

}  // namespace tavu
