// Random sequences of the editing steps that record undo, each recorded as its command records
// it (the record first, then the change, then the change notifications): painting at every
// depth, adding, deleting, copying, reordering and merging layers, moving one or several layers,
// layer properties and links, depth conversions, layer flips, turns and scaling, canvas resize,
// trim, resample and turns, selection changes and moves of selected pixels, vector object edits
// and their fills, the resolution. After every step the whole document is described; undoing to
// the start must give back each description in turn, and redoing to the end again. Every
// selection's state byte must say what its mask holds after every step, undo and redo.
//
// Each sequence is made from its seed alone. The test command runs a few hundred; a longer run by
// hand sets the number of sequences (and, to look at one failure, the first seed):
//   SORVEL_UNDO_SEQUENCES=20000 build/test/document/document_tests --gtest_filter='UndoSequences.*'
//   SORVEL_UNDO_SEQUENCES=1 SORVEL_UNDO_FIRST_SEED=4711 build/test/document/document_tests ...
// A failure names the seed, the steps so far and the first line of the description that differs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "document/apply_mask.h"
#include "document/canvas_rotation_undo.h"
#include "document/layer_transform.h"
#include "document/manga_engine.h"
#include "document/recording_view_test_util.h"
#include "document/undo_redo.h"
#include "image/tile_blit.h"
#include "image/tile_flip.h"
#include "platform/services_message_box.h"

namespace tavu {
namespace {

// --- The description of a document ---

uint64_t Mix(uint64_t x) {
    // Each step can be reversed (an xor with the number's own right shift, a multiplication by an
    // odd number modulo 2^64), so different inputs give different results. Zero stays zero.
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// The non-zero pixels of the grid keyed by their canvas position (the grid's top-left pixel lies
// at (ox, oy)), in any order: grids framed differently around the same content agree. A 32-bit
// pixel of alpha 0 shows nothing and counts as empty, as it does when empty tiles are freed.
template <class TGrid>
uint64_t CanvasPixels(const TGrid& grid, int32_t ox, int32_t oy) {
    // Terms are added with unsigned wrap-around, so the order of visiting does not matter. A grid
    // without content gives 0.
    uint64_t sum = 0;
    for (int32_t r = 0; r < grid.tilesDown; ++r)
        for (int32_t c = 0; c < grid.tilesAcross; ++c) {
            const auto* tile = grid.GetTile(c, r);
            // A missing tile holds no pixels, and the sum agrees with that of a tile which is
            // there but all zero.
            if (!tile) continue;
            // The last tiles may reach past the grid. A height of 150 gives 128 rows in the first
            // tile row and 22 in the second; what the tile holds beyond that is not counted.
            const int32_t rows = std::min<int32_t>(128, int32_t(grid.height) - r * 128);
            const int32_t cols = std::min<int32_t>(128, int32_t(grid.width) - c * 128);
            for (int32_t j = 0; j < rows; ++j) {
                const auto* row = TGrid::TileRow(tile, j);
                for (int32_t i = 0; i < cols; ++i) {
                    uint32_t v;
                    // One-bit rows pack eight pixels into a byte, the lowest bit leftmost: pixel
                    // 10 is bit 2 of byte 1.
                    if constexpr (TGrid::kIs1)
                        v = (row[i >> 3] >> (i & 7)) & 1;
                    else
                        v = row[i];
                    if constexpr (TGrid::kIs32)
                        if ((v >> 24) == 0) continue;
                    if (v == 0) continue;
                    // Tile position, pixel within the tile and grid offset together: tile column
                    // 1, pixel 5 and ox -30 give canvas x 103.
                    const int64_t x = int64_t(c) * 128 + i + ox, y = int64_t(r) * 128 + j + oy;
                    // x takes the upper and y the lower 32 bits, so (1, 2) and (2, 1) differ, and
                    // negative coordinates enter as their bit pattern. The value is mixed by
                    // itself first, or small pixel values would merely flip low bits of y.
                    sum += Mix((uint64_t(uint32_t(x)) << 32 | uint32_t(y)) ^ Mix(v + 0x9e3779b97f4a7c15ull));
                }
            }
        }
    return sum;
}

// Exact text, and beside it the real numbers of the objects and the selections' state bytes.
struct TDescription {
    std::string text;
    // Compared by SameReal in the order DescribeObject appends them: the points of an object, then
    // the four gradient coordinates of each of its fills.
    std::vector<double> reals;
    // One entry per selection in index order, compared by SameState.
    std::vector<int> selectionStates;
};

// Turning objects back and forth by an angle, or mirroring their points about the canvas, gives
// them back only to the last bits.
bool SameReal(double a, double b) {
    // The tolerance is absolute up to a magnitude of 1 and relative above it: 0.5 may be off by
    // 0.000001, 200 by 0.0002.
    return std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(a));
}

// State 2 stands for any mask, and two states over the same mask (the masks are compared in the
// text) are accepted when one of them is 2: the selection pen records state 2 whatever the
// selection held, and the redo record of a selection step stores 0 for a mask without tiles and 2
// for a mask with tiles in state 0; neither loses anything of the mask. Whether a state says what
// its mask holds is checked apart from this after every step.
bool SameState(int a, int b) {
    // Two unequal states, neither of them kShapeOther, still count as a difference.
    return a == b || a == CMangaSelect::kShapeOther || b == CMangaSelect::kShapeOther;
}

// The form of std::equal with four iterators compares the lengths too, so a missing point or
// selection is a difference and nothing is read past an end.
bool SameDescription(const TDescription& a, const TDescription& b) {
    return a.text == b.text &&
           std::equal(a.reals.begin(), a.reals.end(), b.reals.begin(), b.reals.end(), SameReal) &&
           std::equal(a.selectionStates.begin(), a.selectionStates.end(), b.selectionStates.begin(),
                      b.selectionStates.end(), SameState);
}

// Meant for two descriptions that SameDescription found unequal. It searches the text, then the
// states, and names the real numbers by elimination.
std::string FirstDifference(const TDescription& want, const TDescription& got) {
    std::istringstream a(want.text), b(got.text);
    std::string la, lb;
    while (true) {
        // Both texts advance in each round. When one ends earlier, ma and mb differ and the
        // surplus line of the other is reported.
        const bool ma = bool(std::getline(a, la)), mb = bool(std::getline(b, lb));
        if (!ma && !mb) break;
        if (la != lb || ma != mb) return "expected: " + la + "\n     got: " + lb;
    }
    // Stopping at the shorter list loses nothing: each selection has a line of its own in the
    // text, so a different number of them was found above.
    for (size_t i = 0; i < want.selectionStates.size() && i < got.selectionStates.size(); ++i)
        if (!SameState(want.selectionStates[i], got.selectionStates[i]))
            return "selection " + std::to_string(i) + " has state " + std::to_string(got.selectionStates[i]) +
                   " in place of " + std::to_string(want.selectionStates[i]);
    return "the real numbers of the objects differ";
}

void DescribeObject(const CMangaVector& o, std::ostringstream& s, std::vector<double>* reals) {
    // The rectangle and the number of points go into the exact text. Coordinates of points and
    // gradients go to the list compared with a tolerance, as turning there and back changes their
    // last bits.
    const TMangaVectorProp& p = o.prop;
    s << "    object kind=" << int(p.kind) << " vis=" << p.visible << " name=" << p.name
      << " color=" << p.color << " alpha=" << int(p.alpha) << " width=" << p.lineWidth << " rect=" << o.rect.x
      << ',' << o.rect.y << ',' << o.rect.width << ',' << o.rect.height << " points=" << o.points.size()
      << " base=" << o.fills.baseColor << " fills=";
    for (const auto& pt : o.points) reals->insert(reals->end(), {pt.x, pt.y});
    for (int32_t i = 0; i < o.fills.fills.count; ++i) {
        const CFillerInfo* f = o.fills.fills.Get(i);
        s << int(f->kind) << '/' << f->visible << '/' << f->gradient.colorA << '/' << f->gradient.colorB
          << ';';
        reals->insert(reals->end(), {f->gradient.pointA.x, f->gradient.pointA.y, f->gradient.pointB.x,
                                     f->gradient.pointB.y});
    }
    s << '\n';
}

// What an undo step brings back: the canvas, every layer with its properties and its pixels keyed
// by canvas position, the objects of vector layers with their fills, every selection with its
// state and mask. Which layer, object and selection are active or selected is left out: the
// steps do not record it, and undo activates what the restored record names.
TDescription Describe(const CMangaEngine& d) {
    TDescription out;
    std::ostringstream s;
    s << "canvas " << d.width << 'x' << d.height << " dpi=" << d.dpi << '\n';
    for (int32_t i = 0; i < d.GetLayerCount(); ++i) {
        const CMangaLayer& l = *d.GetLayerAt(i);
        const TMangaLayerProp& p = l.prop;
        // The id is part of the text, so a layer that undo inserts again must return under its
        // former id. The layer's offsets are not printed; they enter through the pixel sums below.
        s << "  layer " << i << " kind=" << int(l.kind) << " id=" << l.id << " group=" << l.group
          << " name=" << p.name << " mode=" << int(p.mode) << " vis=" << p.visible
          << " alpha=" << int(p.alpha) << " color=" << p.color << " draft=" << p.draft
          << " locked=" << p.locked << " clip=" << p.clipping << " mask=" << p.masking << '/' << p.maskingType
          << " protect=" << p.protectAlpha << " ht=" << int(p.halftoneType) << '/' << p.halftoneLine
          << " aa=" << int(p.aa);
        // The pixels are keyed with the layer's offset added, so a grid that was framed anew
        // around the same content gives the same line.
        switch (l.kind) {
            case CMangaLayer::kKind32:
                s << " px=" << CanvasPixels(l.tiles32, p.ofsx, p.ofsy) << '\n';
                break;
            case CMangaLayer::kKind8:
                s << " px=" << CanvasPixels(l.tiles8, p.ofsx, p.ofsy) << '\n';
                break;
            case CMangaLayer::kKind1:
                s << " px=" << CanvasPixels(l.tiles1, p.ofsx, p.ofsy) << '\n';
                break;
            default:
                s << " size=" << l.vectorWidth << 'x' << l.vectorHeight << '\n';
                for (int32_t j = 0; j < l.objects.Count(); ++j)
                    DescribeObject(*l.objects.Get(j), s, &out.reals);
                break;
        }
    }
    // Masks are keyed with offset 0, 0, as they lie on the canvas itself.
    for (int32_t i = 0; i < d.GetSelectCount(); ++i) {
        const CMangaSelect& sel = *d.GetSelectAt(i);
        s << "  selection " << i << " size=" << sel.mask.width << 'x' << sel.mask.height
          << " mask=" << CanvasPixels(sel.mask, 0, 0) << '\n';
        // Kept out of the text, because SameState accepts some pairs of unequal states.
        out.selectionStates.push_back(sel.shapeKind);
    }
    out.text = s.str();
    return out;
}

// --- One sequence ---

constexpr int32_t kMaxLayers = 7;
// Canvas sides and moves stay within a few tiles, so that a sequence costs little.
constexpr int32_t kMaxSide = 150;
// More than a tile's side of 128, so that a single move can carry content past a whole tile.
constexpr int32_t kMaxMove = 140;
// Steps that would put an object into a vector layer already holding this many return without a
// record.
constexpr int32_t kMaxObjects = 6;

// All that one run works on. Every random choice is drawn from rng, so the order of draws is part
// of the sequence: one more call of Int in a step changes what all later steps do.
struct TSequence {
    // A seed repeats its sequence within one build. The standard leaves open how the distributions
    // compute and in which order arguments are evaluated, so another compiler or library may draw
    // differently from the same seed.
    std::mt19937 rng;
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    // Handed to UndoRedo, so that the restoring code runs with a view present.
    testing_util::RecordingView view;
    CMangaUndo history;
    // The caption of every recorded step, for the failure message.
    std::vector<std::string> steps;

