// A document holding every layer kind and every object kind, and a comparison of two documents by
// what the native formats keep, for the round-trip tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "scene3d/objects3d_list.h"
#include "support/file_services.h"

namespace tavu::native_test {

// Helpers for a test that fills a document with MakeRichDocument, writes and reads it, and passes
// the original and the reread one to ExpectSameDocument. The comparison walks from the page to its
// snap guides and layers, from each vector layer to its objects, and ends at pixels. The first
// argument is taken as the original: its kinds choose which fields are compared, so the two are
// not interchangeable. A failed ASSERT leaves just the helper it stands in, and the caller goes on
// with the next object or layer.
inline std::string TempPath(const std::string& name) { return GetTempFolder() + name; }

// Binary mode keeps the bytes as they are on disk, with no line-end translation. A file that can't
// be opened gives an empty string, just as an empty file does.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Works for any grid with width, height and GetPixel, so the 1, 8 and 32 bit tiles share it. It
// stops at the first differing pixel; a shifted 700 by 500 layer could otherwise report up to
// 350000 failures.
template <class Grid>
void ExpectSameGrid(const Grid& a, const Grid& b, const std::string& what) {
    // Sizes are asserted first because the loops read b within the bounds of a.
    ASSERT_EQ(a.width, b.width) << what;
    ASSERT_EQ(a.height, b.height) << what;
    for (int32_t y = 0; y < int32_t(a.height); ++y)
        for (int32_t x = 0; x < int32_t(a.width); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                ADD_FAILURE() << what << " differs at " << x << "," << y;
                return;
            }
}

// A mesh object of the unit square's four corners and one quadrilateral, sized 50 on every axis.
inline CObject3D* AddSquareMesh(CObjects3DList* list) {
    int32_t o = 0;
    CObject3D* mesh = list->AddObject(&o);
    mesh->type = CObject3D::kMesh;
    for (int i = 0; i < 4; ++i) {
        CVertex3D vertex;
        // The low bit of i gives x and the next bit y, so vertices 0 to 3 are (0,0), (1,0), (0,1)
        // and (1,1).
        vertex.x = i & 1;
        vertex.y = i >> 1;
        mesh->vertices.AddCopy(vertex);
    }
    // The leading 4 is the corner count. The order 0, 1, 3, 2 walks around the square; 0, 1, 2, 3
    // would cross its middle.
    mesh->faces.AddCopy(CFace3D{4, 0, 1, 3, 2, {}});
    mesh->mesh.sizeX = mesh->mesh.sizeY = mesh->mesh.sizeZ = 50;
    return mesh;
}

// The new object becomes the layer's current one and takes over the layer's owner. It has no shape
// yet: the caller gives it one with a Set or Init call on the returned pointer.
inline CMangaVector* AddObject(CMangaLayer* layer) {
    int32_t index = 0;
    CMangaVector* v = layer->objects.AddNew(&index);
    layer->objects.SetCurrent(index);
    v->SetOwner(layer->owner);
    return v;
}

// Every kind of layer and object, with offsets, properties and guides that differ from the defaults.
inline std::unique_ptr<CMangaEngine> MakeRichDocument() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(700, 500, CMangaLayer::kKind32);
    doc->SetDpi(350);
    CMangaLayer* l32 = doc->GetActiveLayer();
    // The row wraps at the page height: i = 72 gives 504 % 500 = 4. The largest colour part, 399 *
    // 977 = 0x5F2BF, stays below the top byte, so each pixel remains opaque.
    for (int32_t i = 0; i < 400; ++i) l32->tiles32.SetPixel(i, (i * 7) % 500, 0xff000000u | uint32_t(i * 977));
    l32->prop.name = "\x83\x8C\x83\x43\x83\x84";  // "レイヤ" in Shift-JIS
    l32->prop.mode = 1;
    l32->prop.alpha = 120;
    l32->prop.locked = true;
    l32->group = 3;

    int32_t index = 0;
    CMangaLayer* l8 = doc->AddLayer8(&index);
    // The | 1 keeps each value above zero: i = 256 would be cut to 0 in a byte, but is stored as
    // 1. The column wraps too, with i = 234 giving 702 % 700 = 2.
    for (int32_t i = 0; i < 300; ++i) l8->tiles8.SetPixel((i * 3) % 700, i, uint8_t(i | 1));
    l8->prop.color = 0xff204080;
    l8->SetHalftone(2, 45, true);
    l8->prop.clipping = true;
    l8->prop.visible = false;

