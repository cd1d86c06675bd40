/*
 * Checks that a vector object starts from known defaults and that Assign gives a copy which shares
 * nothing with its source. The helpers build an image object and a 3D scene object, the two kinds
 * with the most owned data: raster, reduced levels and source bytes for one, object list and
 * camera for the other. The copy tests fill a source, assign it, then change or destroy the source
 * and read the copy again, so shared storage shows up as a changed value or a bad access. The rest
 * pin down array capacity, the per-kind predicate table and the thumbnail depth.
 */
#include "vector/manga_vector.h"

#include <gtest/gtest.h>

#include <memory>

#include "image/class_array.h"

using namespace tavu;

namespace {

using K = TMangaVectorProp;

// Objects keep the address of this canvas as their owner, so a test declares the document before
// the objects that use it, and it is then destroyed after them.
struct ObjectDoc {
    CObjectCanvas canvas;
    explicit ObjectDoc(int32_t w = 100, int32_t h = 80) {
        canvas.width = w;
        canvas.height = h;
    }
};

// A 100 x 50 image raster with a few pixels, made into an image object.
void MakeImage(CMangaVector& v, CObjectCanvas* doc) {
    // The size halves evenly to 50 x 25 for the first reduced level. The pixel at (99, 49) is the
    // last of the grid, so a copy that loses its right or bottom edge is noticed.
    CImage32 pic(100, 50);
    pic.Fill(0);
    pic.SetPixel(3, 4, 0xff112233);
    pic.SetPixel(99, 49, 0xff445566);
    v.SetOwner(doc);
    ASSERT_TRUE(v.SetImage32(pic, K::kImage));
    // The bytes are stored as given beside the raster; the tests compare only their number and one
    // value, so a complete picture file is not needed.
    const uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
    ASSERT_TRUE(v.SetPictureData(bytes, sizeof bytes, "png"));
}

// A 3D scene object with two boxes, the first current.
void MakeScene(CMangaVector& v) {
    v.InitScene3D("scene");
    for (int i = 0; i < 2; ++i) {
        // The list owns the new object. The widths differ, 10 for "a" and 11 for "b", so a copy
        // that repeats or swaps the boxes can be told from a right one.
        CObject3D* o = v.objects3D->AddObject(nullptr);
        ASSERT_NE(o, nullptr);
        o->SetBox(10.0 + i, 20, 30);
        o->name = i == 0 ? "a" : "b";
    }
    v.objects3D->objects.SetCurrent(0);
    // UpdateEye must follow the new distance: the eye position is derived from it, and the copy
    // test compares both.
    v.scene.camera.distance = 123;
    v.scene.camera.UpdateEye();
    v.scene.culling = true;
}

}  // namespace

