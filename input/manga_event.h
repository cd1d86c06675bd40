// The input controller of one document window: it turns mouse, tablet and key events into tool
// actions on the document the window's view shows. It records the keys the window sees in its key
// sequence and asks every held-key question of one CMangaKeyState over that sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image/progress.h"
#include "image/vector2.h"
#include "platform/forms_types.h"
#include "shortcuts/manga_key_state.h"
#include "support/key_sequence.h"

namespace tavu {

class CImage1;
class CImage32;
class CImage8;
class CMangaControl;
struct TTextureFillParams;
class CMangaUndo;
class CMangaView;
struct CStrokePoint;

class CMangaEvent {
public:
    // The window's view, first so that a controller always leads to its view and document; not
    // owned.
    CMangaView* view = nullptr;
    // The window's undo history and the shared paint state; not owned.
    CMangaUndo* undo = nullptr;
    CMangaControl* control = nullptr;

    // Starts with an empty key sequence.
    CMangaEvent();
    ~CMangaEvent();
    CMangaEvent(const CMangaEvent&) = delete;
    CMangaEvent& operator=(const CMangaEvent&) = delete;

    // Back to the idle state; with clearKeys the key sequence is emptied too (another document window
    // became the active one, the application was restored, the range-selection window opened).
    void Reset(bool clearKeys);
    // After a main-menu command: the keys recorded so far no longer count.
    void ResyncKeys();

    // A key went down in the window; a repeated key-down of a held key does nothing. Answers the event
    // flags for the main window.
    uint32_t KeyDown(platform::HWND window, uint16_t key);
    // A key went up; when none of the watched keys is down any more, the sequence is emptied, so a key
    // released while another window had the focus cannot stay held.
    uint32_t KeyUp(platform::HWND window, uint16_t key);

    const CKeySequence& KeySequence() const { return keySequence_; }

    // The rotation of the window's view in radians, 0 when it is not rotated; and a canvas point
    // in window pixels relative to the view's origin (zoom and scroll, without the rotation).
    double GetViewRotation() const;
    void CanvasToView(double x, double y, double* wx, double* wy) const;

    // --- Editing commands (their bodies are in commands/). Each works on the document of the
    // controller's view, its active layer and its active selection; the window handle is only
    // passed on. ---

    using Points = std::vector<CVector2<double>>;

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
    void CmdFillTexture(platform::HWND window, const CImage32* pattern32, const CImage8* pattern8,
                        const CImage1* pattern1, TTextureFillParams& params);
    bool FindFrameRectAt(int32_t x, int32_t y, int32_t* index);
    void CmdDivFrame(platform::HWND window, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool noGap);
    void CmdDivFrameAtPoint(platform::HWND window, int32_t x, int32_t y, bool horizontal);
    void CmdDivFrameGrid(platform::HWND window, int32_t x, int32_t y, int32_t rows, int32_t columns,
                         int32_t marginX, int32_t marginY, int32_t unit);
    // A finished stroke kept as a stroke object of the active vector layer; the list is emptied.
    void CmdAddBrush(platform::HWND window, std::vector<CStrokePoint>& points, uint32_t colour, uint8_t alpha);

    const CMangaKeyState& KeyState() const { return *keyState_; }

private:
    CKeySequence keySequence_;
    CMangaKeyState* keyState_;
};

}  // namespace tavu
