// The document functions that draw no pixels: timing and units, the halt, the vertex list and
// shape settings, new documents, canvas and layer queries and edits, the selection, undo records
// and dialogs. The canvas, layer, selection and undo functions act on the document window active
// at the moment of the call.
#include <algorithm>
#include <cmath>

#include "document/document_dpi.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/manga_undo.h"
#include "document/undo_snapshot_weight.h"
#include "document_window/mdi_child.h"
#include "image/time_ms.h"
#include "image/units.h"
#include "platform/services_file_dialog.h"
#include "script/script_args.h"
#include "script/script_buffer.h"
#include "script/script_function_texts.h"
#include "script/script_functions.h"
#include "script/script_growth.h"
#include "script/script_host.h"
#include "script/script_image_ops.h"
#include "support/lua_sandbox.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

// svl_sleep waits at most this long, in slices between which the script's limits and Cancel are
// looked at.
constexpr int32_t kLongestSleep = 10000;
// A wait of 250 runs as slices of 100, 100 and 50, so a Cancel or a broken limit is noticed after
// about one slice instead of at the end of the whole wait.
constexpr int32_t kSleepSlice = 100;

TMDIChild* ActiveWindow() {
    CScriptHost* host = GetScriptHost();
    return host ? host->ActiveWindow() : nullptr;
}

// Null without a host, without an active window or when the window holds no document, so callers
// need a single test.
CMangaEngine* ActiveDocument() {
    TMDIChild* child = ActiveWindow();
    return child ? child->document : nullptr;
}

// Layer indices come straight from the script and count from 0: with three layers, 0 to 2 are
// valid, while -1 and 3 give null. A null document is accepted too, so callers can pass the result
// of ActiveDocument() untested.
CMangaLayer* LayerAt(CMangaEngine* document, int32_t index) {
    if (!document || index < 0 || index >= document->GetLayerCount()) return nullptr;
    return document->GetLayerAt(index);
}

int SvlMs(lua_State* L) {
    CScriptHost* host = GetScriptHost();
    // The host's clock goes first; the general clock stands in when no host is set.
    lua_pushinteger(L, lua_Integer(host ? host->Milliseconds() : GetTimeMs()));
    return 1;
}

int SvlCm2Pixel(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t dpi = a.Int(0);
    const double cm = a.Real(1);
    // The arguments are all read first and Ok() is asked once for the lot. Returning 0 tells Lua
    // that there are no results, so an assignment in the script receives nil.
    if (!a.Ok()) return 0;
    lua_pushnumber(L, CmToPixel(cm, dpi));
    return 1;
}

int SvlPixel2Cm(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t dpi = a.Int(0);
    const double pixels = a.Real(1);
    if (!a.Ok()) return 0;
    lua_pushnumber(L, PixelToCm(pixels, dpi));
    return 1;
}

int SvlSetAA(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t on = a.Int(0);
    // Any number but 0 switches smoothing on. The setting stays in the script buffer and holds for
    // later calls until it is set again.
    if (a.Ok()) GetScriptBuffer().antialias = on != 0;
    return 0;
}

int SvlSleep(lua_State* L) {
    CScriptArgs a(L, 1);
    // A negative time becomes 0 and skips the loop below; 60000 becomes 10000, which is 100
    // slices.
    const int32_t ms = std::clamp(a.Int(0), 0, kLongestSleep);
    CScriptHost* host = GetScriptHost();
    if (!a.Ok() || !host) return 0;
    // The wait ends early at the script's time limit or once the user pressed Cancel (the
    // progress window then answers every report so, and the run is stopped as cancelled).
    for (int32_t left = ms; left > 0; left -= kSleepSlice) {
        // The min shortens the last slice: for 250, left runs 250, 150, 50 and then -50, which
        // ends the loop. The limits are looked at after each completed slice.
        if (!host->Sleep(uint32_t(std::min(left, kSleepSlice))) || !CLuaSandbox::Continue(L, 1)) break;
    }
    return 0;
}

// The halt is a flag in the script buffer, set once the message box has returned; the function
// itself then returns to the interpreter in the normal way. Ok() is not asked, so setting the flag
// does not depend on it.
int SvlHalt(lua_State* L) {
    CScriptArgs a(L, 1);
    const std::string text = a.Text(0);
    ShowMessageBox(nullptr, text, kMessageIconWarning, kMessageButtonsOk);
    GetScriptBuffer().halt = true;
    return 0;
}

