// The pictures a full redraw presents, pinned by their hashes: a document of every layer kind (a
// 32-bit base with a clipped 8-bit multiply, 1-bit line art, a group of an add layer with a
// clipped 8-bit layer and a mask, a vector layer of frames, a translucent 8-bit layer on top) in
// both display modes at zooms on either side of each mip level, with and without the checkered
// background, on one and on three worker threads. The compose pass and its kernels are reworked
// for speed from time to time; every such change must leave these pictures exactly as they are.
#include <gtest/gtest.h>

#include <cstdint>

#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "image/simd_level.h"
#include "vector/manga_vector.h"
#include "view/view_test_util.h"

namespace tavu {
namespace {

using testing_util::NextValue;
using testing_util::TViewFixture;

// FNV-1a over the picture's pixels taken as whole words, then its size.
uint64_t WordHash(const CImage32& picture) {
    uint64_t h = 1469598103934665603ull;
    for (int64_t i = 0; i < int64_t(picture.width) * picture.height; ++i) {
        h ^= picture.pixels[i];
        h *= 1099511628211ull;
    }
    return h ^ (uint64_t(uint32_t(picture.width)) << 32 | uint32_t(picture.height));
}

// The view fixture's three layers and five more above them.
void AddLayers(TViewFixture* f, int32_t w, int32_t h) {
    CMangaEngine* doc = f->doc.get();
    doc->SetActiveLayer(doc->GetLayerCount() - 1);
    uint32_t state = 11;
    CMangaLayer* light = testing_util::AddLayer(doc, CMangaLayer::kKind32);
    light->prop.mode = 2;
    light->prop.alpha = 150;
    for (int32_t y = 40; y < h - 30; ++y)
        for (int32_t x = 150; x < w; ++x)
            if ((x / 20 + y / 24) % 3 != 0)
                light->tiles32.SetPixel(x, y, (0x40u + (NextValue(&state) & 0xBF)) << 24 | 0x305070u);
    CMangaLayer* tint = testing_util::AddLayer(doc, CMangaLayer::kKind8);
    tint->prop.clipping = true;
    tint->prop.alpha = 200;
    tint->prop.color = 0xFFC02040u;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if ((x + y) % 7 < 5) tint->tiles8.SetPixel(x, y, uint8_t((x * 3 + y) & 0xFF));
    CMangaLayer* mask = testing_util::AddLayer(doc, CMangaLayer::kKind8);
    mask->prop.masking = true;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; x += 1 + (y & 3)) mask->tiles8.SetPixel(x, y, uint8_t(NextValue(&state)));
    CMangaLayer* frames = testing_util::AddLayer(doc, CMangaLayer::kKindVector);
    for (int32_t k = 0; k < 4; ++k) {
        CMangaVector* v = doc->InsertVectorObject(frames, k);
        v->prop.kind = 1;
        v->prop.color = 0xFF202020u;
        v->rect = NRECT(20 + (k % 2) * (w / 2), 15 + (k / 2) * (h / 2), w / 2 - 40, h / 2 - 30);
    }
    CMangaLayer* veil = testing_util::AddLayer(doc, CMangaLayer::kKind8);
    veil->prop.alpha = 90;
    veil->prop.color = 0xFF20A060u;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w / 2; ++x) veil->tiles8.SetPixel(x, y, 255);
    for (int32_t i = 3; i < doc->GetLayerCount(); ++i) doc->GetLayerAt(i)->UpdateMipmapRect(0, 0, w, h);
    doc->SetActiveLayer(0);
}

TEST(RedrawPixels, FullRedrawsKeepTheirPictures) {
    struct TCase {
        uint8_t mode;
        double zoom;
        uint8_t checker;
        // With the plain and with the vector blend computations (processor level below 3, and 3).
        uint64_t hash[2];
    };
    const TCase cases[] = {
        {0, 1.0, 1, {2248822639609616324ull, 2826415023114827012ull}},
        {0, 0.3, 1, {3684410413172361798ull, 16159336870390094597ull}},
        {0, 0.55, 0, {18023233678033482884ull, 13927947121135392526ull}},
        {0, 2.0, 1, {5831735055763984566ull, 13112072721540654216ull}},
        {0, 0.3, 0, {6269091405105938305ull, 10343609722067287685ull}},
        {1, 1.0, 1, {2248822639609616324ull, 2826415023114827012ull}},
        {1, 0.3, 1, {8031659125879089967ull, 827909129386697389ull}},
        {1, 0.55, 0, {11539480636936703218ull, 3013717790745653970ull}},
        {1, 2.0, 1, {3509473548114468579ull, 5999241943458622711ull}},
        {1, 0.3, 0, {14160192156024077139ull, 11071385491291012949ull}},
    };
    for (const TCase& c : cases) {
        TViewFixture f(900, 640, c.mode);
        AddLayers(&f, 900, 640);
        f.settings.checkerBG = c.checker;
        f.view.info->zoom = c.zoom;
        f.view.SetViewSize(420, 300);
        f.view.CenterOn(430, 300);
        f.view.RefreshViewCaches(true, false, -1);
        // The plain kernels give the reference; every vector level must give the same.
        const struct {
            int32_t simd, threads;
        } runs[] = {{0, 1}, {SupportedSimdLevelCount() - 1, 1}, {SupportedSimdLevelCount() - 1, 3}, {1, 3}};
        for (int32_t vector : {0, 1})
            for (const auto& run : runs) {
                SetBlendCpuLevelForTesting(vector ? 3 : 0);
                SetSimdLevelForTesting(TSimdLevel(run.simd));
                SetWorkerThreadCount(run.threads);
                f.view.Redraw(nullptr, true, false, false);
                EXPECT_EQ(WordHash(*f.view.PresentedPicture()), c.hash[vector])
                    << "mode " << int(c.mode) << " zoom " << c.zoom << " checker " << int(c.checker) << " vector "
                    << vector << " simd " << run.simd << " threads " << run.threads;
            }
    }
    SetBlendCpuLevelForTesting(3);
    SetSimdLevelForTesting(TSimdLevel::Avx2);
    SetWorkerThreadCount(1);
}

}  // namespace
}  // namespace tavu
