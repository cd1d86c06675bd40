// The input controller of one document window: it turns mouse, tablet and key events into tool
// actions on the document the window's view shows. It records the keys the window sees in its key
// sequence and asks every held-key question of one CMangaKeyState over that sequence.
//
// The gesture is spread over the entry points: a press (manga_event_press.cpp) records where and
// with which button it began and starts the drags, moves (manga_event_move.cpp) continue them, the
// release (manga_event_release.cpp) carries them out and clears them. Keys (manga_event_keys.cpp)
// choose the temporary key mode. Brush strokes are painted live (live_stroke.cpp), snapped
// (stroke_snap.cpp) and committed as one undo step (stroke_commit.cpp). Every entry point that can
// change what the tool windows show answers a word of event flags for the main window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/stroke.h"
#include "image/image_tile.h"
#include "image/progress.h"
#include "image/vector2.h"
#include "platform/forms_types.h"
#include "shortcuts/manga_key_state.h"
#include "support/key_sequence.h"
#include "vector/stroke_point.h"

namespace tavu {

class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaSystem;
class CMangaUndo;
class CMangaView;
class CStrokeAnalyzer;
class CTablet;
class CBrushInfo;
class CMangaBrush;
struct TBrushDrawInfo;
struct TToolState;

// The hover and drag state of the points of vector objects.
struct CAnchorInfo {
    int32_t hoverKind = 0;  // 0 outline points, 1 the handle of the gradient fill
    int32_t hoverLayer = -1;
    int32_t hoverObject = -1;
    int32_t hoverVertex = -1;
    int32_t hoverExtra = -1;
    std::vector<CVector2<double>> points;
    bool vertexHover = false;
    bool segmentHover = false;
    bool objectHover = false;
    bool vertexDrag = false;
    bool transformDrag = false;
    bool objectGrab = false;
    bool widthDrag = false;
    bool undoPushed = false;
    int32_t segmentIndex = -1;
    CVector2<double> insertPoint;
    double rectStart[4] = {0, 0, 0, 0};
    int32_t pivotX = 0;
    int32_t pivotY = 0;

    void Reset();
    void SetHover(int32_t kind, int32_t layer, int32_t object, int32_t vertex) {
        hoverKind = kind;
        hoverLayer = layer;
        hoverObject = object;
        hoverVertex = vertex;
    }
    bool IsDragging() const { return vertexDrag || transformDrag || objectGrab || widthDrag; }
};
class CImage1;
class CImage32;
class CImage8;
struct TTextureFillParam;
struct CStrokePoint;

class CMangaEvent {
public:
    using Point = CVector2<double>;
    using Points = std::vector<Point>;

    // --- Links, never owned (Attach).
    // The window's view, first so that a controller always leads to its view and document.
    CMangaView* view = nullptr;
    // The current tool; null means the program's one record (GetCurrentTool).
    TToolState* tool = nullptr;
    CMangaUndo* undo = nullptr;
    // The shared paint state: current stroke and brush, colours, tool options.
    CMangaControl* control = nullptr;
    CStrokeAnalyzer* strokeAnalyzer = nullptr;
    // The main window's pen-tablet reader; may be null.
    CTablet* tablet = nullptr;

    // The renderer of the live stroke.
    std::unique_ptr<CMangaBrush> brush;

    // --- Texts the window shows.
    std::string statusText;
    // While keys stop a stroke: the bracketed key names and "key is pressed".
    std::string keyWarningText;
    std::string hintText;

    // --- Held keys.
    CKeySequence keys;
    CMangaKeyState* keyState;
    // 0 none; 1 hand scroll, 2 hand rotate, 3 brush-size drag, 6 zoom in, 7 zoom out, 8 colour
    // pick, 9 stamp source, 10 straight line, 11 layer pick.
    uint8_t keyMode = 0;