// A vector layer's object array: 1024 objects, each with its own fills, created through the
// default constructor and destroyed with the array (the leak checker sees anything left behind).
TEST(MangaVector, LayerArrayRefusesTheObjectBeyondItsCapacity) {
    auto objects = std::make_unique<class_array2<CMangaVector, 1024>>();
    for (int i = 0; i < 1024; ++i) {
        // Starting from -1 shows that AddNew itself writes the slot number.
        int32_t index = -1;
        CMangaVector* v = objects->items.AddNew(&index);
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(index, i);
        // A fill and a point list give each object memory of its own, so a destructor that is
        // skipped leaves something to find.
        v->fills.AddFill(nullptr);
        v->points.resize(3);
    }
    int32_t index = -1;
    EXPECT_EQ(objects->items.AddNew(&index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(objects->items.count, 1024);
    objects->items.Clear();
    EXPECT_EQ(objects->items.count, 0);
}

TEST(MangaVectorProp, DefaultsAndPagePresets) {
    TMangaVectorProp p;
    // The fields are changed first, since otherwise a SetDefault that did nothing would pass on
    // the constructor's values.
    p.kind = K::kRect;
    p.name = "x";
    p.comicPage.open = true;
    p.lineWidth = 9;
    p.SetDefault();
    EXPECT_EQ(p.kind, 0);
    EXPECT_TRUE(p.name.empty());
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.color, 0xff000000u);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.lineWidth, 1);
    EXPECT_EQ(p.roundRate, 1.0);
    EXPECT_EQ(p.dpi, 600);
    EXPECT_EQ(p.zoomx, 1.0);
    EXPECT_EQ(p.zoomy, 1.0);
    EXPECT_EQ(p.repeatx, 1);
    EXPECT_EQ(p.repeaty, 1);
    EXPECT_TRUE(p.pressureWidth);
    EXPECT_FALSE(p.cutMark);
    const TComicPageProp& c = p.comicPage;
    EXPECT_EQ(c.innerWidth, 18.0);
    EXPECT_EQ(c.innerHeight, 27.0);
    EXPECT_EQ(c.outerWidth, 22.0);
    EXPECT_EQ(c.outerHeight, 31.0);
    EXPECT_EQ(c.cutSize, 0.3);
    EXPECT_FALSE(c.open);

    // The preset replaces more than the sizes: it also closes an open page and clears its offset,
    // which is why both are set beforehand.
    TComicPageProp d;
    d.open = true;
    d.openOffset = 0.5;
    d.SetDoujinshiSize();
    EXPECT_EQ(d.innerWidth, 15.0);
    EXPECT_EQ(d.innerHeight, 22.0);
    EXPECT_EQ(d.outerWidth, 18.2);
    EXPECT_EQ(d.outerHeight, 25.7);
    EXPECT_EQ(d.cutSize, 0.3);
    EXPECT_FALSE(d.open);
    EXPECT_EQ(d.openOffset, 0.0);
}

// Every kind against every predicate, and the type name the document files give it.
TEST(MangaVectorProp, KindPredicatesAndTypeNames) {
    struct Row {
        int8_t kind;
        const char* name;
        // One column per predicate; any character but '-' means true, and the letters only help
        // the reader. For "frect", "RSB---L--M" says rect, rectShape, box, lineWidth and movable,
        // but not shape.
        const char* flags;  // rect, rectShape, box, pointList, stroke, path, lineWidth, round, shape, movable
    };
    const Row rows[] = {
        {0, nullptr, "---------M"},   {1, "rect", "RSB----RHM"},  {2, "poly", "---P-A-RHM"},
        {3, "ellipse", "RSB-----HM"}, {4, nullptr, "--------HM"}, {5, "frame", "---P-AL-HM"},
        {6, "frect", "RSB---L--M"},   {11, "img", "R--------M"},  {12, "text", "R--------M"},
        {20, nullptr, "----TAL-HM"},  {21, "line", "---P-AL-HM"}, {30, "comic", "----------"},
        {31, "3d", "R-B------M"},
    };
    for (const Row& r : rows) {
        TMangaVectorProp p;
        p.kind = r.kind;
        // The order here must match the columns of the flags string, as the loop pairs them by
        // index alone.
        const bool got[] = {p.IsRectKind(),   p.IsRectShapeKind(), p.IsBoxKind(),    p.IsPointListKind(),
                            p.IsStrokeKind(), p.IsPathKind(),      p.HasLineWidth(), p.HasRoundCorners(),
                            p.IsShapeKind(),  p.IsMovableKind()};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(got[i], r.flags[i] != '-') << "kind " << int(r.kind) << " test " << i;
        if (r.name) {
            EXPECT_STREQ(VectorKindTypeName(r.kind), r.name);
            EXPECT_EQ(VectorKindFromTypeName(r.name), r.kind);
        } else {
            EXPECT_EQ(VectorKindTypeName(r.kind), nullptr) << int(r.kind);
        }
    }
    // The lookup is case-sensitive, and an unknown name gives 0, the kind of a new object.
    EXPECT_EQ(VectorKindFromTypeName("Rect"), 0);
}

