// Tests of the input controller: a document with its view, undo history, paint state, snap model
// and settings wired as a document window wires them, and a user's hand: presses, drags and keys
// sent to the controller in window pixels (the view shows the canvas at zoom 1 from its corner,
// so window and canvas pixels agree until a test turns or zooms the view).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/document_test_state.h"
#include "document/document_test_util.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "document/tool_state.h"
#include "document/undo_redo.h"
#include "input/manga_event.h"
#include "platform/input_key_state.h"
#include "platform/test_app.h"
#include "support/manga_system.h"
#include "vector/manga_align.h"
#include "view/manga_view.h"

namespace tavu::testing_util {

// Virtual-key codes the tests hold and press.
constexpr uint16_t kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kSpace = 0x20, kNonConvert = 0x1D, kA = 0x41;

struct TInputBench {
    CMangaSystem settings;
    CMangaAlign align;
    std::unique_ptr<CMangaEngine> doc;
    CMangaView view;
    CMangaUndo undo;
    CMangaControl control;
    TToolState tool;
    CMangaEvent ev;

    TInputBench(int32_t w, int32_t h, uint8_t kind) : doc(MakeDocument(w, h, kind)) {
        platform::EnsureTestApp();
        platform::ClearKeyStates();
        settings.rulerShow = 0;
        doc->align = &align;
        doc->system = &settings;
        view.SetDocument(doc.get());
        view.SetViewSize(w + 40, h + 40);
        ev.Attach(&view, &tool, &undo, &control, nullptr, nullptr);
    }
    ~TInputBench() { platform::ClearKeyStates(); }

    CMangaLayer* Layer() const { return doc->GetActiveLayer(); }
    CImageTile8& Mask() const { return doc->GetActiveSelect()->mask; }
    std::string State() const { return DocumentState(*doc); }
    std::string LastCaption() {
        TUndoData* r = undo.PeekUndo();
        return r ? r->caption : std::string();
    }
    int32_t Undo() { return UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &undo); }
    int32_t Redo() { return UndoRedo(kUndoModeRedo, nullptr, doc.get(), &view, &undo); }

    // A key goes down (or up) on the keyboard and in the window.
    uint32_t Press(uint16_t key) {
        platform::SetVirtualKeyDown(key, true);
        return ev.KeyDown(nullptr, key);
    }
    uint32_t Release(uint16_t key) {
        platform::SetVirtualKeyDown(key, false);
        return ev.KeyUp(nullptr, key);
    }
    // A drag from (x0, y0) to (x1, y1) in steps of at most 4 pixels, released there.
    uint32_t Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t button = 0) {
        uint32_t flags = ev.MouseMove(nullptr, button, x0, y0);
        flags |= ev.MouseDown(nullptr, button, x0, y0);
        const int32_t steps = std::max(1, std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 4);
        for (int32_t i = 1; i <= steps; ++i)
            flags |= ev.MouseMove(nullptr, button, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
        flags |= ev.MouseUp(nullptr, button, x1, y1);
        return flags;
    }
    uint32_t Click(int32_t x, int32_t y, uint8_t button = 0) { return Drag(x, y, x, y, button); }
};

}  // namespace tavu::testing_util
