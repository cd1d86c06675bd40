// The document window: a child window of the main frame that owns one document, its undo history,
// its input controller and its view. It routes the mouse, wheel and keys of its client area to the
// controller and hands the answered event flags to the main window; it keeps its caption and
// status bar current, sizes the view to the client area, mirrors the view offset in its scroll
// bars, shows the cursor the controller asks for and asks whether to save before it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brush/stroke_analyzer.h"
#include "document/manga_undo.h"
#include "document_window/hook_message.h"
#include "document_window/manga_view_bcb.h"
#include "formats/native/document_save.h"
#include "input/manga_event.h"
#include "image/image_tile.h"
#include "platform/forms_form.h"
#include "platform/forms_scroll_bar.h"

namespace platform {
class TBitBtn;
class TMenuItem;
class TPopupMenu;
class TCheckBox;
class TLabel;
class TPanel;
class TScrollBar;
class TSpeedButton;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CMangaEngine;
class CImage32;
struct TFilterTarget;

class TMDIChild : public platform::TForm, public CSaveWindow {
public:
    platform::TStatusBar* StatusBar;
    platform::TScrollBar* ScrollBarX;
    platform::TScrollBar* ScrollBarY;
    platform::TPanel* PanelTransform;
    platform::TLabel* LabelTransform;
    platform::TSpeedButton* SpeedButtonLeft;
    platform::TSpeedButton* SpeedButtonRight;
    platform::TBitBtn* BitBtnOk;
    platform::TBitBtn* BitBtnCancel;
    platform::TCheckBox* CheckBoxFilter;
    // The canvas popups (opened by a right click released in place, or a short middle click) and the
    // small undo popup.
    platform::TPopupMenu* PopupMenu;
    platform::TPopupMenu* PopupMenuBrush;
    platform::TPopupMenu* PopupMenuShape;
    platform::TPopupMenu* PopupMenuDiv;

    // The document shown; owned.
    CMangaEngine* document = nullptr;
    CMangaUndo undo;
    // The recent strokes that the stroke analysis window shows.
    CStrokeAnalyzer analyzer;
    CMangaEvent event;
    CMangaViewBCB view;
    CHookMessage hook;
    // Set by the main window once the window's first set-up (fit and centring) is done.
    bool viewReady = false;
    // Counts the document windows made in this run: a window whose number is at least NextSerial()
    // as it stood when a command began was made by that command.
    const uint64_t serial;
    static uint64_t NextSerial();
    uint32_t activityTime = 0;
    uint8_t buttonState = 0;
    uint32_t middlePressTime = 0;
    // Time of the last Alt press outside a temporary key mode and of every key release.
    uint32_t lastKeyTime = 0;
    int32_t pressX = 0;
    int32_t pressY = 0;
    bool pointerInView = false;

    TMDIChild();
    ~TMDIChild() override;