    explicit TSequence(uint32_t seed) : rng(seed) {}

    // What the window's notice of a changed vector object brings up to date in the document: the
    // object's thumbnails and the layer's reduced image.
    void ObjectsChanged(CMangaLayer* layer, CMangaVector* object) {
        // Null when no single object is left to refresh, as after a deletion; the layer's image is
        // renewed either way.
        if (object) {
            object->ResetThumbnail();
            object->UpdateThumbnail();
        }
        layer->MarkChanged();
        layer->UpdateVectorImage();
    }

    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    // Int(0, 99) has 100 outcomes, so 30 percent wins on 0 to 29.
    bool Coin(int32_t percent = 50) { return Int(0, 99) < percent; }
    // The top byte is set, so the colour is opaque.
    uint32_t Colour() { return 0xff000000u | uint32_t(Int(0, 0xffffff)); }
    CMangaLayer* L(int32_t i) { return doc->GetLayerAt(i); }

    // A random index of a layer that passes the test, -1 when none does.
    int32_t PickLayer(const std::function<bool(const CMangaLayer&)>& test) {
        // Candidates are gathered before one is drawn, which makes every passing layer equally
        // likely. When none passes, no random number is used up.
        std::vector<int32_t> found;
        for (int32_t i = 0; i < doc->GetLayerCount(); ++i)
            if (test(*L(i))) found.push_back(i);
        return found.empty() ? -1 : found[size_t(Int(0, int32_t(found.size()) - 1))];
    }
    int32_t PickRaster() {
        return PickLayer([](const CMangaLayer& l) { return l.IsRaster(); });
    }
    // With withObjects false an empty vector layer qualifies too, as a place to add to.
    int32_t PickVector(bool withObjects) {
        return PickLayer(
            [=](const CMangaLayer& l) { return l.IsVector() && (!withObjects || l.objects.Count() > 0); });
    }
    // A rectangle of the canvas or around it.
    NRECT CanvasRect() {
        // On a canvas 100 wide, x runs from -30 to 100 and the width from 1 to 70. Parts of the
        // rectangle, or all of it, can therefore lie outside the canvas, and callers that need it
        // inside must clip it.
        const int32_t x = Int(-30, doc->width), y = Int(-30, doc->height);
        return NRECT(x, y, Int(1, doc->width / 2 + 20), Int(1, doc->height / 2 + 20));
    }
};

// --- Setting up: a canvas with a layer of every kind holding some content, and two selections ---

void AddObject(TSequence& q, CMangaLayer* layer, int32_t index) {
    // Adds the object without recording anything: EditObjects makes its record afterwards, and
    // SetUp needs none.
    CMangaVector* o = q.doc->InsertVectorObject(layer, index);
    const int32_t kinds[] = {TMangaVectorProp::kRect, TMangaVectorProp::kEllipse, TMangaVectorProp::kPolygon,
                             TMangaVectorProp::kLine};
    o->prop.kind = int8_t(kinds[q.Int(0, 3)]);
    o->prop.name = "object " + std::to_string(q.Int(0, 999));
    o->prop.color = q.Colour();
    o->prop.visible = q.Coin(85);
    // Kinds with a point list get 2 to 5 points and keep their rectangle untouched; the others are
    // placed by the rectangle and have no points. EditObjects tells the two apart by whether
    // points is empty.
    if (o->prop.IsPointListKind()) {
        for (int k = q.Int(2, 5); k > 0; --k)
            o->points.push_back({double(q.Int(-20, q.doc->width)), double(q.Int(-20, q.doc->height))});
    } else {
        o->rect = NRECT(q.Int(-20, q.doc->width), q.Int(-20, q.doc->height), q.Int(1, 80), q.Int(1, 80));
    }
    // Up to two gradients. Moving a fill needs at least two, so only some new objects qualify for
    // that step from the start.
    for (int k = q.Int(0, 2); k > 0; --k)
        o->fills.AddGradient(q.Int(0, 50), q.Int(0, 50), q.Colour(), q.Int(0, 50), q.Int(0, 50), q.Colour(),
                             0, 0, 0);
}

void FillSomething(TSequence& q, CMangaLayer* layer) {
    const NRECT r = q.CanvasRect();
    // From canvas to grid coordinates: canvas x 10 in a layer with ofsx -30 is grid x 40.
    const int32_t x = r.x - layer->prop.ofsx, y = r.y - layer->prop.ofsy;
    switch (layer->kind) {
        case CMangaLayer::kKind32: {
            TFillInfo32 f;
            // Half of the fills lose the top bit of the alpha byte, which turns 255 into 127 and
            // gives translucent pixels.
            f.color = q.Coin() ? q.Colour() : (q.Colour() & 0x7fffffffu);
            layer->tiles32.FillRectOp(f, x, y, r.width, r.height);
            break;
        }
        case CMangaLayer::kKind8: {
            TFillInfo8 f;
            // Drawn from 1, since a fill with 0 would leave the layer without content.
            f.value = uint8_t(q.Int(1, 255));
            layer->tiles8.FillRectOp(f, x, y, r.width, r.height);
            break;
        }
        case CMangaLayer::kKind1:
            // Every third pixel of every second row is set, which gives a pattern with gaps rather
            // than a solid block.
            for (int32_t j = 0; j < r.height; j += 2)
                for (int32_t i = 0; i < r.width; i += 3) layer->tiles1.SetPixel(x + i, y + j, 1);
            break;
        default:
            for (int k = q.Int(1, 3); k > 0; --k) AddObject(q, layer, layer->objects.Count());
            break;
    }
}

void SetUp(TSequence& q) {
    const uint8_t kinds[] = {CMangaLayer::kKind1, CMangaLayer::kKind8, CMangaLayer::kKind32};
    // With sides of 20 to 150 the canvas is one or two tiles wide and high.
    q.doc->NewDocument(q.Int(20, kMaxSide), q.Int(20, kMaxSide), kinds[q.Int(0, 2)]);
    int32_t index = 0;
    q.doc->AddLayer1(&index);
    q.doc->AddLayer8(&index);
    q.doc->AddLayer32(&index);
    q.doc->AddVectorLayer(&index);
    if (q.Coin()) q.doc->AddVectorLayer(&index);
    for (int32_t i = 0; i < q.doc->GetLayerCount(); ++i) FillSomething(q, q.L(i));
    // Index 2 exists, since at least four layers were added above. The halftone is set on whatever
    // kind of layer stands there.
    if (q.Coin()) q.L(2)->SetHalftone(uint8_t(q.Int(1, 3)), q.Int(20, 80), true);
    int32_t s = 0;
    CMangaSelect* second = q.doc->AddSelection(&s);
    // The mask gets the canvas size first; the levels and the preview are resized after it.
    second->mask.Resize(q.doc->width, q.doc->height);
    second->mipmap.ResizeLevels();
    second->ResizePreview();
    // Nothing in the setup goes through the history, so the sequence starts with no step to undo.
    q.doc->selects.SetCurrent(0);
    q.doc->SetActiveLayer(0);
}

// --- The steps. Each records one undo step and makes its change, or returns having changed
// nothing when its conditions are not met. ---

using TStep = void (*)(TSequence&);

// The apply functions make the undo record themselves, from the history and caption passed to
// them, and return the changed rectangle, which the notification at the end needs. Any raster
// layer may be painted, so all three depths come up.
void Paint(TSequence& q) {
    const int32_t i = q.PickRaster();
    if (i < 0) return;
    q.doc->SetActiveLayer(i);
    if (q.Coin(30)) q.doc->selects.SetCurrent(q.Int(0, q.doc->GetSelectCount() - 1));
    // The brush mask has the size of the canvas, not that of the layer's grid, and r is used in
    // canvas coordinates.
    CImageTile8 mask;
    mask.Resize(q.doc->width, q.doc->height);
    TFillInfo8 f;
    f.value = 255;
    const NRECT r = q.CanvasRect();
    mask.FillRectOp(f, r.x, r.y, r.width, r.height);
    // A soft edge.
    for (int32_t x = r.x; x < r.Right(); ++x) mask.SetPixel(x, r.y, uint8_t(q.Int(0, 255)));
    // White is forced in a fifth of the strokes, because a random 24-bit colour would hardly ever
    // be exactly white.
    const uint32_t colour = q.Coin(20) ? 0xffffffffu : q.Colour();
    NRECT u;
    switch (q.L(i)->kind) {
        case CMangaLayer::kKind32:
            u = ApplyMaskToLayer32(colour, &mask, q.doc.get(), &q.history, "Brush (Pen)");
            break;
        case CMangaLayer::kKind8:
            u = ApplyMaskToLayer8(colour, &mask, q.doc.get(), &q.history, "Brush (Pen)");
            break;
        // PickRaster leaves only the 1-bit kind for this branch. It has two ways of painting,
        // plain and through a halftone.
        default:
            if (q.Coin(30))
                u = ApplyMaskToLayer1Halftone(colour, &mask, q.Int(20, 80), q.doc->dpi, q.doc.get(),
                                              &q.history, "Fill (Rect)");
            else
                u = ApplyMaskToLayer1(colour, &mask, q.doc.get(), &q.history, "Brush (Pen)");
            break;
    }
    NotifyLayerRectChanged(q.doc.get(), q.L(i), u.x, u.y, u.width, u.height);
    return;
}

// The change comes before the record here: the insert record names only the index at which the new
// layer landed, and that is known once the layer exists.
void AddLayer(TSequence& q) {
    if (q.doc->GetLayerCount() >= kMaxLayers) return;
    q.doc->SetActiveLayer(q.Int(0, q.doc->GetLayerCount() - 1));
    int32_t index = 0;
    switch (q.Int(0, 3)) {
        case 0:
            q.doc->AddLayer1(&index);
            break;
        case 1:
            q.doc->AddLayer8(&index);
            break;
        case 2:
            q.doc->AddLayer32(&index);
            break;
        default:
            q.doc->AddVectorLayer(&index);
            break;
    }
    q.history.PushLayerInsert(index, "Layer Add");
}

// As in AddLayer, the record follows the change and takes the index the copy was given.
void CopyLayer(TSequence& q) {
    if (q.doc->GetLayerCount() >= kMaxLayers) return;
    q.doc->SetActiveLayer(q.Int(0, q.doc->GetLayerCount() - 1));
    int32_t index = 0;
    q.doc->CopyLayer(&index);
    q.history.PushLayerInsert(index, "Layer (Copy)");
}

void DeleteLayer(TSequence& q) {
    // The last layer is not deleted, so steps that draw an index from 0 to the count minus 1 keep
    // a valid range.
    if (q.doc->GetLayerCount() < 2) return;
    const int32_t i = q.Int(0, q.doc->GetLayerCount() - 1);
    // The record is made from the layer itself and so has to come before the deletion.
    if (!q.history.PushLayerDelete(q.L(i), i, "Layer (Delete)")) return;
    q.doc->DeleteLayer(i);
    q.doc->InvalidateCanvas();
    q.doc->SetModified();
    return;
}

void ReorderLayer(TSequence& q) {
    const int32_t n = q.doc->GetLayerCount();
    if (n < 2) return;
    // Adding 1 to n - 1 and wrapping cannot lead back to from: with n = 4 and from = 3, to becomes
    // 0, 1 or 2.
    const int32_t from = q.Int(0, n - 1), to = (from + q.Int(1, n - 1)) % n;
    // The target goes first, both in the record and in MoveItem; RestoreLayerMove relies on the
    // same order.
    if (!q.history.PushLayerMove(to, from, "Layer (Insert)")) return;
    q.doc->layers.MoveItem(to, from);
    q.doc->SetActiveLayer(to);
    return;
}

void MergeLayer(TSequence& q) {
    if (q.doc->GetLayerCount() < 2) return;
    // Layer 0 has nothing beneath it to merge into, so the draw starts at 1.
    const int32_t i = q.Int(1, q.doc->GetLayerCount() - 1);
    // CanMergeDown takes no index, so layer i has to be active before it is asked.
    q.doc->SetActiveLayer(i);
    if (!q.doc->CanMergeDown()) return;
    const bool colour = q.doc->CanMergeDownWithColor() && q.Coin();
    // Both layers are recorded, for undo must bring back the lower one and insert the upper one
    // again. The variant is recorded too, since redo repeats the merge and has to choose the same
    // one.
    if (!q.history.PushLayerMerge(q.L(i), i, q.L(i - 1), i - 1, colour, "Layer (Combine)")) return;
    if (colour)
        q.doc->MergeDownWithColor(i);
    else
        q.doc->MergeDown(i);
    return;
}

void MoveLayer(TSequence& q) {
    const int32_t i = q.PickRaster();
    if (i < 0) return;
    const int32_t dx = q.Int(-kMaxMove, kMaxMove), dy = q.Int(-kMaxMove, kMaxMove);
    // Recorded while the layer still has its old frame, which undo hands to MoveLayerBack.
    if (!q.history.PushLayerOffset(q.L(i), i, dx, dy, "Move Layer")) return;
    q.L(i)->Offset(dx, dy);
    NotifyLayerChanged(q.doc.get(), q.L(i));
    return;
}

void MoveLayers(TSequence& q) {
    std::vector<int32_t> list;
    // Each layer joins by the toss of a coin, so the list is in ascending order, may mix raster
    // and vector layers, and can come out empty, in which case there is no step.
    for (int32_t i = 0; i < q.doc->GetLayerCount(); ++i)
        if (q.Coin()) list.push_back(i);
    if (list.empty()) return;
    const int32_t dx = q.Int(-kMaxMove, kMaxMove), dy = q.Int(-kMaxMove, kMaxMove);
    if (!q.history.PushLayersOffset(q.doc.get(), list, dx, dy, "Move Layers")) return;
    // The same split as in RestoreLayersOffset: a raster layer is offset as a whole, a vector
    // layer object by object. The two loops must agree, or redo would reach another state than the
    // step did.
    for (int32_t i : list) {
        CMangaLayer* layer = q.L(i);
        if (layer->IsRaster()) {
            layer->Offset(dx, dy);
        } else {
            for (int32_t j = 0; j < layer->objects.Count(); ++j) layer->objects.Get(j)->Offset(dx, dy);
        }
        NotifyLayerChangedEx(q.doc.get(), layer, layer == q.doc->GetActiveLayer());
    }
    return;
}

void LayerProperties(TSequence& q) {
    const int32_t i = q.Int(0, q.doc->GetLayerCount() - 1);
    CMangaLayer* layer = q.L(i);
    // The properties are handed over before any of them changes. The record covers prop alone, so
    // the cases below may not touch pixels or objects.
    if (!q.history.PushLayerProp(i, layer->prop, "Layer Property")) return;
    TMangaLayerProp& p = layer->prop;
    switch (q.Int(0, 5)) {
        case 0:
            p.alpha = uint8_t(q.Int(0, 255));
            p.mode = uint8_t(q.Int(0, 3));
            break;
        case 1:
            p.visible = !p.visible;
            p.name = "renamed " + std::to_string(q.Int(0, 99));
            break;
        case 2:
            p.color = q.Colour();
            break;
        case 3:
            p.clipping = q.Coin();
            p.masking = q.Coin(30);
            p.maskingType = q.Int(0, 1);
            break;
        case 4:
            p.draft = q.Coin();
            p.protectAlpha = q.Coin();
            break;
        default:
            // The halftone tiles are derived from the properties, so they are updated at once, as
            // RestoreLayerProp does after putting properties back.
            layer->SetHalftone(uint8_t(q.Int(0, 3)), q.Int(5, 120), true);
            layer->UpdateHalftoneTiles();
            break;
    }
    layer->MarkChanged();
    q.doc->InvalidateCanvas();
    return;
}

void LinkLayers(TSequence& q) {
    if (q.doc->GetLayerCount() < 2) return;
    const int32_t i = q.Int(0, q.doc->GetLayerCount() - 1);
    // A draw that hits the active layer ends without a record and without a change.
    if (i == q.doc->GetActiveLayerIndex()) return;
    // The record holds the groups of the layers by position, not only that of layer i, and
    // RestoreLinks writes the whole list back.
    if (!q.history.PushLayerLinks(q.doc.get(), "Link")) return;
    q.doc->ToggleLayerLink(i);
    return;
}

void ConvertLayer(TSequence& q) {
    const int32_t i = q.PickRaster();
    if (i < 0) return;
    // The conversions take no index and work on the active layer, which therefore must be the
    // layer the record is made of.
    q.doc->SetActiveLayer(i);
    const int32_t how = q.Int(0, 5);
    // how picks both the caption and the conversion, so this list must stay in the order of the
    // cases below.
    const char* captions[] = {"Layer (to 1bpp)", "Layer (to 8bpp)", "Layer (to 32bpp)",
                              "Layer (fix)",     "Layer (Opaque)",  "Layer (Line)"};
    // The whole layer is recorded because a conversion can change its depth, and RestorePixels
    // refuses tiles of one depth for a layer of another.
    if (!q.history.PushLayer(q.L(i), i, captions[how])) return;
    switch (how) {
        case 0:
            q.doc->ConvertLayerTo1(nullptr);
            break;
        case 1:
            q.doc->ConvertLayerTo8(q.Coin(), nullptr);
            break;
        case 2:
            q.doc->ConvertLayerTo32(nullptr);
            break;
        case 3:
            q.doc->FixLayerHalftone(nullptr);
            break;
        case 4:
            q.doc->MakeLayerOpaque(nullptr);
            break;
        default:
            q.doc->ConvertLayerToLine(q.Colour(), nullptr);
            break;
    }
    NotifyLayerChanged(q.doc.get(), q.L(i));
    return;
}

// The shared grid type ties both functions to the depth of the grid, so a flip made for another
// depth does not compile.
template <class TGrid>
void FlipGrid(TGrid* grid, bool horizontal, bool (*flipX)(TGrid*, TProgressCallback),
              bool (*flipY)(TGrid*, TProgressCallback)) {
    (horizontal ? flipX : flipY)(grid, nullptr);
}

void FlipLayer(TSequence& q) {
    const int32_t i = q.PickRaster();
    if (i < 0) return;
    CMangaLayer* layer = q.L(i);
    const bool horizontal = q.Coin();
    const char* caption = horizontal ? "Layer Edit (Mirror)" : "Layer Edit (Upside Down)";
    // The command records the layer's tiles, or the whole layer.
    const NRECT all(0, 0, layer->GetWidth(), layer->GetHeight());
    // A flip can be undone from a snapshot of the layer, through RestoreWholeLayers, or from its
    // tiles alone, through RestorePixels. The coin lets both ways be tried for each depth.
    const bool whole = q.Coin();
    bool ok = true;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            ok = whole ? q.history.PushLayer(layer, i, caption)
                       : q.history.PushTiles32(&layer->tiles32, all, i, caption);
            if (ok) FlipGrid(&layer->tiles32, horizontal, FlipTilesHorizontal32, FlipTilesVertical32);
            break;
        case CMangaLayer::kKind8:
            ok = whole ? q.history.PushLayer(layer, i, caption)
                       : q.history.PushTiles8(&layer->tiles8, all, i, caption);
            if (ok) FlipGrid(&layer->tiles8, horizontal, FlipTilesHorizontal8, FlipTilesVertical8);
            break;
        default:
            ok = whole ? q.history.PushLayer(layer, i, caption)
                       : q.history.PushTiles1(&layer->tiles1, all, i, caption);
            if (ok) FlipGrid(&layer->tiles1, horizontal, FlipTilesHorizontal1, FlipTilesVertical1);
            break;
    }
    // Without a record the grid was not flipped either, so there is nothing to notify.
    if (ok) NotifyLayerChanged(q.doc.get(), layer);
}

void TurnLayer(TSequence& q) {
    const int32_t i = q.PickRaster();
    if (i < 0) return;
    // Two quarter turns, a half turn, or any angle up to 3 radians either way. The random angle is
    // drawn even when a fixed one is chosen.
    const double angles[] = {std::numbers::pi / 2, -std::numbers::pi / 2, std::numbers::pi, q.Real(-3, 3)};
    if (!q.history.PushLayer(q.L(i), i, "Layer (Rotate)")) return;
    RotateLayer(q.L(i), angles[q.Int(0, 3)], q.Coin(), nullptr);
    NotifyLayerChanged(q.doc.get(), q.L(i));
    return;
}

void ScaleLayer(TSequence& q) {
    // Unlike the flip and the turn, this step also accepts vector layers.
    const int32_t i = q.Int(0, q.doc->GetLayerCount() - 1);
    if (!q.history.PushLayer(q.L(i), i, "Layer (Resize)")) return;
    // Each axis has its own factor, so a layer may shrink in one direction and grow in the other.
    ResampleLayer(q.L(i), q.Real(0.4, 1.6), q.Real(0.4, 1.6), false, nullptr);
    NotifyLayerChanged(q.doc.get(), q.L(i));
    return;
}

void ResizeCanvas(TSequence& q) {
    const int32_t how = q.Int(0, 2);
    // The whole document is recorded, as changing the canvas concerns its layers and selections
    // together. how selects the caption here and the operation below.
    if (!q.history.PushDocument(q.doc.get(), how == 1 ? "Trimming" : "Resize")) return;
    const int32_t w = q.Int(10, kMaxSide), h = q.Int(10, kMaxSide);
    if (how == 0) {
        q.doc->ResizeCanvasAnchored(w, h, q.Int(0, 8), nullptr);
    } else if (how == 1) {
        const int32_t x = q.Int(0, q.doc->width - 1), y = q.Int(0, q.doc->height - 1);
        // The trimming rectangle lies inside the canvas: x is at most the width minus 1, and the
        // rectangle takes no more than what remains. On a canvas 100 wide with x at 90, its width
        // is 1 to 10.
        q.doc->ResizeCanvas(NRECT(x, y, q.Int(1, q.doc->width - x), q.Int(1, q.doc->height - y)), nullptr);
    } else {
        q.doc->ResampleCanvas(w, h, nullptr);
    }
    return;
}

void TurnCanvas(TSequence& q) {
    const int32_t param = q.Int(0, kCanvasRotationCount - 1);
    const TCanvasRotationUndo& row = kCanvasRotationUndo[param];
    // Only the number of the table row is recorded. The step itself runs the row's redoCode, and
    // RestoreCanvasRotation later uses the undoCode of the same row to turn back.
    if (!q.history.PushSimple(kUndoCanvasRotate, uint8_t(param), row.caption)) return;
    q.doc->RotateCanvas(row.redoCode, nullptr);
    return;
}

void ChangeResolution(TSequence& q) {
    const int32_t dpi = q.Int(72, 1200);
    // Both resolutions are passed, since undo has to set the old one and redo the new one.
    if (!q.history.PushDpi(q.doc->dpi, dpi, "dpi")) return;
    q.doc->SetDpi(dpi);
    q.doc->RefreshResolutionDependents();
    return;
}

// Selections: the commands of the selection tools and menus.

// The end of a selection command: the state, the outline from the mask, and the notification
// over the rectangle that holds the change (wholly: the mask changed as a whole there).
void SelectionChanged(TSequence& q, CMangaSelect* s, uint8_t state, const NRECT& r, bool wholly) {
    // State and outline are in place before the notification goes out, so that whatever it updates
    // meets a finished selection.
    s->shapeKind = state;
    s->ants.Build(s->mask);
    if (wholly)
        NotifySelectionChanged(q.doc.get(), s, r.x, r.y, r.width, r.height);
    else
        NotifySelectionRectChanged(q.doc.get(), s, r.x, r.y, r.width, r.height);
}

// The mask shifted by (dx, dy), what leaves the canvas dropped; a moved rectangle or whole canvas
// may be cut by the edge or leave it.
void MoveMask(TSequence& q, CMangaSelect* s, int32_t dx, int32_t dy) {
    // The mask is both source and target of the shift. It is copied here, then emptied and filled
    // again from the copy at the offset.
    CImageTile8 former;
    former.Copy(s->mask);
    s->mask.DeleteTiles();
    TBltInfo8 copy;
    copy.mode = 2;
    BltTileRect8ToTile8(&s->mask, copy, dx, dy, &former, 0, 0, int32_t(former.width), int32_t(former.height));
    // The shift can leave tiles that hold only zeros. They are released first, because the bounds
    // passed on below are those of the tiles.
    s->mask.ReleaseEmptyTiles();
    // A full or rectangular mask may no longer be one after being cut by the edge, so the state is
    // settled from the shifted mask before SelectionChanged stores it.
    s->KeepShapeTrueToMask();
    SelectionChanged(q, s, s->shapeKind, s->mask.GetTileBounds(), true);
}

void ChangeSelection(TSequence& q) {
    const int32_t index = q.Int(0, q.doc->GetSelectCount() - 1);
    q.doc->selects.SetCurrent(index);
    CMangaSelect* s = q.doc->GetSelectAt(index);
    // The cases that may change the mask anywhere record this rectangle; adding, cutting and the
    // pen record only their own.
    const NRECT whole(0, 0, int32_t(s->mask.width), int32_t(s->mask.height));
    TFillInfo8 fill;
    // Cases 0 to 4 have one draw each, and the default takes both 5 and 6, so a shifted selection
    // comes up twice as often.
    switch (q.Int(0, 6)) {
        case 0:
            if (!q.history.PushSelection(&s->mask, whole, index, s->shapeKind, "Select (All)")) return;
            s->mask.Fill(255);
            s->shapeKind = CMangaSelect::kShapeAll;
            s->ants.Build(s->mask);
            NotifySelectionFilled(q.doc.get(), s);
            return;
        case 1:
            if (!q.history.PushSelection(&s->mask, whole, index, s->shapeKind, "Select (Clear)")) return;
            s->Clear();
            NotifySelectionCleared(q.doc.get(), s);
            return;
        case 2: {
            NRECT r;
            // Clipped to the mask, as CanvasRect may reach outside it. Without any overlap the
            // step ends here and records nothing.
            r.Intersect(q.CanvasRect(), whole);
            if (r.width <= 0 || r.height <= 0) return;
            // The whole mask is recorded although only r is filled, because DeleteTiles empties
            // the rest too.
            if (!q.history.PushSelection(&s->mask, whole, index, s->shapeKind, "Select (Rect)")) return;
            s->mask.DeleteTiles();
            fill.value = 255;
            s->mask.FillRectOp(fill, r.x, r.y, r.width, r.height);
            SelectionChanged(q, s, CMangaSelect::kShapeRect, r, true);
            return;
        }
        case 3: {
            // Adding or cutting out a rectangle, or painting soft values in (as the ellipse and
            // the selection pen do): only the rectangle is recorded.
            const NRECT r = q.CanvasRect();
            const int32_t how = q.Int(0, 2);
            const char* captions[] = {"Select (+Rect)", "Select (-Rect)", "SelectPen"};
            if (!q.history.PushSelection(&s->mask, r, index,
                                         how == 2 ? CMangaSelect::kShapeOther : s->shapeKind, captions[how]))
                return;
            if (how == 2) {
                // Every second row gets random values, zeros among them, so the mask holds soft
                // values next to untouched rows.
                for (int32_t y = r.y; y < r.Bottom(); y += 2)
                    for (int32_t x = r.x; x < r.Right(); ++x) s->mask.SetPixel(x, y, uint8_t(q.Int(0, 255)));
            } else {
                fill.value = how == 0 ? 255 : 0;
                s->mask.FillRectOp(fill, r.x, r.y, r.width, r.height);
            }
            // Pixels outside r are as before, so the narrower notification is enough, and the
            // result is no longer taken for a plain shape.
            SelectionChanged(q, s, CMangaSelect::kShapeOther, r, false);
            return;
        }
        case 4: {
            if (!q.history.PushSelection(&s->mask, whole, index, s->shapeKind, "Select (Inverse)")) return;
            CImageTile8 former;
            former.Copy(s->mask);
            // Filling first makes the mask hold pixels everywhere; each is then set to the
            // complement of its former value, so 255 becomes 0 and 100 becomes 155.
            s->mask.Fill(255);
            for (int32_t y = 0; y < whole.height; ++y)
                for (int32_t x = 0; x < whole.width; ++x)
                    s->mask.SetPixel(x, y, uint8_t(255 - former.GetPixel(x, y)));
            // Where the former mask was full, the inverse has tiles of nothing but zeros, and
            // these are given back.
            s->mask.ReleaseEmptyTiles();
            SelectionChanged(q, s, CMangaSelect::kShapeOther, whole, true);
            return;
        }
        default: {
            const int32_t dx = q.Int(-kMaxMove, kMaxMove), dy = q.Int(-kMaxMove, kMaxMove);
            if (!q.history.PushSelection(&s->mask, whole, index, s->shapeKind, "Select (Move)")) return;
            MoveMask(q, s, dx, dy);
            return;
        }
    }
}

// "Move Selected" and "Copy Selected": the selected pixels of the active layer carried by an
// offset; a move takes the selection along.
template <class TGrid>
void CarrySelected(TGrid* grid, const CImageTile8& mask, const NRECT& b, int32_t ox, int32_t oy, int32_t dx,
                   int32_t dy, bool move) {
    // A picked-up pixel with its position in the grid's coordinates, before the offset is added.
    struct TPixel {
        int32_t x, y;
        typename TGrid::Value v;
    };
    // Pixels are collected in one pass and written in a second, because source and target can
    // overlap. Written directly with dx = 1, a pixel would be picked up again at its new place and
    // smeared along the row.
    std::vector<TPixel> carried;
    // b and the mask are in canvas coordinates, so ox and oy are subtracted to reach the grid. A
    // mask value of 128 or more counts as selected; softer pixels stay where they are.
    for (int32_t y = b.y; y < b.Bottom(); ++y)
        for (int32_t x = b.x; x < b.Right(); ++x)
            if (mask.GetPixel(x, y) >= 128) {
                carried.push_back({x - ox, y - oy, grid->GetPixel(x - ox, y - oy)});
                if (move) grid->SetPixel(x - ox, y - oy, 0);
            }
    // Zero pixels are not written, so empty places within the selection do not erase what lies at
    // the target.
    for (const TPixel& p : carried)
        if (p.v) grid->SetPixel(p.x + dx, p.y + dy, p.v);
}

void MoveSelectedPixels(TSequence& q) {
    const int32_t i = q.PickRaster();
    CMangaSelect* s = q.doc->GetActiveSelect();
    if (i < 0 || !s) return;
    const NRECT b = s->mask.GetPixelBounds();
    // Nothing is selected, so no pixel could be carried and no step is made.
    if (b.IsEmpty()) return;
    q.doc->SetActiveLayer(i);
    CMangaLayer* layer = q.L(i);
    const int32_t dx = q.Int(-80, 80), dy = q.Int(-80, 80);
    const bool move = q.Coin();
    // The record must hold both the place the pixels leave and the place they reach, in layer
    // coordinates. With b.x 20, width 10, dx 50 and ofsx -30, the union spans canvas x 20 to 80,
    // which is 50 to 110 in the layer.
    NRECT u = b;
    u.Union(NRECT(b.x + dx, b.y + dy, b.width, b.height));
    u.x -= layer->prop.ofsx;
    u.y -= layer->prop.ofsy;
    // A move takes the selection along and so records it as well; a copy leaves it in place and
    // records the pixels alone.
    const bool ok = move ? q.history.PushMoveSelected(layer, i, s, u, "Move Selected")
                         : q.history.PushCopySelected(layer, i, u, "Copy Selected");
    if (!ok) return;
    const int32_t ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    switch (layer->kind) {
        case CMangaLayer::kKind32:
            CarrySelected(&layer->tiles32, s->mask, b, ox, oy, dx, dy, move);
            break;
        case CMangaLayer::kKind8:
            CarrySelected(&layer->tiles8, s->mask, b, ox, oy, dx, dy, move);
            break;
        default:
            CarrySelected(&layer->tiles1, s->mask, b, ox, oy, dx, dy, move);
            break;
    }
    // The mask follows after the pixels, because CarrySelected still reads the selection at its
    // old place.
    if (move) MoveMask(q, s, dx, dy);
    NotifyLayerRectChanged(q.doc.get(), layer, u.x, u.y, u.width, u.height);
    return;
}

// Vector objects: the object tools, the object window and its property dialogs.
void EditObjects(TSequence& q) {
    const bool adding = q.Coin(25);
    // Editing asks for a layer that has objects, so n is at least 1 below and an index can be
    // drawn; adding accepts an empty layer.
    const int32_t li = q.PickVector(!adding);
    if (li < 0) return;
    CMangaLayer* layer = q.L(li);
    const int32_t n = layer->objects.Count();
    if (adding) {
        if (n >= kMaxObjects) return;
        const int32_t index = layer->GetObjectInsertIndex();
        // The object is inserted before the record is made, as with AddLayer: the insert record is
        // given only the two indices.
        AddObject(q, layer, index);
        if (!q.history.PushVectorObjectInsert(li, index, "Vector (Add)")) return;
        q.ObjectsChanged(layer, layer->objects.Get(index));
        return;
    }
    const int32_t oi = q.Int(0, n - 1);
    CMangaVector* o = layer->objects.Get(oi);
    const int32_t what = q.Int(0, 7);
    switch (what) {
        case 0:
            // The object is recorded while it still exists. After DeleteObjects the pointer o must
            // not be used, so ObjectsChanged gets null.
            if (!q.history.PushVectorObjectDelete(o, li, oi, "Vector (Delete)")) return;
            layer->DeleteObjects({o});
            q.ObjectsChanged(layer, nullptr);
            return;
        case 1:
            if (!q.history.PushVectorObject(o, li, oi, "Anchor (Move)")) return;
            // An object without points is placed by its rectangle; otherwise one of its points is
            // moved.
            if (o->points.empty())
                o->rect = NRECT(q.Int(-20, 200), q.Int(-20, 200), q.Int(1, 90), q.Int(1, 90));
            else
                o->points[size_t(q.Int(0, int32_t(o->points.size()) - 1))] = {q.Real(-20, 200),
                                                                              q.Real(-20, 200)};
            q.ObjectsChanged(layer, o);
            return;
        case 2:
            // Only prop is recorded, so this case must leave points, rectangle and fills alone.
            if (!q.history.PushVectorProp(o->prop, li, oi, "Vector Property")) return;
            o->prop.name = "edited " + std::to_string(q.Int(0, 99));
            o->prop.color = q.Colour();
            o->prop.lineWidth = q.Int(1, 9);
            o->prop.visible = q.Coin(80);
            q.ObjectsChanged(layer, o);
            return;
        case 3: {
            if (n < 2) return;
            // Like the reordering of layers, this cannot yield oi itself: with n = 3 and oi = 2,
            // to is 0 or 1.
            const int32_t to = (oi + q.Int(1, n - 1)) % n;
            if (!q.history.PushVectorObjectMove(li, to, oi, "Vector (Insert)")) return;
            layer->objects.MoveItem(to, oi);
            SelectSingleVector(&layer->objects, to);
            q.ObjectsChanged(layer, nullptr);
            return;
        }
        case 4:
        case 5: {
            std::vector<int32_t> chosen;
            for (int32_t j = 0; j < n; ++j)
                if (q.Coin()) chosen.push_back(j);
            layer->SelectObjects(chosen);
            const bool turn = what == 5;
            // a and b serve twice: as the offset, and with 100 added as the centre of the turn,
            // which then lies between 60 and 140. The offset is recorded as real numbers but
            // applied truncated, so 12.7 moves an object by 12.
            const double a = q.Real(-40, 40), b = q.Real(-40, 40), angle = q.Real(-3, 3);
            const bool ok =
                turn ? q.history.PushVectorsRotate(layer, li, angle, a + 100, b + 100, "Rotate Layer")
                     : q.history.PushVectorsOffset(layer, li, a, b, "Move Vector");
            if (!ok) return;
            // Only objects that are both selected and visible move. The record must name exactly
            // these, since RestoreObjectsMoved goes by its list of indices and does not test
            // visibility.
            for (int32_t j = 0; j < n; ++j) {
                CMangaVector* object = layer->objects.Get(j);
                if (!object->prop.visible || !layer->objects.IsSelected(j)) continue;
                if (turn)
                    object->RotateAbout(angle, a + 100, b + 100);
                else
                    object->Offset(int32_t(a), int32_t(b));
            }
            q.ObjectsChanged(layer, nullptr);
            return;
        }
        case 6:
            // The record takes the object's fills as a whole, so it covers removing a fill, adding
            // one and changing the base colour alike.
            if (!q.history.PushFiller(o, li, oi, "Add (Filler)")) return;
            // An object without fills gets one added; with fills, the coin decides between
            // removing and adding.
            if (o->fills.fills.count > 0 && q.Coin())
                o->fills.fills.Delete(q.Int(0, o->fills.fills.count - 1));
            else
                o->fills.AddGradient(q.Int(0, 50), q.Int(0, 50), q.Colour(), q.Int(0, 50), q.Int(0, 50),
                                     q.Colour(), 0, 0, 0);
            o->fills.baseColor = q.Colour();
            q.ObjectsChanged(layer, o);
            return;
        default: {
            const int32_t m = o->fills.fills.count;
            if (m < 2) return;
            const int32_t from = q.Int(0, m - 1), to = (from + q.Int(1, m - 1)) % m;
            // Only the two positions are recorded, target first, as MoveItem takes them.
            if (!q.history.PushFillMove(li, oi, to, from, "Add (Filler)")) return;
            o->fills.fills.MoveItem(to, from);
            q.ObjectsChanged(layer, o);
            return;
        }
    }
}

// "Cut/Paste Vector": objects carried from one vector layer to another.
void CarryObjects(TSequence& q) {
    // The source needs an object to give, while the target may be empty. Drawing the same layer
    // twice makes no step.
    const int32_t a = q.PickVector(true), b = q.PickVector(false);
    if (a < 0 || b < 0 || a == b) return;
    CMangaLayer* from = q.L(a);
    CMangaLayer* to = q.L(b);
    if (to->objects.Count() >= kMaxObjects) return;
    // Both layers go into one record, so a single undo returns the object to its source and takes
    // it out of the target.
    if (!q.history.PushLayerPair(from, to, a, b, "Cut/Paste Vector")) return;
    const int32_t oi = q.Int(0, from->objects.Count() - 1);
    CMangaVector* copy = q.doc->InsertObjectAt(to, to->objects.Count());
    // Assign reads the original, so the copy is filled before the original is removed.
    copy->Assign(*from->objects.Get(oi), q.doc.get());
    q.doc->RemoveObjectAt(from, oi);
    q.ObjectsChanged(from, nullptr);
    q.ObjectsChanged(to, nullptr);
    return;
}

struct TStepKind {
    TStep step;
    int32_t weight;
};

// The weights are relative and add up to 76: painting is drawn 12 times in 76, linking once. An
// attempt whose conditions fail records nothing, so the shares among recorded steps differ
// somewhat.
const TStepKind kSteps[] = {
    {Paint, 12},           {AddLayer, 3},        {CopyLayer, 2},          {DeleteLayer, 2},
    {ReorderLayer, 2},     {MergeLayer, 3},      {MoveLayer, 6},          {MoveLayers, 3},
    {LayerProperties, 3},  {LinkLayers, 1},      {ConvertLayer, 3},       {FlipLayer, 2},
    {TurnLayer, 2},        {ScaleLayer, 2},      {ResizeCanvas, 5},       {TurnCanvas, 3},
    {ChangeResolution, 1}, {ChangeSelection, 8}, {MoveSelectedPixels, 3}, {EditObjects, 8},
    {CarryObjects, 2},
};

TStep PickStep(TSequence& q) {
    int32_t total = 0;
    for (const TStepKind& k : kSteps) total += k.weight;
    int32_t r = q.Int(0, total - 1);
    // r is counted down along the table. For r = 13 the first entry, 12, is passed and leaves 1,
    // which is below the 3 of AddLayer.
    for (const TStepKind& k : kSteps) {
        if (r < k.weight) return k.step;
        r -= k.weight;
    }
    // r starts below the total, so the loop above has already returned; this line only gives the
    // function a value on every path.
    return kSteps[0].step;
}

// Reports the first selection whose state does not fit its mask; an empty text means that all of
// them do.
std::string SelectionLies(const CMangaEngine& d) {
    for (int32_t i = 0; i < d.GetSelectCount(); ++i)
        if (!d.GetSelectAt(i)->IsShapeTrueToMask())
            return "selection " + std::to_string(i) + " has state " +
                   std::to_string(d.GetSelectAt(i)->shapeKind) + " that its mask does not hold";
    return {};
}

std::string History(const TSequence& q) {
    std::string s;
    // Numbered from 1, to match the step numbers in the messages of RunSequence.
    for (size_t i = 0; i < q.steps.size(); ++i) s += "\n  " + std::to_string(i + 1) + ": " + q.steps[i];
    return s;
}

// A refused undo or redo shows a message: one scripted answer stays ready for it while the
// sequences run, and what is left over is taken at the end, so that no other test meets it.
class TMessageAnswer {
public:
    TMessageAnswer() { platform::ClearShownMessageBoxes(); }
    // Showing a box is what takes a waiting answer from the script. Ready keeps no more than one
    // waiting, so one box is enough, and the list of shown boxes is cleared after it.
    ~TMessageAnswer() {
        if (platform::ScriptedMessageBoxAnswersLeft() > 0)
            platform::ShowMessageBoxCode(nullptr, "", "", 0, 0);
        platform::ClearShownMessageBoxes();
    }
    // A copy would run the destructor's clean-up a second time, so copying is ruled out.
    TMessageAnswer(const TMessageAnswer&) = delete;
    TMessageAnswer& operator=(const TMessageAnswer&) = delete;