TEST(MangaVector, NewObjectIsEmpty) {
    CMangaVector v;
    EXPECT_EQ(v.owner, nullptr);
    EXPECT_EQ(v.prop.kind, 0);
    EXPECT_EQ(v.rasterDepth, 0);
    EXPECT_TRUE(v.rect.IsEmpty());
    EXPECT_EQ(v.objects3D, nullptr);
    EXPECT_EQ(v.fills.fills.count, 0);
    EXPECT_EQ(v.rot, 0);
    EXPECT_EQ(v.rotationTotal, 0);
    EXPECT_EQ(v.scene.nearZ, 2.0);
    EXPECT_TRUE(v.scene.viewRect == NRECT(0, 0, 640, 480));
}

TEST(MangaVector, AssignedImageHasItsOwnRasterLevelsAndSourceFile) {
    ObjectDoc doc;
    ObjectDoc other;
    auto src = std::make_unique<CMangaVector>();
    MakeImage(*src, &doc.canvas);
    src->prop.zoomx = 0.5;
    src->prop.cutMark = true;
    src->prop.comicPage.openOffset = 1.5;
    src->rot = 0.25;
    src->rotationTotal = 1.0;
    src->fills.AddGradient(0, 0, 0xff000000, 10, 0, 0xffffffff, 0, 0, 0);

    CMangaVector copy;
    // The owner comes from the second argument, not from the source, so an object can move to
    // another document.
    ASSERT_TRUE(copy.Assign(*src, &other.canvas));
    EXPECT_EQ(copy.owner, &other.canvas);
    EXPECT_EQ(copy.prop.kind, K::kImage);
    EXPECT_EQ(copy.prop.zoomx, 0.5);
    EXPECT_TRUE(copy.prop.cutMark);
    EXPECT_EQ(copy.prop.comicPage.openOffset, 1.5);
    EXPECT_EQ(copy.rot, 0.25);
    EXPECT_EQ(copy.rotationTotal, 1.0);
    // The rectangle stays at the raster's 100 x 50 although zoomx is 0.5: the zoom was written
    // straight into the properties, and Assign does not apply it to the rectangle.
    EXPECT_TRUE(copy.rect == NRECT(0, 0, 100, 50));
    EXPECT_EQ(copy.fills.fills.count, 1);
    EXPECT_EQ(copy.rasterDepth, 32);
    EXPECT_EQ(copy.pictureExt, "png");
    EXPECT_EQ(copy.GetSourceExt(), "png");
    ASSERT_EQ(copy.pictureData.size(), 4u);
    EXPECT_EQ(copy.pictureData[1], 'P');
    EXPECT_EQ(copy.tiles32.GetPixel(3, 4), 0xff112233u);
    EXPECT_EQ(copy.tiles32.GetPixel(99, 49), 0xff445566u);
    // The reduced levels belong to the copy and are built from its own grid.
    ASSERT_NE(copy.mipmap32.levels[1], nullptr);
    // Level 0 is a pointer to the object's own full-size grid. Copied as it stands, it would point
    // into the source and dangle once that is deleted.
    EXPECT_EQ(copy.mipmap32.levels[0], &copy.tiles32);
    EXPECT_EQ(copy.mipmap32.levels[1]->width, 50u);
    EXPECT_EQ(copy.mipmap32.levels[1]->height, 25u);
    // Pixel (3, 4) falls into (1, 2) at half size. Its neighbours there are empty and may thin the
    // colour, so the test asks only for a value other than 0.
    EXPECT_NE(copy.mipmap32.levels[1]->GetPixel(1, 2), 0u);

    // Independent: changing or deleting the source leaves the copy as it was.
    src->tiles32.SetPixel(3, 4, 0);
    src->pictureData.clear();
    src.reset();
    EXPECT_EQ(copy.tiles32.GetPixel(3, 4), 0xff112233u);
    EXPECT_EQ(copy.pictureData.size(), 4u);
}

