// Held keys: the temporary key modes they select and the canvas shortcuts of the window.
#include <cstdlib>

#include "document/event_flags.h"
#include "document/manga_engine.h"
#include "document/tool_state.h"
#include "document/undo_redo.h"
#include "image/safe_math.h"
#include "input/manga_event.h"
#include "platform/input_virtual_keys.h"
#include "shortcuts/shortcut_down.h"
#include "support/key_down.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// Shortcut command ids of the view rotations, zooms, undo and redo.
constexpr int8_t kViewRotRight90 = 35;
constexpr int8_t kViewRotLeft90 = 36;
constexpr int8_t kViewRotRight15 = 37;
constexpr int8_t kViewRotLeft15 = 38;
constexpr int8_t kViewRotReset = 39;
constexpr int8_t kViewRotMirror = 40;
constexpr int8_t kViewZoomIn = 41;
constexpr int8_t kViewZoomOut = 42;
constexpr int8_t kUndo = 51;
constexpr int8_t kRedo = 52;

}  // namespace

// The tests run from weakest to strongest: a later match overwrites an earlier one, so their order
// is the priority, and Shift over the canvas (10) beats the other modes. An unchanged mode returns
// before any side effect, so the code after that return runs on transitions only.
void CMangaEvent::UpdateKeyMode(platform::HWND window) {
    const CMangaKeyState& k = *keyState;
    uint8_t mode = 0;
    if (k.IsSpaceHeld()) mode = 1;
    if (k.IsViewRotateChordHeld()) mode = 2;
    if (k.IsCtrlAltHeld()) mode = 3;
    if (k.IsOnlyAHeld()) mode = 11;
    if (k.IsSpaceCtrlHeld()) mode = 6;
    if (k.IsSpaceCtrlAltHeld()) mode = 7;
    const TToolState& t = Tool();
    const bool stamp = t.group == TToolState::kBrush && t.brushTool == 2;
    // Alt depends on the tool: with brush tool 2 it gives 9, in which MouseDown records the stamp
    // source, and otherwise 8, in which MouseDown picks the foreground colour.
    if (k.IsAltHeld()) mode = stamp ? 9 : 8;
    if (pointerOverCanvas && k.IsShiftHeld()) mode = 10;
    if (mode == keyMode) return;

    // Leaving the hand scroll or rotation in the middle of a drag: the whole view is composed
    // again with fresh caches.
    if ((keyMode == 1 || keyMode == 2) && buttonDown) {
        CWaitCursorScope wait;
        CMangaView::RefreshViewCaches(view, true, false, -1);
        Redraw(window);
    }
    // keyMode still holds the mode being left, so it may be overwritten only after these tests.
    // Going from 1 to 2, for example, clears handScrollEntered and sets handRotateEntered.
    if (keyMode == 1) handScrollEntered = false;
    if (keyMode == 2) handRotateEntered = false;
    if (mode == 1) handScrollEntered = true;
    if (mode == 2) handRotateEntered = true;
    keyMode = mode;
}

// Tests each command on its own instead of stopping at the first match, so one key-down can run
// several; their event bits gather in flags, which KeyDown returns. Without a view or its info
// nothing runs and the result is 0.
uint32_t CMangaEvent::RunKeyShortcuts(platform::HWND window) {
    uint32_t flags = 0;
    if (!view || !view->info) return 0;
    const CMangaSystem* settings = Settings();
    // Without settings the step is 30. The fine rotations below take a third of it in integer
    // division: 30 gives 10, while 2 would give 0, which std::max raises to 1 so that the view
    // still turns.
    const int32_t step = settings ? settings->viewRotationStep : 30;
    auto act = [&](auto&& body) {
        CWaitCursorScope wait;
        body();
    };
    if (IsShortcutDown(kViewZoomIn)) act([&] {
            view->ZoomInAtCenter(window);
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        });
    if (IsShortcutDown(kViewZoomOut)) act([&] {
            view->ZoomOutAtCenter(window);
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        });
    if (keyState->IsZoomInKeyDown()) act([&] {
            view->ZoomInAtCenter(window);
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        });
    if (keyState->IsZoomOutKeyDown()) act([&] {
            view->ZoomOutAtCenter(window);
            flags |= kEventBrushSize | kEventNaviRedraw | kEventViewLayout;
        });
    if (keyState->IsEscapeDown()) act([&] {
            // Swapping with a temporary empties the list and lets the old storage go with the
            // temporary. Escape drops the points placed so far but accepts an active align: the
            // work curve and the pending ellipse become the current ones.
            Points().swap(clickPoints);
            Points().swap(releasePoints);
            CMangaAlign* align = Align();
            if (align && align->active) {
                align->curvePoints = align->curveWork;
                align->ellipse = align->ellipsePending;
                align->active = false;
                flags |= kEventSnapPanel;
            }
            Redraw(window);
        });
    if (IsShortcutDown(kViewRotRight90)) act([&] { flags |= RotateViewStep(window, true, step); });
    if (IsShortcutDown(kViewRotLeft90)) act([&] { flags |= RotateViewStep(window, false, step); });
    if (IsShortcutDown(kViewRotRight15)) act([&] { flags |= RotateViewStep(window, true, std::max(1, step / 3)); });
    if (IsShortcutDown(kViewRotLeft15)) act([&] { flags |= RotateViewStep(window, false, std::max(1, step / 3)); });
    if (IsShortcutDown(kViewRotReset)) act([&] {
            // Rotation makes the prepared scroll buffer stale. With the flag cleared, KeyDown
            // builds it again at once if Space is held; otherwise a later Space or hand-tool press
            // does.
            scrollBufferReady = false;
            view->ResetRotation(window);
            view->UpdateScrollPositions();
            flags |= kEventNaviRedraw;
        });
    if (IsShortcutDown(kViewRotMirror)) act([&] {
            scrollBufferReady = false;
            view->ResetLastDrawOffset();
            view->FlipHorizontal(window);
            view->UpdateScrollPositions();
            flags |= kEventNaviRedraw;
        });
    // A stroke under way would be recorded over the restored state: undo and redo wait for it.
    if (!strokeDirty && IsShortcutDown(kUndo)) act([&] {
            flags |= uint32_t(UndoRedo(kUndoModeUndo, window, Document(), view, undo));
        });
    if (!strokeDirty && IsShortcutDown(kRedo)) act([&] {
            flags |= uint32_t(UndoRedo(kUndoModeRedo, window, Document(), view, undo));
        });
    return flags;
}