    // --- Gesture state.
    bool sizeDragActive = false;
    bool sizeDragChanged = false;
    int32_t sizeDragLastX = 0;
    bool selectionDrag = false;
    bool pressSeen = false;
    bool buttonDown = false;
    uint8_t button = 0;  // 0 left, 1 right, 2 middle
    int32_t pressTime = 0;
    bool strokeStarted = false;
    bool strokeDirty = false;
    bool workGridsInUse = false;
    bool handScrollEntered = false;
    bool handRotateEntered = false;
    bool scrollBufferReady = false;
    bool keyDuringStroke = false;
    bool scriptCrosshairShown = false;
    int32_t zoomDragY = 0;
    bool zoomDragged = false;
    Point objectsCentre;
    bool layerMoveActive = false;
    bool layerRotateActive = false;
    bool pixelMoveActive = false;
    Point pointerWindow;
    Point pointerCanvas;
    Point pressWindow;
    Point pressCanvas;
    Point snapDirection;
    Point snappedPointerWindow;
    Point snappedPointerCanvas;
    Point snappedPressWindow;
    Point snappedPressCanvas;
    int32_t doubleClickTime = 0;
    bool doubleClickGuard = false;
    // The last and the previous smoothed stroke point, window pixels.
    Point tabletSamples[2];
    // Canvas end of the last stroke: the start of the next straight line.
    Point lastStrokeEnd;
    // The newest sample offered to the live stroke, as it was before the stroke's averaging and
    // thinning (layer coordinates, snapped): where the stroke has to end when it is committed.
    TStrokePoint strokeEnd;
    CAnchorInfo anchor;
    int32_t transformHandle = -1;
    bool transformDragScale = false;
    bool transformDragMove = false;
    bool transformDragRotate = false;
    int32_t transformHover = 0;
    // The outline of a stroke drawn on a vector layer, layer coordinates.
    std::vector<CStrokePoint> strokePoints;
    Points clickPoints;
    Points releasePoints;
    double minPointSpacing = 3.5;
    // The snap guide of the live stroke has been decided.
    bool strokeFlag2 = false;
    bool stampSourceSet = false;
    int32_t stampSourceX = 0;
    int32_t stampSourceY = 0;
    int32_t stampTargetX = 0;
    int32_t stampTargetY = 0;
    bool stampTargetPending = false;
    // With a trailing separator.
    std::string settingsFolder;
    bool pointListClosed = false;
    // The pointer lies at least 2 pixels inside the window's client area (kept by every move).
    bool pointerOverCanvas = false;
    // The current brush takes a reference point (script brushes); the view draws its crosshair.
    bool scriptPointer = false;

    CMangaEvent();
    ~CMangaEvent();
    CMangaEvent(const CMangaEvent&) = delete;
    CMangaEvent& operator=(const CMangaEvent&) = delete;

    void Attach(CMangaView* viewLink, TToolState* toolLink, CMangaUndo* undoLink, CMangaControl* controlLink,
                CTablet* tabletLink, CStrokeAnalyzer* analyzerLink);
    void SetSettingsFolder(const std::string& path) { settingsFolder = path; }

    // --- Event entry points; results are event flags.
    uint32_t MouseDown(platform::HWND window, uint8_t button, int32_t x, int32_t y);
    uint32_t MouseMove(platform::HWND window, uint8_t button, int32_t x, int32_t y);
    uint32_t MouseUp(platform::HWND window, uint8_t button, int32_t x, int32_t y);
    uint32_t DoubleClick(platform::HWND window);
    // A key went down in the window; a repeated key-down of a held key does nothing.
    uint32_t KeyDown(platform::HWND window, uint16_t key);
    // A key went up; a release of a key that was never recorded does nothing.
    uint32_t KeyUp(platform::HWND window, uint16_t key);
    // Every message the main window's hook sees while this window is active, with the pen position
    // in this window's client pixels.
    uint32_t OnTabletMessage(platform::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam, double x,
                             double y, bool* handled);
    // The cursor code for the window (cursor_choice.cpp): 0 the arrow, 21 no entry, 36 busy.
    int32_t ChooseCursor() const;
    uint32_t OnTimer(platform::HWND) { return 0; }

    // Back to the idle state; with clearKeys the key sequence is emptied too (another document
    // window became the active one, the application was restored, the range-selection window
    // opened).
    void Reset(bool clearKeys);
    void ResetGesture(bool clearKeys);
    // The keys recorded so far no longer count (after a main-menu command, or when none of the
    // watched keys is physically down any more).
    void ResyncKeys(platform::HWND window = nullptr);
    void UpdateKeyMode(platform::HWND window);