// The polygon, blob and stroke functions read this list without emptying it, so a script that
// draws a second shape has to call svl_vertex_clear first, or the new points join the old ones.
// Points are kept in the order they were added, which is the order of the outline.
int SvlVertexAdd(lua_State* L) {
    CScriptArgs a(L, 2);
    const double x = a.Coordinate(0), y = a.Coordinate(1);
    if (!a.Ok()) return 0;
    // The vertex list is memory the script holds outside the interpreter's own count: the whole
    // list, grown by one, must fit in what the memory limit leaves.
    std::vector<CVector2<double>>& vertices = GetScriptBuffer().vertices;
    // With 999 vertices held, room for 1000 is asked. The check comes before push_back, so a
    // refused vertex leaves the list as it was.
    if (!CLuaSandbox::Continue(L, 1, (vertices.size() + 1) * sizeof(CVector2<double>))) return 0;
    vertices.push_back(CVector2<double>(x, y));
    return 0;
}

int SvlVertexClear(lua_State*) {
    // Swapping with an empty temporary gives the storage back when the temporary dies; clear()
    // would keep the capacity, and so the memory, of a long list.
    std::vector<CVector2<double>>().swap(GetScriptBuffer().vertices);
    return 0;
}

int SvlShapeSetRad(lua_State* L) {
    CScriptArgs a(L, 1);
    const double angle = a.Real(0);
    // The angle is stored in radians, shared with svl_shape_setdeg, so the later of the two calls
    // counts. The rectangle and ellipse functions read it when they draw; shapes already drawn do
    // not change.
    if (a.Ok()) GetScriptBuffer().shapeAngle = angle;
    return 0;
}

int SvlShapeSetDeg(lua_State* L) {
    CScriptArgs a(L, 1);
    const double angle = a.Real(0);
    // The first factor is 1/180, so 90 degrees become 0.5 times pi, about 1.5708 radians.
    if (a.Ok()) GetScriptBuffer().shapeAngle = angle * 0.005555555555555556 * 3.141592653589793;
    return 0;
}

// The kind of layer of a depth the functions take: 32, 8, 0 (vector), anything else 1 bit.
uint8_t LayerKindOfDepth(int32_t depth) {
    // Because of the last case, a caller that wants to refuse unknown depths must do so before
    // calling: svl_new_style lets 24 become a 1-bit layer, while svl_layer_add turns it away
    // first.
    return depth == 32  ? CMangaLayer::kKind32
           : depth == 8 ? CMangaLayer::kKind8
           : depth == 0 ? CMangaLayer::kKindVector
                        : CMangaLayer::kKind1;
}