    void FormCreate(platform::TObject* sender);
    void FormClose(platform::TObject* sender, platform::TCloseAction& action);
    void FormCloseQuery(platform::TObject* sender, bool& canClose);
    void FormDestroy(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    // A window waiting for its document (DocumentWindowHost().drawnOnceReady) shows its colour,
    // without a picture of its own, until the document is in and fitted.
    bool DrawsWhenPainted() const override;
    bool WaitsForDocument() const;
    void FormResize(platform::TObject* sender);
    // The view takes the size the window leaves it, as FormResize gives it, without drawing: for a
    // window laid out in steps, drawn once at the end.
    void ResizeView();
    // What a new document window with a frame of the given size takes as it first shows its page:
    // the view's pictures at the size the window leaves its view (as the last window laid out
    // left it beside its bars and frame), the surface the platform keeps of the window's drawing,
    // and its controls.
    static int64_t FirstShowBytes(int32_t frameWidth, int32_t frameHeight);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void FormDblClick(platform::TObject* sender);
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormMouseWheelDown(platform::TObject* sender, platform::TShiftState shift, platform::TPoint mousePos,
                            bool& handled);
    void FormMouseWheelUp(platform::TObject* sender, platform::TShiftState shift, platform::TPoint mousePos,
                          bool& handled);
    void ScrollBarXScroll(platform::TObject* sender, platform::TScrollCode code, int& scrollPos);
    void ScrollBarYScroll(platform::TObject* sender, platform::TScrollCode code, int& scrollPos);

    // Replaces the document (the old one is deleted) and shows the new one.
    void SetDocument(CMangaEngine* doc);
    // Composes and presents the whole view, then caption and status; nothing while busy.
    void RedrawCanvas();
    void UpdateCaptionAndStatus();
    // The guidance and status texts made again, in the interface language now in force.
    void RemakeStatusTexts();
    void ZoomIn(bool atCentre);
    void ZoomOut(bool atCentre);
    void SetZoom(double zoom);
    // The whole canvas (rotated, when the view is) fitted into the view, less the rulers.
    void FitToWindow();
    void SetCanvasCursor(uint8_t code);
    // Notices the pointer entering or leaving the view's inner area.
    void TrackPointer();
    bool CanUndo();
    bool CanRedo();
    // The preview rectangle, mask and layer offset of a filter that previews on the canvas.
    void GetFilterPreviewArea(TFilterTarget& target);

    // Saving: under the name, or through the dialog (in the document's folder, or in a given one).
    bool SaveToFile(const std::string& path);
    bool SaveAs();
    bool SaveAsInFolder(const std::string& folder);
    // What the document writers ask of the window.
    CMangaEngine* GetDocument() override { return document; }
    CMangaUndo* GetUndoHistory() override { return &undo; }
    platform::TForm* GetForm() override { return this; }
    TNativeSaveSettings GetNativeSaveSettings() override;
    TLockSettings GetLockSettings() override;
    void ProgressBegin() override;
    void ProgressEnd() override;
    void DocumentSaved(const std::string& path) override;

    // The transform panel.
    void ApplyTransform();
    void CancelTransform();
    void EndTransform();
    void StepTransformAngle(bool clockwise);

    // Export rendering: the export settings dialog, the whole document flattened, the active layer
    // copied into a canvas-sized grid (mdi_child_export.cpp).
    bool AskExportOptions(int32_t& width, int32_t& height, bool alphaAvailable, bool& keepAlpha,
                          int32_t& quality);
    bool RenderToImage32(CImage32& image, bool alphaAvailable, bool& keepAlpha, int32_t& quality) override;
    bool RenderToTiles32(CImageTile32& grid, bool alphaAvailable, bool& keepAlpha, int32_t& quality) override;
    void CopyActiveLayer32(CImageTile32& grid) override;
    void CopyActiveLayer8(CImageTile8& grid) override;
    void CopyActiveLayer1(CImageTile1& grid) override;
    int32_t GetJpegQuality() override;
    void SetJpegQuality(int32_t quality) override;

    // The popups: which one a release opens, and their items.
    void PopupOnRelease(int32_t x, int32_t y);
    void PopUndoItemClick(platform::TObject* sender);
    void PopRedoItemClick(platform::TObject* sender);
    void ItemSnapNoneClick(platform::TObject* sender);
    void ItemSnapParaClick(platform::TObject* sender);
    void ItemSnapXYClick(platform::TObject* sender);
    void ItemSnap3DClick(platform::TObject* sender);
    void ItemSnapRadClick(platform::TObject* sender);
    void ItemSnapCircleClick(platform::TObject* sender);
    void ItemSnapCurveClick(platform::TObject* sender);
    void ItemSnapCenterClick(platform::TObject* sender);
    void ItemCurveSnapCenterClick(platform::TObject* sender);
    void ItemCurveSnapCenterEndClick(platform::TObject* sender);
    void ItemSnapWayClick(platform::TObject* sender);
    void ItemCurveSnapFixedClick(platform::TObject* sender);
    void ItemShapeNoneClick(platform::TObject* sender);
    void ItemShapeGridClick(platform::TObject* sender);
    void ItemShapeRulerClick(platform::TObject* sender);
    void ItemShapeRuler2Click(platform::TObject* sender);
    // The transform panel's buttons.
    void BitBtnOkClick(platform::TObject* sender);
    void BitBtnCancelClick(platform::TObject* sender);
    void SpeedButtonLeftClick(platform::TObject* sender);
    void SpeedButtonRightClick(platform::TObject* sender);
    platform::TMenuItem* PopupItem(const std::string& name) const;
    // The press point in canvas pixels.
    void PressPointOnCanvas(double* x, double* y);
    // Snap keys: no snapping and no snap centre; or parallel snapping about a marked centre.
    void ClearSnapMode();
    void SetSnapCenter(int32_t x, int32_t y);
    // Parallel snapping whose direction the next pointer moves set, turning about (x, y) in canvas
    // pixels, until a click.
    void BeginSnapWay(int32_t x, int32_t y);

    // The screen cursor number that a controller cursor code stands for.
    static int CursorForCode(uint8_t code);

private:
    void SetSnapMode(int8_t mode);
    void SetShapeMode(int8_t mode);
    bool IsBusy() const;
    bool InPreview() const { return view.previewActive; }
    void ApplyFlags(uint32_t flags);
    int32_t lastMouseX_ = 0;
    int32_t lastMouseY_ = 0;
};

// Tile copy of a layer into a canvas-sized grid at a whole-tile offset.
void CopyLayerTiles32(CImageTile32& target, int32_t ox, int32_t oy, const CImageTile32& source);
void CopyLayerTiles8(CImageTile8& target, int32_t ox, int32_t oy, const CImageTile8& source);
void CopyLayerTiles1(CImageTile1& target, int32_t ox, int32_t oy, const CImageTile1& source);

}  // namespace tavu