    // --- View entries for the navigator and the window.
    uint32_t RotateViewStep(platform::HWND window, bool direction, int32_t step);
    void CenterViewOn(platform::HWND window, int32_t x, int32_t y, bool flag);
    void ZoomViewAndCenter(platform::HWND window, int32_t x, int32_t y, int32_t steps);
    void NavigatorFinishScroll(platform::HWND window) { FinishScroll(window); }
    uint32_t ZoomInAtPointer(platform::HWND window);
    uint32_t ZoomOutAtPointer(platform::HWND window);
    uint32_t ZoomInAtCentre(platform::HWND window);
    uint32_t ZoomOutAtCentre(platform::HWND window);
    uint32_t SetZoomAtCentre(platform::HWND window, double zoom);
    void FinishScroll(platform::HWND window);

    // --- Shared predicates.
    double SelectionDragDX() const;
    double SelectionDragDY() const;
    bool IsIdle() const;
    // A click would zoom in or out: the zoom keys are held (key modes 6 and 7) or a zoom tool is on.
    bool IsZoomInMode() const;
    bool IsZoomOutMode() const;
    bool IsHandScrolling() const;
    bool IsHandRotating() const;
    bool IsNoKeyHeld() const { return keys.NoKeyHeld(); }
    bool IsOnlyCtrlHeld() const { return keyState->IsCtrlHeld(); }
    bool IsChordOk() const { return keyState->IsShiftCtrlChordOrNone(); }
    // 2 with Ctrl alone, 1 with Shift alone, else 0: subtract, add, replace.
    uint8_t GetSelectModifier() const;
    bool IsPointerInCanvas() const;
    uint8_t SelectionValueAtPointer() const;
    bool IsPointerInSelection() const;
    bool CanBrushPaintHere() const;
    bool CanUseShapeTool() const;
    bool IsTabletPenActive() const;
    bool NeedsBufferedStroke() const;
    void MarkDoubleClick() { doubleClickGuard = true; }
    bool IsOverTextObject(int32_t x, int32_t y) const;
    // The text tool may put a new text object at the canvas point: no key held, an unlocked vector
    // layer, and no visible text object there already.
    bool CanPlaceTextAt(int32_t x, int32_t y) const;
    bool PickTextObjectAtPress(int32_t* index) const;
    // The 33-point ellipse guide from the press to the pointer; false (empty guide) for a drag too
    // small when required.
    bool BuildEllipseGuide(bool require);
    int32_t NearestCurveControlPoint() const;
    int32_t NearestCurveSample(double* distance) const;

    const CKeySequence& KeySequence() const { return keys; }
    const CMangaKeyState& KeyState() const { return *keyState; }

    // --- The live stroke (live_stroke.cpp).
    void StrokeStep(platform::HWND window, uint8_t button, double x, double y, bool allowWithPen);
    uint32_t TabletStrokeStep(platform::HWND window, double x, double y);
    void DrawLiveStroke(platform::HWND window, TStrokePoint sample, bool force);
    // The stroke's sampling settings for the next sample.
    void PrepareStrokeSampling();
    // The renderer kind for the stroke, chosen at its first sample; true when one was set.
    bool ChooseBrushKind(const TStrokePoint& sample);
    bool AddVectorStrokePoint(double x, double y, double pressure, bool force);
    // Ends the stroke: one undo step, or a stroke object on a vector layer (stroke_commit.cpp).
    uint32_t CommitStroke(platform::HWND window, TStrokePoint release);
    // Takes a stroke whose commit was refused back out of the layer (or the selection) from the
    // shadow copy and forgets it, so no paint is left without an undo step.
    void DiscardStroke(platform::HWND window);

    // --- Stroke snapping (stroke_snap.cpp); points in canvas pixels.
    void SnapPointParallel(double x, double y, double* outX, double* outY) const;
    void SnapPointXY(double x, double y, double* outX, double* outY) const;
    void SnapPoint3D(double x, double y, double* outX, double* outY) const;
    // The rule of the current snap mode for one sample (canvas pixels).
    void SnapSample(double* x, double* y) const;
    // Decides the guide of the parallel, XY and 3D modes from the stroke's direction, moves the
    // kept samples onto it and repaints the stroke from the shadow copy.
    void RedrawSnappedStroke(platform::HWND window);
    // Every kept sample through the parallel, XY or perspective rule.
    void SnapStrokePointsParallel();
    void SnapStrokePointsXY();
    void SnapStrokePoints3D();

    // --- Guidance and status texts (status_texts.cpp): the position and the tool's guidance, and
    // the measurements that replace the position while a tool, key mode or drag asks for them.
    void BuildToolHint();
    void BuildLayerPickText();
    void BuildMoveOffsetText();
    void BuildDragSizeText();
    void BuildMeasureText();
    void BuildColorInfoText();