int SvlNewStyle(lua_State* L) {
    CScriptArgs a(L, 4);
    const int32_t w = a.Int(0), h = a.Int(1), dpi = a.Int(2), depth = a.Int(3);
    CScriptHost* host = GetScriptHost();
    // A side of 0, a negative one or one above kMaxCanvasSide opens nothing. The script gets no
    // result either way, as this function returns none on success too.
    if (!a.Ok() || !host || w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return 0;
    const uint8_t kind = LayerKindOfDepth(depth);
    // As File > New weighs it: the page with its first layer empty and its window; what the script
    // paints is weighed as it paints.
    RequireScriptCourse(NewDocumentCourse(w, h, kind, 0, host->NewWindowBytes()));
    // No resolution but one that File > New accepts.
    host->NewWindow(w, h, dpi > 0 ? std::min(dpi, kMaxDocumentDpi) : 600, kind);
    return 0;
}

// A new document made of an image: the canvas takes its size, the first layer its pixels.
template <class TTiles>
void NewDocumentFromImage(TTiles* image, int32_t kind, TTiles CMangaLayer::*grid) {
    CScriptHost* host = GetScriptHost();
    // The image is null when the script's handle leads to no image of the wanted depth.
    if (!image || !host) return;
    const int32_t w = int32_t(image->width), h = int32_t(image->height);
    if (w < 1 || h < 1 || w > kMaxCanvasSide || h > kMaxCanvasSide) return;
    // Counted once, so that the layer, the active copy and the histograms are weighed by the same
    // number of tiles.
    const int64_t tiles = image->CountTiles();
    // The window and canvas, the layer with the image's tiles, the document's copy of it as the active
    // layer, and its histograms counted as it is shown.
    CGrowthCourse course;
    course.Take(TMemoryUse{host->NewWindowBytes() + CanvasBytes(w, h)});
    course.Take(RasterLayerUse(uint8_t(kind), w, h, tiles));
    course.Take(ActiveLayerCopyUse(uint8_t(kind), w, h, tiles));
    course.Hold(TMemoryUse{LayerHistogramBytes(uint8_t(kind), tiles, TileGridSlots(w, h))});
    // The whole sum is asked for before the window is opened, so a refusal comes while no
    // half-made document exists.
    RequireScriptCourse(course);
    // The resolution is the one svl_new_style falls back on when it is given none.
    TMDIChild* child = host->NewWindow(w, h, 600, kind);
    if (!child || !child->document || child->document->GetLayerCount() < 1) return;
    // The first layer was made with the kind handed to NewWindow, and grid names the tile member
    // to fill in it. The two must match: the callers pair kKind32 with tiles32 and kKind8 with
    // tiles8.
    CMangaLayer* layer = child->document->GetLayerAt(0);
    (layer->*grid).Copy(*image);
    GetScriptBuffer().Touch(layer);
    // One copy of at most the offscreen budget; its work is charged after it.
    ContinueScriptWork(int64_t(w) * h);
}

int SvlNewImg32(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t handle = a.Int(0);
    if (a.Ok())
        NewDocumentFromImage(GetScriptBuffer().GetImage32(handle), CMangaLayer::kKind32,
                             &CMangaLayer::tiles32);
    return 0;
}

int SvlNewImg8(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t handle = a.Int(0);
    if (a.Ok())
        NewDocumentFromImage(GetScriptBuffer().GetImage8(handle), CMangaLayer::kKind8, &CMangaLayer::tiles8);
    return 0;
}

// Without a document this gives no result, as do the height and the resolution, and the script
// sees nil. The layer count and active index below answer with a number even then.
int SvlWidth(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    if (!document) return 0;
    lua_pushinteger(L, document->width);
    return 1;
}

int SvlHeight(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    if (!document) return 0;
    lua_pushinteger(L, document->height);
    return 1;
}

int SvlDpi(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    if (!document) return 0;
    lua_pushinteger(L, document->GetDpi());
    return 1;
}

int SvlLayerNum(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    // Answering 0 without a document lets a script's loop over the layers simply run no times.
    lua_pushinteger(L, document ? document->GetLayerCount() : 0);
    return 1;
}

int SvlLayerActive(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    // -1 is no valid layer index: LayerAt refuses it, so passing it on to the other layer
    // functions changes nothing.
    lua_pushinteger(L, document ? document->GetActiveLayerIndex() : -1);
    return 1;
}

int SvlLayerType(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t index = a.Int(0);
    if (!a.Ok()) return 0;
    const CMangaLayer* layer = LayerAt(ActiveDocument(), index);
    // -1 means that there is no such layer; it has to differ from 0, which stands for a vector
    // layer. The other values are the depths that svl_layer_add takes.
    int32_t type = -1;
    if (layer) {
        type = layer->kind == CMangaLayer::kKind32  ? 32
               : layer->kind == CMangaLayer::kKind8 ? 8
               : layer->kind == CMangaLayer::kKind1 ? 1
                                                    : 0;
    }
    lua_pushinteger(L, type);
    return 1;
}

int SvlLayerSize(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t index = a.Int(0);
    const CMangaLayer* layer = a.Ok() ? LayerAt(ActiveDocument(), index) : nullptr;
    // A wrong index gives no results at all, so both variables in the script become nil.
    if (!layer) return 0;
    lua_pushinteger(L, layer->GetWidth());
    lua_pushinteger(L, layer->GetHeight());
    return 2;
}

int SvlLayerOffset(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t index = a.Int(0);
    const CMangaLayer* layer = a.Ok() ? LayerAt(ActiveDocument(), index) : nullptr;
    if (!layer) return 0;
    lua_pushinteger(L, layer->prop.ofsx);
    lua_pushinteger(L, layer->prop.ofsy);
    return 2;
}

int SvlLayerAdd(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t depth = a.Int(0);
    CMangaEngine* document = ActiveDocument();
    if (!a.Ok() || !document) return 0;
    // This test must come before the weighing, since LayerKindOfDepth would take a depth such as
    // 24 for 1 bit.
    if (depth != 32 && depth != 8 && depth != 1 && depth != 0) return 0;
    // The layer is weighed as it is made, empty: the script's drawing calls weigh what they paint.
    // Without that room no layer is added, as at the most layers a document holds, and the script
    // sees no index.
    if (!ScriptLayerAddMayGrow(NewLayerCourse(*document, LayerKindOfDepth(depth)))) return 0;
    // The Add functions write the new layer's index here; it is handed to the script only when a
    // layer came back.
    int32_t index = -1;
    CMangaLayer* layer = nullptr;
    switch (depth) {
        case 32: layer = document->AddLayer32(&index); break;
        case 8: layer = document->AddLayer8(&index); break;
        case 1: layer = document->AddLayer1(&index); break;
        case 0: layer = document->AddVectorLayer(&index); break;
        default: return 0;
    }
    if (!layer) return 0;
    GetScriptBuffer().MarkChanged(document);
    lua_pushinteger(L, index);
    return 1;
}

int SvlLayerInsert(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t from = a.Int(0), to = a.Int(1);
    CMangaEngine* document = ActiveDocument();
    // Moving needs two different layers, so a document with one layer, or equal indices, ends here
    // without being marked as changed.
    if (!a.Ok() || !document || document->GetLayerCount() < 2 || from == to) return 0;
    if (!LayerAt(document, from) || !LayerAt(document, to)) return 0;
    // MoveItem takes the target first and the source second, the reverse of the script's order.
    // The document is marked only when the move took place.
    if (document->layers.MoveItem(to, from)) GetScriptBuffer().MarkChanged(document);
    return 0;
}

int SvlLayerSetName(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t index = a.Int(0);
    const std::string name = a.Text(1);
    CMangaEngine* document = ActiveDocument();
    CMangaLayer* layer = a.Ok() ? LayerAt(document, index) : nullptr;
    // A layer that was found also proves that the document is not null, so MarkChanged below needs
    // no test of its own.
    if (!layer) return 0;
    layer->prop.name = name;
    GetScriptBuffer().MarkChanged(document);
    return 0;
}

int SvlLayerSetVisible(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t index = a.Int(0), flag = a.Int(1);
    CMangaEngine* document = ActiveDocument();
    CMangaLayer* layer = a.Ok() ? LayerAt(document, index) : nullptr;
    // Only 0 and 1 are accepted. A 2 leaves the layer as it is, unlike svl_setaa, where any number
    // but 0 means on.
    if (!layer || (flag != 0 && flag != 1)) return 0;
    layer->prop.visible = flag == 1;
    GetScriptBuffer().MarkChanged(document);
    return 0;
}

int SvlLayerSetMode(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t index = a.Int(0);
    const std::string word = a.Text(1);
    CMangaEngine* document = ActiveDocument();
    CMangaLayer* layer = a.Ok() ? LayerAt(document, index) : nullptr;
    if (!layer) return 0;
    // The position in this list is the value stored in the layer: "normal" is 0, "mul" 1 and "add"
    // 2. Changing the order would change what existing scripts set. The blit modes of the 32-bit
    // image functions use other numbers.
    const char* const modes[] = {"normal", "mul", "add"};
    for (uint8_t mode = 0; mode < 3; ++mode) {
        // The word must match exactly, capitals included; an unknown word changes nothing and does
        // not mark the document.
        if (word == modes[mode]) {
            layer->prop.mode = mode;
            GetScriptBuffer().MarkChanged(document);
        }
    }
    return 0;
}

int SvlImgLayer(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t index = a.Int(0);
    if (!a.Ok() || !ActiveDocument()) return 0;
    // Layer handles are the bitwise complement of the index: layer 0 gives -1 and layer 2 gives
    // -3. They are negative for every index from 0 up, which keeps them apart from offscreen
    // handles. Only an active document is required here; whether the layer exists is not looked
    // at.
    lua_pushinteger(L, ~index);
    return 1;
}

int SvlImgOffscreen(lua_State* L) {
    CScriptArgs a(L, 1);
    const int32_t index = a.Int(0);
    if (!a.Ok()) return 0;
    // An offscreen handle is the index itself, so no document needs to be open.
    lua_pushinteger(L, index);
    return 1;
}

// The active selection when it selects anything. Finding that out reads the whole mask, which is
// charged to the script.
CMangaSelect* ActiveSelection(CMangaEngine* document) {
    CMangaSelect* select = document ? document->GetActiveSelect() : nullptr;
    if (!select) return nullptr;
    // The mask's area is charged before it is read: a mask of 1000 by 2000 costs 2,000,000 units
    // of work, however little is selected. The cast comes first so that the product is formed in
    // 64 bits.
    ContinueScriptWork(int64_t(select->mask.width) * select->mask.height);
    // A mask with nothing in it is treated like no selection, so callers fall back on their answer
    // for the whole canvas.
    return select->mask.GetPixelBounds().IsEmpty() ? nullptr : select;
}

// An undo record packed of the layer, the mask or the document: its stream, no tiles.
CGrowthCourse RecordCourse(int64_t packed) {
    CGrowthCourse course;
    course.Take(TMemoryUse{packed});
    return course;
}

// The undo records copy the layer, the mask or the document; the copy is charged to the script.
void ChargeDocumentCopy(const CMangaEngine& document, int32_t layers) {
    // The area counts once per copied layer: 2000 by 3000 with 5 layers charges 30,000,000.
    // Widening the first factor keeps the whole product in 64 bits.
    ContinueScriptWork(int64_t(document.width) * document.height * layers);
}

int SvlSelectEnabled(lua_State* L) {
    // No result is given in place of 0, because Lua takes 0 as true; nil makes a plain "if" in the
    // script work.
    if (!ActiveSelection(ActiveDocument())) return 0;
    lua_pushinteger(L, 1);
    return 1;
}

int SvlSelectPixelGet(lua_State* L) {
    CScriptArgs a(L, 2);
    const int32_t x = a.Int(0), y = a.Int(1);
    if (!a.Ok()) return 0;
    CMangaEngine* document = ActiveDocument();
    CMangaSelect* select = ActiveSelection(document);
    // 255 stands for fully selected: without a selection, the whole canvas counts as chosen. The
    // mask is searched and charged anew on each call, also for a single pixel.
    lua_pushinteger(L, select ? select->mask.GetPixel(x, y) : 255);
    return 1;
}

int SvlSelectRange(lua_State* L) {
    CMangaEngine* document = ActiveDocument();
    if (!document) return 0;
    NRECT r(0, 0, document->width, document->height);
    // The canvas rectangle stays in r unless something is selected, so a script can loop over the
    // returned range in both cases.
    if (CMangaSelect* select = ActiveSelection(document)) r = select->mask.GetPixelBounds();
    lua_pushinteger(L, r.x);
    lua_pushinteger(L, r.y);
    lua_pushinteger(L, r.width);
    lua_pushinteger(L, r.height);
    return 4;
}

int SvlUndoLayer(lua_State*) {
    TMDIChild* child = ActiveWindow();
    if (!child || !child->document) return 0;
    CMangaLayer* layer = child->document->GetActiveLayer();
    if (!layer) return 0;
    // The packed size is asked for before the record is pushed, so a refusal leaves the undo list
    // untouched. The record holds the layer as it is at this call, so a script has to call this
    // before it paints.
    RequireScriptCourse(RecordCourse(LayerSnapshotBytes(*layer)));
    child->undo.PushLayer(layer, child->document->GetActiveLayerIndex(), std::string());
    ChargeDocumentCopy(*child->document, 1);
    return 0;
}

int SvlUndoSelect(lua_State*) {
    TMDIChild* child = ActiveWindow();
    // The selection is taken directly and not through ActiveSelection, so an empty mask is
    // recorded too and undo can lead back to nothing being selected.
    CMangaSelect* select = child && child->document ? child->document->GetActiveSelect() : nullptr;
    if (!select) return 0;
    const NRECT whole(0, 0, int32_t(select->mask.width), int32_t(select->mask.height));
    // Weighed over the same rectangle that is pushed below and with the undo list's own pack mode,
    // so the estimate describes the record about to be made.
    RequireScriptCourse(RecordCourse(PackedRectBytes(select->mask, whole, child->undo.packMode)));
    child->undo.PushSelection(&select->mask, whole, child->document->GetActiveSelectIndex(), select->shapeKind,
                              std::string());
    ChargeDocumentCopy(*child->document, 1);
    return 0;
}

int SvlUndoAll(lua_State*) {
    TMDIChild* child = ActiveWindow();
    if (!child || !child->document) return 0;
    RequireScriptCourse(RecordCourse(DocumentSnapshotBytes(*child->document)));
    child->undo.PushDocument(child->document, std::string());
    // The record takes in the whole document, so the charge grows with the number of layers.
    ChargeDocumentCopy(*child->document, child->document->GetLayerCount());
    return 0;
}

int SvlDialogOk(lua_State* L) {
    CScriptArgs a(L, 1);
    const std::string text = a.Text(0);
    if (a.Ok()) ShowMessageBox(nullptr, text, kMessageIconInformation, kMessageButtonsOk);
    return 0;
}

int AskDialog(lua_State* L, uint8_t buttons) {
    CScriptArgs a(L, 1);
    const std::string text = a.Text(0);
    if (!a.Ok()) return 0;
    const uint8_t answer = ShowMessageBox(nullptr, text, kMessageIconInformation, buttons);
    // The script must compare the answer with these numbers: a bare "if" would take Yes, which is
    // 0, for true and No, which is 1, for true as well.
    lua_pushinteger(L, answer == kMessageAnswerYes      ? 0
                       : answer == kMessageAnswerNo     ? 1
                       : answer == kMessageAnswerCancel ? 2
                                                        : -1);
    return 1;
}

int SvlDialogYesNo(lua_State* L) { return AskDialog(L, kMessageButtonsYesNo); }
int SvlDialogYesNoCancel(lua_State* L) { return AskDialog(L, kMessageButtonsYesNoCancel); }

// The one argument has two meanings: the extension without its dot when saving, the complete
// filter when opening.
int FileDialog(lua_State* L, bool save) {
    CScriptArgs a(L, 1);
    const std::string text = a.Text(0);
    if (!a.Ok()) return 0;
    platform::TFileDialog dialog;
    dialog.save = save;
    if (save) {
        dialog.defaultExt = text;
        // For "png" the filter is the translated kind text followed by "*.png". Nothing is put
        // between them here, so any separator has to be part of that text.
        dialog.filter = InLanguage(kScriptSaveFileKind) + "*." + text;
    } else {
        dialog.filter = text;
    }
    // A dialog that is closed without a choice gives nil. Otherwise only the name is returned; no
    // file is opened or written here.
    if (!dialog.Execute(nullptr)) return 0;
    lua_pushlstring(L, dialog.fileName.data(), dialog.fileName.size());
    return 1;
}

int SvlDialogOpen(lua_State* L) { return FileDialog(L, false); }
int SvlDialogSave(lua_State* L) { return FileDialog(L, true); }

}  // namespace