// The key is recorded first and the mode derived next, so the hint texts, the shortcuts and the
// feedback below work with the new mode. Repeats leave before the shortcuts, so holding a key does
// not run its command again from here.
uint32_t CMangaEvent::KeyDown(platform::HWND window, uint16_t key) {
    if (!keys.KeyDown(key)) return 0;  // a repeated key-down of a held key
    UpdateKeyMode(window);
    // The crosshair of brushes that take a reference point needs script brushes, which this
    // program does not run; the view has nothing to draw for it.
    scriptCrosshairShown = false;
    BuildToolHint();
    BuildLayerPickText();
    const uint32_t flags = RunKeyShortcuts(window);

    // The full redraw for hand scrolling is done once per hold: scrollBufferReady blocks it until
    // KeyUp finishes the scroll or a view change clears the flag.
    if (IsKeyDown(platform::VK_SPACE) && !scrollBufferReady && view && view->info) {
        CWaitCursorScope wait;
        CMangaView::Redraw(view, window, true, true, true);
        scrollBufferReady = true;
    }
    if (strokeDirty) keyDuringStroke = true;
    const TToolState& t = Tool();
    CMangaLayer* layer = ActiveLayer();
    // Pressing Shift shows the straight-line preview at once, without waiting for a pointer move.
    // Vector layers get none.
    if (t.group == TToolState::kBrush && keyMode == 10 && layer && !layer->IsVector()) DrawStrokeLineFeedback(window);
    if (t.IsLineDragTool() && buttonDown) DrawLineFeedback(window);
    CMangaAlign* align = Align();
    if (align && align->GetSnapMode() == 4 && align->active) Redraw(window);
    if ((buttonDown && t.IsMove()) || InLayerTransform() || anchor.objectGrab) Redraw(window);
    return flags;
}

// Everything that depends on the mode the key was holding must run before UpdateKeyMode replaces
// it. A release that keys does not accept ends the call with 0.
uint32_t CMangaEvent::KeyUp(platform::HWND window, uint16_t key) {
    if (scriptCrosshairShown) Redraw(window);
    scriptCrosshairShown = false;
    if (!keys.KeyUp(key)) return 0;
    keyWarningText.clear();
    uint32_t flags = 0;

    CMangaEngine* doc = Document();
    // The work masks outlive the stroke while Ctrl is held; the first accepted key release with
    // Ctrl up and no stroke under way frees their tiles.
    if (workGridsInUse && !strokeDirty && !IsKeyDown(platform::VK_CONTROL)) {
        if (doc) {
            doc->workMaskA.DeleteTiles();
            doc->workMaskB.DeleteTiles();
        }
        workGridsInUse = false;
    }
    uint32_t heldMs = 0;
    // IsTap fills heldMs, so it must be evaluated before the limit is tested. A tap of 199 ms sets
    // the rotation back to 0, one of 200 ms does not.
    if (keys.IsTap(platform::VK_NONCONVERT, heldMs) && heldMs < 200 && view && view->info) {
        view->SetRotation(window, 0, true, true);
        view->UpdateScrollPositions();
        flags |= kEventNaviRedraw;
    }
    if (scrollBufferReady && !IsKeyDown(platform::VK_SPACE)) FinishScroll(window);
    // keyMode is still the mode from before this release, which is how the end of a hand rotation
    // is noticed.
    if (keyMode == 2) FinishScroll(window);
    CMangaAlign* align = Align();
    if (align && align->GetSnapMode() == 4 && align->active) Redraw(window);
    if (align && align->GetSnapMode() == 6 && align->definitionCtrl) {
        align->curvePoints.clear();
        align->definitionCtrl = 0;
        Redraw(window);
    }
    const TToolState& t = Tool();
    if ((buttonDown && t.IsMove()) || InLayerTransform() || anchor.objectGrab) Redraw(window);
    UpdateKeyMode(window);
    BuildToolHint();
    BuildLayerPickText();
    // A key whose release went to another window (Alt after a quick Alt+Tab) must not stay held.
    if (NoShortcutKeyDown()) ResyncKeys(window);
    if (view && view->info) {
        view->PresentWithoutComposite(window);
        if (t.IsLineDragTool() && buttonDown) DrawLineFeedback(window);
    }
    return flags;
}

}  // namespace tavu