    // --- Rubber bands over the last presented picture (drag_feedback.cpp); never into the
    // document.
    void DrawRectFeedback(platform::HWND window);
    // The band of the rectangle and ellipse tools in window pixels without the view origin: the
    // start corner and the extent, after the fixed-aspect and from-the-centre options; the corners
    // are the truncated snapped positions, or the plain ones (the object tool).
    void ShapeFeedbackBox(bool snappedCorners, Point* p0, Point* d) const;
    void DrawEllipseFeedback(platform::HWND window);
    void DrawLineFeedback(platform::HWND window);
    void DrawPolylineFeedback(platform::HWND window);
    void DrawStrokeLineFeedback(platform::HWND window);
    void DrawScriptCrosshair(platform::HWND window);

    // --- Picking (object_picking.cpp), measured in window pixels: a point within 7 of the
    // pointer is hit, the nearest wins, ties keep the first found.
    bool IsNearInWindow(double x, double y, double cx, double cy, double* distance) const;
    // Fills the anchor's hover fields from the selected objects of the active layer; true when a
    // handle or point was hit.
    bool UpdateAnchorHover(platform::HWND window, int32_t x, int32_t y);
    // The layer-transform frame under the pointer: 0 a handle (transformHandle), 1 inside, 2 outside.
    int32_t UpdateTransformHover(platform::HWND window, int32_t x, int32_t y);
    bool IsTransformHandleDrag() const { return transformDragMove || transformDragRotate || transformDragScale; }
    // The topmost object whose drawn outline holds the window point; -1 for both when none.
    bool PickObjectAtWindowPoint(int32_t x, int32_t y, int32_t* layerIndex, int32_t* objectIndex) const;

    // --- Presses on guides and objects (guide_object_press.cpp). The guide press answers true when
    // it took the press whole (its flags in *flags).
    bool PressSnapGuide(platform::HWND window, uint8_t button, int32_t x, int32_t y, uint32_t* flags);
    uint32_t PressVectorObject(platform::HWND window, bool canDraw, int32_t x, int32_t y);

    // --- Moves that edit guides (guide_editing.cpp); true when the move ends there.
    bool MoveGuidePlacing(platform::HWND window);
    // While the 3D perspective guide is defined: the 3D object under the pointer becomes the current
    // one of its scene; true when that changed.
    bool PickPerspectiveObject(platform::HWND window);
    bool MoveCurveDrag(platform::HWND window, double deltaX, double deltaY, int32_t previousX, int32_t previousY);
    // --- Drags that change objects, layers or the transform frame (object_drags.cpp).
    void MoveTransformFrame(platform::HWND window, int32_t x, int32_t y, int32_t previousX, int32_t previousY);
    void MoveObjectEdits(platform::HWND window, double deltaX);
    void MoveLayerDrags(platform::HWND window, double deltaX, double deltaY);
    void MoveObjectGrab(platform::HWND window, double deltaX, double deltaY);
    // The window delta as a canvas delta: divided by the zoom, mirrored, turned by the view angle.
    Point CanvasDelta(double deltaX, double deltaY) const;

    // Closes the collected point list into its fill or selection.
    uint32_t FinishPointList(platform::HWND window);

    // --- Editing commands (their bodies are in commands/). Each works on the document of the
    // controller's view, its active layer and its active selection; the window handle is only
    // passed on.

    // Shapes: filled with the colour through a coverage mask into a raster layer, or added as an
    // object to a vector layer (commands/shape_fill_commands.cpp). x, y, w, h: the rectangle in
    // canvas pixels; e, f: its size along the view's axes. The point-list forms empty the list
    // unless the document is busy.
    void CmdFillRect(platform::HWND window, double x, double y, double w, double h, double e, double f,
                     uint32_t colour, uint8_t alpha);
    void CmdFillEllipse(platform::HWND window, double x, double y, double w, double h, double e, double f,
                        uint32_t colour, uint8_t alpha);
    void CmdFillRectFrame(platform::HWND window, double x, double y, double w, double h, double e, double f,
                          uint32_t colour, uint8_t alpha);
    void CmdFillPolygon(platform::HWND window, Points& points, uint32_t colour, uint8_t alpha);
    void CmdFillLine(platform::HWND window, Points& points, uint32_t colour, uint8_t alpha);
    void CmdFillFrame(platform::HWND window, Points& points, uint32_t colour, uint8_t alpha);
    // The bucket at a canvas pixel (commands/bucket_fill.cpp).
    void CmdFillBucket(int32_t x, int32_t y, uint32_t colour, int32_t extend, TProgressCallback progress);