    CMangaLayer* l1 = doc->AddLayer1(&index);
    // The layer is 956 by 628, larger than the page, and the negative offsets below put its right
    // and bottom edges on the page's. It needs this size before the pixels are set, because rows
    // up to 599 lie beyond the page height of 500.
    l1->SetUpEmpty(CMangaLayer::kKind1, 700 + 256, 500 + 128);
    for (int32_t i = 0; i < 600; ++i) l1->tiles1.SetPixel(i, i % 600, 1);
    l1->prop.ofsx = -256;
    l1->prop.ofsy = -128;
    l1->prop.color = 0xff800000;
    l1->prop.masking = true;
    l1->prop.maskingType = 1;
    l1->prop.draft = true;
    l1->prop.protectAlpha = true;

    CMangaLayer* lv = doc->AddVectorLayer(&index);
    lv->prop.aa = 2;
    // Differs on purpose from the 11 objects added below, so a reader that counted the objects
    // instead of reading the stored number would fail the comparison.
    lv->vectorCount = 17;
    CMangaVector* v = AddObject(lv);
    v->SetRect(10, 20, 30, 40);
    v->prop.round = true;
    v->prop.roundRate = 0.25;
    v->prop.color = 0xff336699;
    v->prop.name = "box";
    v->fills.AddGradient(1.5, 2, 0xffff0000, 30, 40.5, 0xff00ff00, 1, 2, 1);
    AddObject(lv)->SetEllipse(-5, 6, 70, 80);
    AddObject(lv)->SetFrameRect(100, 100, 50, 60, 4);
    v = AddObject(lv);
    // Negative and fractional coordinates show a lost sign or a rounding to whole numbers. All of
    // them are exact in binary, so a correct decimal text gives back the same doubles.
    v->SetPolygon({{1.5, 2}, {3.25, -4.125}, {9, 9}}, true, 0.5);
    v->prop.oddEven = true;
    AddObject(lv)->SetFrame({{0, 0}, {100, 0}, {100, 100}}, 3);
    AddObject(lv)->SetLine({{5, 5}, {50, 60}, {70, 10}}, false, 0.5, 2);
    v = AddObject(lv);
    v->SetStroke({{1, 2, 0.5}, {3, 4, 1}}, 5, 0.25, true);
    v->prop.alpha = 200;
    v = AddObject(lv);
    CImageTile8 picture;
    // Width and height differ, so swapping them shows. The diagonal fits the shorter side and runs
    // from 200 down to 131.
    picture.Resize(90, 70);
    for (int32_t i = 0; i < 70; ++i) picture.SetPixel(i, i, uint8_t(200 - i));
    v->SetImageTiles8(picture, TMangaVectorProp::kImage);
    v->SetPosition(-30, 40);
    v->prop.zoomx = 1.5;
    v->prop.repeaty = 3;
    v = AddObject(lv);
    v->InitText("");
    v->text.AddLine("Ab");
    // An empty line between filled ones must come back as an entry of its own; a reader that
    // skipped it would shorten the list and fail.
    v->text.AddLine("");
    v->text.AddLine("\x82\xa0");  // a Japanese line
    v->text.cs = 24;
    v->text.bold = true;
    v->text.align = 2;
    v->text.edgePixel = 2;
    v->text.edgeColor = 0xff00ff00;
    v->text.rotRad = 0.25;
    v->prop.aa = true;
    // Called after the text settings, since the comparison checks the rendered pixels as well as
    // the fields; a setting changed later would not be in those pixels.
    v->RenderText();
    v->SetPosition(40, 50);
    v = AddObject(lv);
    v->InitComicPage("page");
    v->prop.comicPage.SetDoujinshiSize();
    v->prop.comicPage.open = true;
    v->prop.comicPage.openOffset = 0.5;
    v = AddObject(lv);
    v->InitScene3D("scene");
    v->rect = NRECT(10, 10, 320, 240);
    v->scene.culling = true;
    v->scene.camera.distance = 450;
    v->scene.camera.rz = 0.125;
    v->scene.camera.UpdateEye();
    int32_t o = 0;
    CObject3D* box = v->objects3D->AddObject(&o);
    box->color = 0xff00ff00;
    box->SetBox(10, 20, 30);
    box->px = 5;
    box->name = "box1";
    CObject3D* camera = v->objects3D->AddObject(&o);
    camera->type = CObject3D::kCamera;
    camera->camera = {1, 2, 3, 400, 0.1, 0.2, 0.3, 60, true};
    // Adds a triangle to the quadrilateral, so the mesh has two faces with different corner counts
    // over the same four vertices. The last 0 only fills the fourth index, which a count of 3
    // leaves unused.
    AddSquareMesh(v->objects3D.get())->faces.AddCopy(CFace3D{3, 0, 1, 2, 0, {}});
    v->objects3D->boxCount = 1;
    v->objects3D->objects.SetCurrent(0);