TEST(MangaVector, AssignedRectangleTakesNoRasterAndNoCaches) {
    CMangaVector src;
    src.tiles32.Resize(10, 10);
    src.tiles32.SetPixel(1, 1, 0xffffffff);
    src.rasterDepth = 32;
    src.SetRect(1, 2, 3, 4);
    // These are results of drawing, filled in after SetRect so that it cannot be what empties
    // them. A copy must start without them, or it could be picked by a polygon from the source's
    // view.
    src.outline.assign(9, {1, 1});
    src.shapePoints.assign(4, {2, 2});
    src.viewShapePoints.assign(4, {2, 2});
    src.shape.rings.resize(2);

    CMangaVector copy;
    ASSERT_TRUE(copy.Assign(src, nullptr));
    EXPECT_TRUE(copy.rect == NRECT(1, 2, 3, 4));
    EXPECT_EQ(copy.rasterDepth, 0);
    EXPECT_EQ(copy.tiles32.width, 0u);
    EXPECT_TRUE(copy.outline.empty());
    EXPECT_TRUE(copy.shapePoints.empty());
    EXPECT_TRUE(copy.viewShapePoints.empty());
    EXPECT_TRUE(copy.shape.rings.empty());
}

TEST(MangaVector, AssignedPointListsAndThumbnailsAreCopies) {
    CMangaVector stroke;
    ASSERT_TRUE(stroke.SetStroke({{1, 2, 0.5}, {3, 4, 1.0}}, 5, 0.25, false));
    // Unlike the drawing caches, the thumbnail does travel with the copy.
    stroke.thumbnail.Resize(7, 3);
    stroke.thumbnail.Fill(0xff00ff00);
    CMangaVector poly;
    ASSERT_TRUE(poly.SetPolygon({{0, 0}, {10, 0}, {5, 5}}, true, 0.5));

    CMangaVector a, b;
    a.Assign(stroke, nullptr);
    b.Assign(poly, nullptr);
    ASSERT_EQ(a.strokePoints.size(), 2u);
    EXPECT_EQ(a.strokePoints[1].pressure, 1.0);
    EXPECT_EQ(a.prop.lineWidth, 5);
    // True is the default, so false can only have come from the source.
    EXPECT_FALSE(a.prop.pressureWidth);
    EXPECT_EQ(a.thumbnail.width, 7);
    EXPECT_EQ(a.thumbnail.GetPixel(6, 2), 0xff00ff00u);
    ASSERT_EQ(b.points.size(), 3u);
    EXPECT_EQ(b.points[2].y, 5);
    EXPECT_TRUE(b.prop.round);

    stroke.strokePoints[0].x = 99;
    poly.points[0].x = 99;
    EXPECT_EQ(a.strokePoints[0].x, 1);
    EXPECT_EQ(b.points[0].x, 0);
}

TEST(MangaVector, AssignedSceneOwnsItsObjectsAndOutlivesTheSource) {
    auto src = std::make_unique<CMangaVector>();
    MakeScene(*src);
    src->rect.Set(5, 6, 70, 80);
    // A count that differs from the two objects shows that it is copied, not recounted.
    src->objects3D->cameraCount = 4;

    CMangaVector copy;
    ASSERT_TRUE(copy.Assign(*src, nullptr));
    ASSERT_NE(copy.objects3D, nullptr);
    EXPECT_NE(copy.objects3D.get(), src->objects3D.get());
    // The scene refers to the list by plain pointer, so Assign must aim it at the copy's list; the
    // source's list is gone after the reset below.
    EXPECT_EQ(copy.scene.objects, copy.objects3D.get());
    EXPECT_EQ(copy.objects3D->Count(), 2);
    EXPECT_EQ(copy.objects3D->cameraCount, 4);
    // The source's current object, and only it, is selected in the copy.
    EXPECT_EQ(copy.objects3D->objects.GetCurrentIndex(), 0);
    EXPECT_EQ(copy.objects3D->objects.CountSelected(), 1);
    EXPECT_EQ(copy.scene.camera.distance, 123);
    EXPECT_DOUBLE_EQ(copy.scene.camera.eye.z, src->scene.camera.eye.z);
    EXPECT_TRUE(copy.scene.culling);
    EXPECT_TRUE(copy.rect == NRECT(5, 6, 70, 80));

    src.reset();
    const CObject3D* b = copy.objects3D->objects.Get(1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "b");
    EXPECT_EQ(b->box.x, 11);
    // The geometry is copied too: a box has 8 corners and 6 faces, one per side.
    EXPECT_EQ(b->vertices.Count(), 8);
    EXPECT_EQ(b->faces.Count(), 6);
}