    // The Select menu (commands/selection_commands.cpp).
    void CmdSelectClear(platform::HWND window);
    void CmdSelectAll(platform::HWND window);
    void CmdSelectInverse(platform::HWND window);
    void CmdSelectExtend(platform::HWND window, int32_t r, TProgressCallback progress);
    void CmdSelectShrink(platform::HWND window, int32_t r, TProgressCallback progress);
    void CmdSelectGauss(platform::HWND window, int32_t s, TProgressCallback progress);
    void CmdSelectToRect(platform::HWND window, TProgressCallback progress);
    void CmdSelectPixels(platform::HWND window, int32_t layerIndex, bool add, TProgressCallback progress);
    // The selection tools; mode 0 replace, 1 add, 2 subtract (commands/shape_selections.cpp,
    // commands/magic_wand.cpp, commands/select_move.cpp).
    void CmdSelectRect(platform::HWND window, double x, double y, double w, double h, double vw, double vh,
                       uint8_t mode);
    void CmdSelectEllipse(platform::HWND window, double x, double y, double w, double h, double vw, double vh,
                          uint8_t mode);
    void CmdSelectPolygon(platform::HWND window, Points& points, uint8_t mode);
    void CmdSelectAuto(platform::HWND window, int32_t x, int32_t y, uint8_t mode, int32_t extend,
                       TProgressCallback progress);
    void CmdSelectMove(platform::HWND window, int32_t dx, int32_t dy);
    // Objects of the active vector layer caught by a window rectangle; mode 0 replace, 1 add,
    // 2 toggle (commands/object_rect_select.cpp).
    void CmdSelectObjectsInRect(platform::HWND window, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t mode);
    // Painting through the selection; each answers the event flags (commands/selection_fill.cpp).
    uint32_t CmdFillSelected(platform::HWND window, uint32_t colour);
    uint32_t CmdFillForeground(platform::HWND window);
    uint32_t CmdFillBorder(platform::HWND window, uint32_t colour, int32_t mode, int32_t width,
                           TProgressCallback progress);
    uint32_t CmdClearSelected(platform::HWND window);
    // The colour range and trimming (commands/color_range.cpp).
    void PickColorRange(platform::HWND window, int32_t x, int32_t y, TProgressCallback progress);
    void CmdSelectRange(platform::HWND window);
    uint32_t TrimToSelection(platform::HWND window, TProgressCallback progress);

    // The straight stroke between two canvas points, painted with the current brush as one step.
    void CmdBrushStraight(platform::HWND window, double x0, double y0, double x1, double y1);

    // --- Context shared by the handlers.
    CMangaEngine* Document() const;
    CMangaAlign* Align() const;
    const CMangaSystem* Settings() const;
    TToolState& Tool() const;
    CMangaLayer* ActiveLayer() const;
    CMangaSelect* ActiveSelect() const;
    CBrushInfo* StrokeBrush() const;
    bool SelectPenOn() const;
    bool InLayerTransform() const;
    double Zoom() const;
    void WindowToCanvas(double x, double y, double* cx, double* cy) const;
    void CanvasToWindowPoint(double x, double y, double* wx, double* wy) const;

    // The rotation of the window's view in radians, 0 when it is not rotated; and a canvas point
    // in window pixels relative to the view's origin (zoom and scroll, without the rotation).
    double GetViewRotation() const;
    void CanvasToView(double x, double y, double* wx, double* wy) const;