    void Ready() {
        // Adds an answer only when none waits, so calling it before every undo and redo does not
        // pile them up.
        if (platform::ScriptedMessageBoxAnswersLeft() == 0) platform::PushScriptedMessageBoxAnswer(1);
    }
    static std::string Shown() {
        const auto& shown = platform::ShownMessageBoxes();
        // Quotes the latest message only; the text is empty when none was shown.
        return shown.empty() ? std::string() : " with the message \"" + shown.back().text + "\"";
    }
};

// Runs one sequence; answers an empty text or what went wrong.
std::string RunSequence(uint32_t seed) {
    // Declared before the sequence and so destroyed after it, on every return path.
    TMessageAnswer answer;
    TSequence q(seed);
    SetUp(q);
    // states[0] is the document after the setup and states[k] the one after step k, whose caption
    // is steps[k - 1]. states therefore has one entry more than steps, and both loops below rely
    // on it.
    std::vector<TDescription> states = {Describe(*q.doc)};
    const int32_t length = q.Int(5, 16);
    // Attempts that record nothing do not count towards the length, so a second limit of 400 keeps
    // the loop from running on.
    for (int32_t attempt = 0; int32_t(q.steps.size()) < length && attempt < 400; ++attempt) {
        const int32_t head = q.history.head;
        PickStep(q)(q);
        // An unchanged head means that nothing was recorded, and then the document must not have
        // changed. Switching the active layer or selection is allowed, as the description leaves
        // that out.
        if (q.history.head == head) {
            const TDescription now = Describe(*q.doc);
            if (!SameDescription(now, states.back()))
                return "a step that recorded nothing changed the document:\n" +
                       FirstDifference(states.back(), now) + History(q);
            continue;
        }
        q.steps.push_back(q.history.PeekUndo()->caption);
        states.push_back(Describe(*q.doc));
        // A state that does not fit its mask is reported right at the step that caused it, before
        // any undo can blur the cause.
        if (std::string lie = SelectionLies(*q.doc); !lie.empty()) return lie + History(q);
    }
    // Runs from the last step back to the first: undoing step k must give back states[k - 1].
    for (size_t k = states.size() - 1; k > 0; --k) {
        const int32_t before = q.history.redoOffset;
        answer.Ready();
        UndoRedo(kUndoModeUndo, nullptr, q.doc.get(), &q.view, &q.history);
        const std::string where = "undo of step " + std::to_string(k) + " (" + q.steps[k - 1] + ")";
        // An undo that was carried out lowers redoOffset by exactly one; anything else is reported
        // as refused, with the message shown, if there is one.
        if (q.history.redoOffset != before - 1)
            return where + " was refused" + TMessageAnswer::Shown() + History(q);
        const TDescription now = Describe(*q.doc);
        if (!SameDescription(now, states[k - 1]))
            return where + ":\n" + FirstDifference(states[k - 1], now) + History(q);
        if (std::string lie = SelectionLies(*q.doc); !lie.empty()) return where + ": " + lie + History(q);
    }
    // Every step is undone by now, so the document stands at states[0], and redoing step k must
    // lead to states[k].
    for (size_t k = 1; k < states.size(); ++k) {
        const int32_t before = q.history.redoOffset;
        answer.Ready();
        UndoRedo(kUndoModeRedo, nullptr, q.doc.get(), &q.view, &q.history);
        const std::string where = "redo of step " + std::to_string(k) + " (" + q.steps[k - 1] + ")";
        // The counterpart of the test in the undo loop: a redo raises redoOffset by one.
        if (q.history.redoOffset != before + 1)
            return where + " was refused" + TMessageAnswer::Shown() + History(q);
        const TDescription now = Describe(*q.doc);
        if (!SameDescription(now, states[k]))
            return where + ":\n" + FirstDifference(states[k], now) + History(q);
        if (std::string lie = SelectionLies(*q.doc); !lie.empty()) return where + ": " + lie + History(q);
    }
    return {};
}

uint32_t EnvNumber(const char* name, uint32_t fallback) {
    const char* text = std::getenv(name);
    // An unset or empty variable gives the fallback. Text that does not begin with a number is
    // read as 0 by strtoul, and a count of 0 runs no sequence at all.
    return text && *text ? uint32_t(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(UndoSequences, UndoAndRedoGiveBackEveryStateOfRandomSequences) {
    const uint32_t count = EnvNumber("SORVEL_UNDO_SEQUENCES", 300);
    const uint32_t first = EnvNumber("SORVEL_UNDO_FIRST_SEED", 1);
    int failures = 0;
    // Ends early after three failing seeds, so that a fault common to many sequences does not
    // flood the output.
    for (uint32_t seed = first; seed < first + count && failures < 3; ++seed) {
        const std::string problem = RunSequence(seed);
        if (problem.empty()) continue;
        // ADD_FAILURE marks the test as failed but lets the loop go on, so one run can show up to
        // three different seeds.
        ADD_FAILURE() << "seed " << seed << ": " << problem;
        ++failures;
    }
}

}  // namespace
}  // namespace tavu
