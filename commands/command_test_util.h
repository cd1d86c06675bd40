// Tests of the editing commands: a document with its view, undo history, paint state and input
// controller wired as a document window wires them, and whole-document snapshots to compare an
// undone command with the state before it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/document_busy.h"
#include "document/document_test_state.h"
#include "document/document_test_util.h"
#include "document/manga_control.h"
#include "document/manga_undo.h"
#include "document/undo_redo.h"
#include "input/manga_event.h"
#include "platform/test_app.h"
#include "view/manga_view.h"

namespace tavu::testing_util {

// Colours the tests paint with.
constexpr uint32_t kBlack = 0xff000000, kWhite = 0xffffffff, kRed = 0xffff0000, kGrey = 0xff808080;

struct TCommandBench {
    std::unique_ptr<CMangaEngine> doc;
    CMangaView view;
    CMangaUndo undo;
    CMangaControl control;
    CMangaEvent ev;

    TCommandBench(int32_t w, int32_t h, uint8_t kind) : doc(MakeDocument(w, h, kind)) {
        platform::EnsureTestApp();  // the view draws its rulers with the platform's fonts
        view.SetDocument(doc.get());
        ev.view = &view;
        ev.undo = &undo;
        ev.control = &control;
    }
    CMangaLayer* Layer() const { return doc->GetActiveLayer(); }
    CMangaSelect* Select() const { return doc->GetActiveSelect(); }
    CImageTile8& Mask() const { return Select()->mask; }
    std::string State() const { return DocumentState(*doc); }
    // The caption of the newest step, empty without one.
    std::string LastCaption() {
        TUndoData* r = undo.PeekUndo();
        return r ? r->caption : std::string();
    }
    int32_t Undo() { return UndoRedo(kUndoModeUndo, nullptr, doc.get(), &view, &undo); }
    int32_t Redo() { return UndoRedo(kUndoModeRedo, nullptr, doc.get(), &view, &undo); }
};

// Sets the program's busy flag for a scope.
struct TBusy {
    TBusy() { SetDocumentBusy(true); }
    ~TBusy() { SetDocumentBusy(false); }
};

}  // namespace tavu::testing_util