    CSnapData para;
    para.name = "p";
    para.angle = 0.5;
    CSnapData vanish;
    vanish.name = "v";
    vanish.kind = CSnapData::kRadial;
    vanish.radialKind = 1;
    vanish.points[0] = {1, 2};
    vanish.points[1] = {3, 4};
    // Two points are given values and the other two keep those of a new CSnapData, yet the
    // comparison looks at all four.
    vanish.pointCount = 4;
    CSnapData curve;
    curve.name = "c";
    curve.kind = CSnapData::kCurve;
    curve.ellipse = true;
    curve.curvePoints = {{1, 1}, {2, 3}};
    CSnapData circle;
    circle.kind = CSnapData::kCircle;
    circle.centerX = 40;
    circle.centerY = -3;
    doc->snaps = {para, vanish, curve, circle};
    // Comes last because adding a layer makes that layer active. Index 1 is neither the first nor
    // the last of the four, so a reader that leaves the active layer at either end is noticed.
    doc->SetActiveLayer(1);
    return doc;
}

inline void ExpectSameObject(const CMangaVector& a, const CMangaVector& b, int32_t i) {
    const std::string what = "object " + std::to_string(i);
    const TMangaVectorProp &p = a.prop, &q = b.prop;
    EXPECT_EQ(p.kind, q.kind) << what;
    // Only the original gets its top byte forced to 0xff: 0x00336699 in a must come back as
    // 0xff336699, and a reread colour that isn't opaque fails.
    EXPECT_EQ(p.color | 0xff000000u, q.color) << what;
    EXPECT_EQ(p.visible, q.visible) << what;
    EXPECT_EQ(p.alpha, q.alpha) << what;
    EXPECT_EQ(p.aa, q.aa) << what;
    // A text object is named after its first line when read, so its name is checked against the
    // lines further down.
    if (p.kind != TMangaVectorProp::kText) {
        EXPECT_EQ(p.name, q.name) << what;
    }
    EXPECT_EQ(p.lineWidth, q.lineWidth) << what;
    if (p.kind != TMangaVectorProp::kLine) {
        EXPECT_EQ(p.round, q.round) << what;
        EXPECT_DOUBLE_EQ(p.roundRate, q.roundRate) << what;
    }
    EXPECT_EQ(p.oddEven, q.oddEven) << what;
    if (p.IsRectKind()) {
        EXPECT_EQ(a.rect.x, b.rect.x) << what;
        EXPECT_EQ(a.rect.y, b.rect.y) << what;
        EXPECT_EQ(a.rect.width, b.rect.width) << what;
        EXPECT_EQ(a.rect.height, b.rect.height) << what;
    }
    ASSERT_EQ(a.points.size(), b.points.size()) << what;
    for (size_t k = 0; k < a.points.size(); ++k) {
        EXPECT_DOUBLE_EQ(a.points[k].x, b.points[k].x) << what;
        EXPECT_DOUBLE_EQ(a.points[k].y, b.points[k].y) << what;
    }
    ASSERT_EQ(a.strokePoints.size(), b.strokePoints.size()) << what;
    for (size_t k = 0; k < a.strokePoints.size(); ++k) {
        EXPECT_DOUBLE_EQ(a.strokePoints[k].x, b.strokePoints[k].x) << what;
        EXPECT_DOUBLE_EQ(a.strokePoints[k].pressure, b.strokePoints[k].pressure) << what;
    }
    if (p.kind == TMangaVectorProp::kImage) {
        EXPECT_EQ(p.dpi, q.dpi) << what;
        EXPECT_DOUBLE_EQ(p.zoomx, q.zoomx) << what;
        EXPECT_EQ(p.repeaty, q.repeaty) << what;
        EXPECT_EQ(a.rasterDepth, b.rasterDepth) << what;
        // The depth check above doesn't stop the function, so both depths are tested before the 8
        // bit tiles are read.
        if (a.rasterDepth == 8 && b.rasterDepth == 8) ExpectSameGrid(a.tiles8, b.tiles8, what);
    }
    if (p.kind == TMangaVectorProp::kText) {
        EXPECT_EQ(a.text.lines, b.text.lines);
        EXPECT_EQ(q.name, a.text.lines.empty() ? "" : a.text.lines[0]);
        EXPECT_DOUBLE_EQ(a.text.cs, b.text.cs);
        EXPECT_EQ(a.text.bold, b.text.bold);
        EXPECT_EQ(a.text.align, b.text.align);
        EXPECT_EQ(a.text.edgePixel, b.text.edgePixel);
        EXPECT_EQ(a.text.edgeColor, b.text.edgeColor);
        EXPECT_DOUBLE_EQ(a.text.rotRad, b.text.rotRad);
        EXPECT_EQ(a.rasterDepth, b.rasterDepth);
        if (a.rasterDepth == 32 && b.rasterDepth == 32) ExpectSameGrid(a.tiles32, b.tiles32, what);
    }
    if (p.kind == TMangaVectorProp::kComicPage) {
        EXPECT_DOUBLE_EQ(p.comicPage.innerWidth, q.comicPage.innerWidth) << what;
        EXPECT_DOUBLE_EQ(p.comicPage.outerHeight, q.comicPage.outerHeight) << what;
        EXPECT_EQ(p.comicPage.open, q.comicPage.open) << what;
        EXPECT_DOUBLE_EQ(p.comicPage.openOffset, q.comicPage.openOffset) << what;
    }
    if (p.kind == TMangaVectorProp::kScene3D) {
        // Asserted because the checks below dereference both lists. A missing one also ends the
        // comparison of this object, fills included.
        ASSERT_TRUE(a.objects3D && b.objects3D);
        EXPECT_EQ(a.scene.culling, b.scene.culling);
        EXPECT_DOUBLE_EQ(a.scene.camera.distance, b.scene.camera.distance);
        EXPECT_DOUBLE_EQ(a.scene.camera.rz, b.scene.camera.rz);
        EXPECT_EQ(a.objects3D->boxCount, b.objects3D->boxCount);
        ASSERT_EQ(a.objects3D->Count(), b.objects3D->Count());
        for (int32_t k = 0; k < a.objects3D->Count(); ++k) {
            const CObject3D *x = a.objects3D->objects.Get(k), *y = b.objects3D->objects.Get(k);
            EXPECT_EQ(x->type, y->type);
            EXPECT_EQ(x->name, y->name);
            EXPECT_DOUBLE_EQ(x->px, y->px);
            // Box and camera values are compared whatever the type, so a camera's box and a box's
            // camera must match as well.
            EXPECT_DOUBLE_EQ(x->box.y, y->box.y);
            EXPECT_EQ(x->camera.defaultCamera, y->camera.defaultCamera);
            EXPECT_DOUBLE_EQ(x->camera.angle, y->camera.angle);
            if (x->type != CObject3D::kCamera) {
                EXPECT_EQ(x->color, y->color);
            }
            EXPECT_EQ(x->vertices.Count(), y->vertices.Count());
            EXPECT_EQ(x->faces.Count(), y->faces.Count());
        }
    }
    ASSERT_EQ(a.fills.fills.count, b.fills.fills.count) << what;
    for (int32_t k = 0; k < a.fills.fills.count; ++k) {
        const CFillerInfo *x = a.fills.fills.Get(k), *y = b.fills.fills.Get(k);
        EXPECT_EQ(x->visible, y->visible);
        EXPECT_DOUBLE_EQ(x->gradient.pointA.x, y->gradient.pointA.x);
        EXPECT_EQ(x->gradient.colorB, y->gradient.colorB);
        EXPECT_EQ(x->gradient.shape, y->gradient.shape);
        EXPECT_EQ(x->gradient.wrap, y->gradient.wrap);
        EXPECT_EQ(x->gradient.fill, y->gradient.fill);
    }
}