    // The brush's drawing size, clamped to its kind's range (20 to 500 for round brushes, else 1
    // to 500).
    static void SetBrushSize(CBrushInfo* brush, double size);
    // Samples the current stroke has kept.
    size_t StrokeSampleCount() const;
    // The stamp brush's offset from target to source.
    int32_t StampOffsetX() const;
    int32_t StampOffsetY() const;
    // --- Canvas, transform and clipboard commands (commands/: copy_cut.cpp, paste.cpp,
    // layer_mirror.cpp, move_commands.cpp, layer_transform_command.cpp, layer_region.cpp,
    // filter_frame.cpp, gradient_command.cpp, texture_fill.cpp, panel_division.cpp,
    // brush_object.cpp). Those answering a word answer the event flags, 0 when refused. ---
    void CmdCopy(platform::HWND window);
    void CmdCopyCombined(platform::HWND window);
    uint32_t CmdCut(platform::HWND window);
    uint32_t CmdPaste(platform::HWND window);
    uint32_t PasteImage32(const CImage32& picture, const std::string& caption);
    uint32_t PasteImage8(const CImage8& picture, const std::string& caption);
    uint32_t PasteImage1(const CImage1& picture, const std::string& caption);
    uint32_t CmdMirrorLayer(platform::HWND window);
    uint32_t CmdUpsideDownLayer(platform::HWND window);
    uint32_t CmdMove(platform::HWND window, bool snap);
    uint32_t CmdCommitMove(platform::HWND window, bool snap);
    void ClearMoveOffsets();
    uint32_t CmdMoveSelected(platform::HWND window);
    // Lifts the selected pixels of the active layer for the move tool (cut, or copied with Ctrl),
    // once there is room for them twice; false, the memory message shown, when there is not.
    bool CmdLiftSelected(platform::HWND window, bool cut);
    // The angle (radians) by which a rotation drag has turned the selected objects, until
    // CmdRotateLayer records it.
    double pendingObjectAngle = 0;
    uint32_t CmdRotateLayer(platform::HWND window, double cx, double cy);
    uint32_t CmdVectorCentering(platform::HWND window);
    uint32_t CmdLayerTransform(platform::HWND window, bool filtering);
    void CmdLayerExtend(platform::HWND window, int32_t r, TProgressCallback progress);
    void CmdLayerShrink(platform::HWND window, int32_t r, TProgressCallback progress);
    void CmdLayerHomogenize(platform::HWND window, uint8_t h, TProgressCallback progress);
    void BeginFilter(platform::HWND window, const std::string& caption);
    void EndFilter();
    void CmdGradation(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                      TProgressCallback progress);
    void CmdFillTexture(platform::HWND window, const CImageTile32* pattern32, const CImageTile8* pattern8,
                        const CImageTile1* pattern1, TTextureFillParam& params);
    bool FindFrameRectAt(int32_t x, int32_t y, int32_t* index);
    void CmdDivFrame(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap);
    void CmdDivFrameAtPoint(platform::HWND window, int32_t x, int32_t y, bool horizontal);
    void CmdDivFrameGrid(platform::HWND window, int32_t x, int32_t y, int32_t rows, int32_t columns,
                         int32_t marginX, int32_t marginY, int32_t unit);
    // A finished stroke kept as a stroke object of the active vector layer; the list is emptied.
    void CmdAddBrush(platform::HWND window, std::vector<CStrokePoint>& points, uint32_t colour, uint8_t alpha);


private:
    // The stamp brush paints from its source: source minus target.
    void SetStampOffset(int32_t dx, int32_t dy);
    void Redraw(platform::HWND window) const;
    uint32_t RunKeyShortcuts(platform::HWND window);
    void ShapeGeometry(bool aspect, bool centre, double* x, double* y, double* w, double* h, double* e,
                       double* f) const;
    // The drawing parameters of the live stroke.
    TBrushDrawInfo LiveDrawInfo() const;
    // Points the renderer at the active layer's grids of its depth (or the selection's mask).
    void SetStrokeTarget(CMangaLayer* layer, bool selectPen);
    // Renders the newest finished segment and redraws what it changed.
    void PaintStrokeSegment(platform::HWND window, CMangaLayer* layer, const TBrushDrawInfo& info);
    // Brings the layer's mipmap and the window up to date over a rectangle the live stroke painted.
    void ShowStrokeRect(platform::HWND window, CMangaLayer* layer, NRECT r);
    // Takes the stroke to strokeEnd and draws the segments the live drawing still held back.
    void FinishStrokeEnd(platform::HWND window);
    void SnapStrokePoints(int32_t rule);
    // The preview dab of a vector-layer stroke, straight into the picture on show.
    void DrawVectorStrokeDab(platform::HWND window, double wx, double wy, double width, double pressure);
};

// Both components take the larger magnitude of the two, each keeping its own sign; a component
// that is exactly 0 becomes negative.
void ConstrainSquare(double* dx, double* dy);
// While Shift is physically down the point is locked to the horizontal or the vertical through
// (x0, y0), whichever is nearer; vertical on a tie.
void ConstrainAxis(int32_t x0, int32_t y0, int32_t* x, int32_t* y);

}  // namespace tavu