// Scripts call the functions by these names, so renaming an entry breaks them; svl_terminate is a
// second name for svl_halt. The vector has no closing null entry of the kind luaL_setfuncs looks
// for, so it has to be walked by its size.
std::vector<luaL_Reg> DocumentFunctionsFirst() {
    return {
        {"svl_ms", SvlMs},
        {"svl_cm2pixel", SvlCm2Pixel},
        {"svl_pixel2cm", SvlPixel2Cm},
        {"svl_setaa", SvlSetAA},
        {"svl_sleep", SvlSleep},
        {"svl_halt", SvlHalt},
        {"svl_terminate", SvlHalt},
        {"svl_vertex_add", SvlVertexAdd},
        {"svl_vertex_clear", SvlVertexClear},
        {"svl_shape_setrad", SvlShapeSetRad},
        {"svl_shape_setdeg", SvlShapeSetDeg},
        {"svl_new_style", SvlNewStyle},
        {"svl_new_img32", SvlNewImg32},
        {"svl_new_img8", SvlNewImg8},
        {"svl_width", SvlWidth},
        {"svl_height", SvlHeight},
        {"svl_dpi", SvlDpi},
        {"svl_layer_num", SvlLayerNum},
        {"svl_layer_active", SvlLayerActive},
        {"svl_layer_type", SvlLayerType},
        {"svl_layer_size", SvlLayerSize},
        {"svl_layer_offset", SvlLayerOffset},
        {"svl_layer_add", SvlLayerAdd},
        {"svl_layer_insert", SvlLayerInsert},
        {"svl_layer_setname", SvlLayerSetName},
        {"svl_layer_setvisible", SvlLayerSetVisible},
        {"svl_layer_setmode", SvlLayerSetMode},
        {"svl_img_layer", SvlImgLayer},
        {"svl_img_offscreen", SvlImgOffscreen},
    };
}

// A function defined above can be reached by scripts only through an entry in this table or the
// first one.
std::vector<luaL_Reg> DocumentFunctionsLast() {
    return {
        {"svl_select_enabled", SvlSelectEnabled},
        {"svl_select_pixelget", SvlSelectPixelGet},
        {"svl_select_range", SvlSelectRange},
        {"svl_undo_layer", SvlUndoLayer},
        {"svl_undo_select", SvlUndoSelect},
        {"svl_undo_all", SvlUndoAll},
        {"svl_dialog_ok", SvlDialogOk},
        {"svl_dialog_yesno", SvlDialogYesNo},
        {"svl_dialog_yesnocancel", SvlDialogYesNoCancel},
        {"svl_dialog_open", SvlDialogOpen},
        {"svl_dialog_save", SvlDialogSave},
    };
}

}  // namespace tavu