// Undo and the object commands may hand an object its own copy: every kind survives it unchanged.
TEST(MangaVector, AssigningAnObjectToItselfChangesNothing) {
    ObjectDoc doc;
    const int8_t kinds[] = {K::kRect, K::kPolygon,   K::kStroke, K::kImage,
                            K::kText, K::kComicPage, K::kScene3D};
    for (int8_t kind : kinds) {
        CMangaVector v;
        v.SetOwner(&doc.canvas);
        switch (kind) {
            case K::kRect:
                v.SetRect(1, 2, 3, 4);
                break;
            case K::kPolygon:
                v.SetPolygon({{0, 0}, {4, 0}, {2, 3}}, false, 1);
                break;
            case K::kStroke:
                v.SetStroke({{0, 0, 1}, {5, 5, 1}}, 3, 0, true);
                break;
            case K::kImage:
                MakeImage(v, &doc.canvas);
                break;
            case K::kText:
                v.InitText("t");
                v.text.AddLine("abc");
                break;
            case K::kComicPage:
                v.InitComicPage("page");
                break;
            case K::kScene3D:
                MakeScene(v);
                break;
        }
        // With a fill in every kind, an Assign that clears the target before reading the source
        // would lose it here.
        v.fills.AddGradient(0, 0, 0xff000000, 10, 0, 0xffffffff, 0, 0, 0);
        CObjects3DList* list = v.objects3D.get();
        EXPECT_TRUE(v.Assign(v, &doc.canvas)) << int(kind);
        EXPECT_EQ(v.prop.kind, kind);
        EXPECT_EQ(v.fills.fills.count, 1);
        // The list must be the very same object, not an equal new one; for kinds other than the
        // scene both pointers are null.
        EXPECT_EQ(v.objects3D.get(), list);
        if (kind == K::kScene3D) {
            ASSERT_EQ(v.objects3D->Count(), 2);
            EXPECT_EQ(v.objects3D->objects.Get(1)->name, "b");
            EXPECT_EQ(v.scene.objects, list);
        }
        if (kind == K::kImage) {
            EXPECT_EQ(v.tiles32.GetPixel(3, 4), 0xff112233u);
        }
        if (kind == K::kPolygon) {
            EXPECT_EQ(v.points.size(), 3u);
        }
        if (kind == K::kStroke) {
            EXPECT_EQ(v.strokePoints.size(), 2u);
        }
        if (kind == K::kText) {
            EXPECT_EQ(v.text.lines, std::vector<std::string>{"abc"});
        }
    }
}

TEST(MangaVector, ThumbnailDepthFollowsTheRasterOfImagesAndTexts) {
    CMangaVector text;
    text.InitText("t");
    EXPECT_EQ(text.GetThumbnailDepth(), 32);
    CMangaVector image;
    CImage1 bits;
    ASSERT_TRUE(bits.Resize(9, 9));
    image.SetImage1(bits, K::kImage);
    EXPECT_EQ(image.rasterDepth, 1);
    // A 1-bit raster gets an 8-bit thumbnail, so the depth is not simply passed on.
    EXPECT_EQ(image.GetThumbnailDepth(), 8);
    CMangaVector rect;
    // A depth left on a rectangle must not count: its thumbnail is 32-bit whatever rasterDepth
    // held before.
    rect.rasterDepth = 8;
    rect.SetRect(0, 0, 5, 5);
    EXPECT_EQ(rect.GetThumbnailDepth(), 32);
}
