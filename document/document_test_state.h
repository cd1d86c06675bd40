// For tests: a readable description of everything an undo step may have to bring back (canvas,
// layers with their properties, pixels and objects, selections with their masks and states, the
// active layer and selection), so that a test compares whole documents before and after, and of
// the history around them.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>

#include "document/manga_engine.h"
#include "document/manga_undo.h"

namespace tavu::testing_util {

// FNV-1a over every pixel of the grid read through GetPixel: absent and zero tiles agree.
template <class TGrid>
uint64_t PixelHash(const TGrid& grid) {
    uint64_t h = 1469598103934665603ull;
    for (uint32_t y = 0; y < grid.height; ++y)
        for (uint32_t x = 0; x < grid.width; ++x) {
            const uint32_t v = grid.GetPixel(int32_t(x), int32_t(y));
            for (int k = 0; k < 4; ++k) h = (h ^ ((v >> (8 * k)) & 255)) * 1099511628211ull;
        }
    return h ^ (uint64_t(grid.width) << 32) ^ grid.height;
}

// Everything a 3D scene keeps: its camera and switches, the list's counters and current object, and
// every object's parameters with its geometry, numbers written with that many significant digits
// (17 tells every double apart; the native formats keep 6).
inline std::string Scene3DState(const CObjects3DList& list, const CScene3D& scene, int digits = 17) {
    std::ostringstream s;
    s.precision(digits);
    const CCamera3D& c = scene.camera;
    s << "camera " << c.ax << ',' << c.ay << ',' << c.az << " d=" << c.distance << " r=" << c.rx << ',' << c.ry
      << ',' << c.rz << " angle=" << c.angle << " culling=" << scene.culling << " shadowing=" << scene.shadowing
      << " counts=" << list.cameraCount << ',' << list.boxCount << ',' << list.planeCount << ',' << list.roofCount
      << ',' << list.stairwayCount << '\n';
    for (int32_t i = 0; i < list.Count(); ++i) {
        const CObject3D& o = *list.objects.Get(i);
        s << "  " << i << " type=" << int(o.type) << " name=" << o.name << " vis=" << o.visible
          << " color=" << o.color << " billboard=" << o.billboard << " div=" << o.divlong << ',' << o.divshort;
        if (o.type == CObject3D::kCamera) {
            const TCamera3DBlock& b = o.camera;
            s << " view=" << b.ax << ',' << b.ay << ',' << b.az << ',' << b.distance << ',' << b.rx << ',' << b.ry
              << ',' << b.rz << ',' << b.angle << " default=" << b.defaultCamera << '\n';
            continue;
        }
        s << " at=" << o.px << ',' << o.py << ',' << o.pz << " turn=" << o.rx << ',' << o.ry << ',' << o.rz
          << " box=" << o.box.x << ',' << o.box.y << ',' << o.box.z << " plane=" << o.plane.x << ',' << o.plane.z
          << " stage=" << o.stage << " roof=" << o.roof.x << ',' << o.roof.y << ',' << o.roof.z << ',' << o.roof.m
          << " stairs=" << o.stairway.x << ',' << o.stairway.y << ',' << o.stairway.z << ',' << o.stairway.n
          << " mesh=" << o.mesh.sizeX << ',' << o.mesh.sizeY << ',' << o.mesh.sizeZ << " v=";
        for (const CVertex3D& v : o.vertices.vertices) s << v.x << ':' << v.y << ':' << v.z << ';';
        s << " f=";
        for (const CFace3D& f : o.faces.faces)
            s << f.num << ':' << f.idx0 << ':' << f.idx1 << ':' << f.idx2 << ':' << (f.num == 4 ? f.idx3 : 0) << ';';
        s << '\n';
    }
    return s.str();
}

inline std::string ObjectState(const CMangaVector& o) {
    std::ostringstream s;
    s << "obj kind=" << int(o.prop.kind) << " name=" << o.prop.name << " vis=" << o.prop.visible
      << " color=" << o.prop.color << " width=" << o.prop.lineWidth << " rect=" << o.rect.x << ',' << o.rect.y
      << ',' << o.rect.width << ',' << o.rect.height << " pts=";
    for (const auto& p : o.points) s << p.x << ':' << p.y << ';';
    s << " base=" << o.fills.baseColor << " fills=";
    for (int32_t i = 0; i < o.fills.fills.count; ++i) {
        const CFillerInfo* f = o.fills.fills.Get(i);
        s << int(f->kind) << '/' << f->visible << '/' << f->gradient.colorA << ';';
    }
    if (o.objects3D)
        s << " scene3d " << Scene3DState(*o.objects3D, o.scene) << " current=" << o.objects3D->objects.GetCurrentIndex();
    return s.str();
}

// What a raster layer shows: its pixels at canvas positions over the canvas and a margin around
// it, so that re-framing the grid (moves normalise the offsets) does not count as a change.
template <class TGrid>
uint64_t CanvasHash(const TGrid& grid, const TMangaLayerProp& p, int32_t cw, int32_t ch) {
    constexpr int32_t kMargin = 256;
    uint64_t h = 1469598103934665603ull;
    for (int32_t y = -kMargin; y < ch + kMargin; ++y)
        for (int32_t x = -kMargin; x < cw + kMargin; ++x) {
            const uint32_t v = grid.GetPixel(x - p.ofsx, y - p.ofsy);
            if (v)
                h = (h ^ v ^ (uint64_t(uint32_t(x)) << 32) ^ (uint64_t(uint32_t(y)) << 16)) *
                    1099511628211ull;
        }
    return h;
}

inline std::string LayerState(const CMangaLayer& l, int32_t cw = 0, int32_t ch = 0) {
    const TMangaLayerProp& p = l.prop;
    std::ostringstream s;
    s << "layer kind=" << int(l.kind) << " id=" << l.id << " group=" << l.group << " name=" << p.name
      << " mode=" << int(p.mode) << " vis=" << p.visible << " alpha=" << int(p.alpha) << " color=" << p.color
      << " draft=" << p.draft << " locked=" << p.locked << " clip=" << p.clipping << " mask=" << p.masking
      << " ht=" << int(p.halftoneType) << '/' << p.halftoneLine;
    // Without a canvas size: the grid itself, in layer coordinates.
    if (cw == 0 && l.IsRaster())
        s << " ofs=" << p.ofsx << ',' << p.ofsy << " size=" << l.GetWidth() << 'x' << l.GetHeight();
    switch (l.kind) {
        case CMangaLayer::kKind32:
            s << " px=" << (cw ? CanvasHash(l.tiles32, p, cw, ch) : PixelHash(l.tiles32));
            break;
        case CMangaLayer::kKind8:
            s << " px=" << (cw ? CanvasHash(l.tiles8, p, cw, ch) : PixelHash(l.tiles8));
            break;
        case CMangaLayer::kKind1:
            s << " px=" << (cw ? CanvasHash(l.tiles1, p, cw, ch) : PixelHash(l.tiles1));
            break;
        default:
            s << " size=" << l.GetWidth() << 'x' << l.GetHeight();
            for (int32_t i = 0; i < l.objects.Count(); ++i)
                s << "\n    " << ObjectState(*l.objects.Get(i)) << " sel=" << l.objects.IsSelected(i);
            break;
    }
    return s.str();
}

inline std::string DocumentState(const CMangaEngine& d) {
    std::ostringstream s;
    s << "canvas " << d.width << 'x' << d.height << " dpi=" << d.dpi << " active layer "
      << d.GetActiveLayerIndex() << " active selection " << d.GetActiveSelectIndex() << '\n';
    for (int32_t i = 0; i < d.GetLayerCount(); ++i)
        s << "  " << i << ' ' << LayerState(*d.GetLayerAt(i), d.width, d.height) << '\n';
    for (int32_t i = 0; i < d.GetSelectCount(); ++i) {
        const CMangaSelect* sel = d.GetSelectAt(i);
        s << "  select " << i << " state=" << int(sel->shapeKind) << " mask=" << PixelHash(sel->mask) << '\n';
    }
    return s.str();
}

// Everything of a history that the user or the close question sees: the steps in order with their
// captions, which of them are undone, and whether the document differs from what was saved.
inline std::string HistoryState(const CMangaUndo& h) {
    std::ostringstream s;
    s << "count=" << h.count << " redo=" << h.redoOffset << " unsaved=" << h.unsavedSteps
      << " differs=" << h.DiffersFromSaved() << '\n';
    for (int32_t i = 0; i < h.count; ++i) {
        const size_t slot = size_t(CMangaUndo::Slot(h.head - h.count + i));
        s << "  " << h.undoRing[slot].caption << " kind=" << int(h.undoRing[slot].kind)
          << " memory=" << CMangaUndo::RecordMemory(h.undoRing[slot]) << '\n';
    }
    return s.str();
}

}  // namespace tavu::testing_util