inline void ExpectSameLayerObjects(const CMangaLayer& a, const CMangaLayer& b) {
    // Objects are paired by position, so a changed drawing order fails even when the same objects
    // are present.
    ASSERT_EQ(a.objects.Count(), b.objects.Count());
    for (int32_t i = 0; i < a.objects.Count(); ++i) ExpectSameObject(*a.objects.Get(i), *b.objects.Get(i), i);
}

inline void ExpectSameDocument(const CMangaEngine& a, const CMangaEngine& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.GetDpi(), b.GetDpi());
    EXPECT_EQ(a.layerCount, b.layerCount);
    // The creation time, like the revision and the layer ids below, has to come from the file; a
    // reader that made new ones would fail here.
    EXPECT_EQ(a.createTime, b.createTime);
    EXPECT_EQ(a.rev, b.rev);
    EXPECT_EQ(a.GetActiveLayerIndex(), b.GetActiveLayerIndex());
    ASSERT_EQ(a.snaps.size(), b.snaps.size());
    for (size_t i = 0; i < a.snaps.size(); ++i) {
        const CSnapData &x = a.snaps[i], &y = b.snaps[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.radialKind, y.radialKind);
        EXPECT_DOUBLE_EQ(x.angle, y.angle);
        EXPECT_EQ(x.centerX, y.centerX);
        EXPECT_EQ(x.centerY, y.centerY);
        EXPECT_EQ(x.ellipse, y.ellipse);
        EXPECT_EQ(x.curvePoints.size(), y.curvePoints.size());
        // Runs over all four points whatever pointCount says, so unused ones must agree too.
        for (int k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(x.points[k].y, y.points[k].y);
    }
    ASSERT_EQ(a.GetLayerCount(), b.GetLayerCount());
    for (int32_t i = 0; i < a.GetLayerCount(); ++i) {
        const CMangaLayer &x = *a.GetLayerAt(i), &y = *b.GetLayerAt(i);
        const TMangaLayerProp &p = x.prop, &q = y.prop;
        EXPECT_EQ(x.kind, y.kind) << i;
        EXPECT_EQ(x.id, y.id) << i;
        EXPECT_EQ(x.group, y.group) << i;
        EXPECT_EQ(p.name, q.name) << i;
        EXPECT_EQ(p.mode, q.mode) << i;
        EXPECT_EQ(p.alpha, q.alpha) << i;
        EXPECT_EQ(p.visible, q.visible) << i;
        EXPECT_EQ(p.locked, q.locked) << i;
        EXPECT_EQ(p.protectAlpha, q.protectAlpha) << i;
        EXPECT_EQ(p.clipping, q.clipping) << i;
        EXPECT_EQ(p.masking, q.masking) << i;
        EXPECT_EQ(p.maskingType, q.maskingType) << i;
        EXPECT_EQ(p.draft, q.draft) << i;
        EXPECT_EQ(p.ofsx, q.ofsx) << i;
        EXPECT_EQ(p.ofsy, q.ofsy) << i;
        if (!x.IsVector()) {
            EXPECT_EQ(x.GetWidth(), y.GetWidth()) << i;
        }
        if (x.kind != CMangaLayer::kKind32 && x.IsRaster()) {
            EXPECT_EQ(p.color, q.color) << i;
        }
        if (x.kind == CMangaLayer::kKind8) {
            EXPECT_EQ(p.halftoneType, q.halftoneType);
            EXPECT_EQ(p.halftoneLine, q.halftoneLine);
        }
        if (x.IsVector()) {
            EXPECT_EQ(p.aa, q.aa);
            EXPECT_EQ(x.vectorCount, y.vectorCount);
            ExpectSameLayerObjects(x, y);
        }
        // The kind of x alone picks the grid. If y has another kind, already reported above, its
        // grid of x's kind is still the one compared.
        if (x.kind == CMangaLayer::kKind32) ExpectSameGrid(x.tiles32, y.tiles32, "layer " + std::to_string(i));
        if (x.kind == CMangaLayer::kKind8) ExpectSameGrid(x.tiles8, y.tiles8, "layer " + std::to_string(i));
        if (x.kind == CMangaLayer::kKind1) ExpectSameGrid(x.tiles1, y.tiles1, "layer " + std::to_string(i));
    }
}

}  // namespace tavu::native_test
