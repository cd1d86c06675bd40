// A composition run piece by piece on worker threads gives the picture of one pass over the whole
// picture, with every kind of step (fills, same-scale and scaled draws of all depths, plain
// pictures, groups that start cleared or on old pixels, groups that clear and flush only part of
// the group picture, opaque layers and pictures that hide what lies below them in some pieces or
// columns of pieces, lines drawn over the result) at every thread count, vector level and blend
// level.
#include "view/compose_steps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "image/simd_level.h"
#include "image/tile_test_util.h"

namespace tavu {
namespace {

using EOnto = CComposeSteps::EOnto;

struct TSources {
    CImageTile32 a, opaque;
    CImageTile8 b;
    CImageTile1 c;
    CImage32 image{300, 200};
    // Opaque in the columns 100 to 399, partly transparent elsewhere.
    CImage32 cover{430, 330};

    explicit TSources(uint32_t seed) {
        std::mt19937 gen(seed);
        a.Resize(500, 420);
        testing_util::FillSparseRandom(&a, gen());
        b.Resize(450, 380);
        testing_util::FillSparseRandom(&b, gen());
        c.Resize(520, 300);
        testing_util::FillSparseRandom(&c, gen());
        // Opaque over a band of whole pieces and more, partly transparent elsewhere.
        opaque.Resize(600, 500);
        testing_util::FillSparseRandom(&opaque, gen());
        TFillInfo32 paint;
        paint.color = 0xFF204080u;
        opaque.FillRectOp(paint, 0, 0, 600, 300);
        for (int64_t i = 0; i < int64_t(image.width) * image.height; ++i) image.pixels[i] = gen();
        for (int32_t y = 0; y < cover.height; ++y)
            for (int32_t x = 0; x < cover.width; ++x)
                cover.pixels[int64_t(y) * cover.width + x] = gen() | (x >= 100 && x < 400 ? 0xFF000000u : 0);
    }
};

TBltInfo32 Op(int8_t mode, uint8_t opacity, uint32_t colour = 0xFF3070A0u) {
    TBltInfo32 op;
    op.mode = mode;
    op.opacity = opacity;
    op.color = colour;
    return op;
}

// Background, a group drawn from three depths and flushed over part of the picture, an opaque
// layer over most pieces, a picture opaque over some columns of them, then a group whose clear rectangle leaves some pieces to what the group
// picture held before, scaled draws and a plain picture on top. Without the first clearing the
// first group starts on what the group picture held.
void AddSteps(CComposeSteps* steps, TSources& s, double residual, bool clearFirst = true) {
    const NRECT whole(0, 0, 430, 330);
    steps->FillChecker(whole, 0xFFF8F8F8u, 0xFFE8E8E8u, 16, -37, 11);
    steps->Draw(EOnto::kTarget, Op(13, 200), TLayerSource{&s.a, nullptr, nullptr}, -21, 5, 0, 0, 500, 420);
    if (clearFirst) steps->ClearGroup(whole);
    steps->Draw(EOnto::kGroup, Op(25, 255), TLayerSource{&s.a, nullptr, nullptr}, 40, -30, 0, 0, 500, 420);
    steps->Draw(EOnto::kGroup, Op(12, 180), TLayerSource{nullptr, &s.b, nullptr}, -3, 2, 0, 0, 450, 380);
    steps->Draw(EOnto::kGroup, Op(21, 255), TLayerSource{nullptr, nullptr, &s.c}, 7, 9, 0, 0, 520, 300);
    steps->FlushGroup(Op(14, 230), NRECT(40, 0, 390, 300));
    steps->Draw(EOnto::kTarget, Op(12, 255), TLayerSource{&s.opaque, nullptr, nullptr}, -64, -64, 0, 0, 600,
                500);
    steps->DrawImage(EOnto::kTarget, Op(25, 255), &s.cover, 0, 0, 0, 0, 430, 330);
    steps->ClearGroup(NRECT(0, 0, 430, 150));
    steps->Draw(EOnto::kGroup, Op(25, 255), TLayerSource{&s.a, nullptr, nullptr}, 0, 0, 0, 0, 500, 420);
    steps->FlushGroup(Op(12, 160), whole);
    steps->DrawScaled(EOnto::kTarget, Op(14, 255), TLayerSource{&s.a, nullptr, nullptr}, 3.5, -2,
                      500 * residual, 420 * residual, 0, 0, 500, 420);
    steps->DrawScaled(EOnto::kTarget, Op(13, 128), TLayerSource{nullptr, &s.b, nullptr}, 0, 0, 450 * residual,
                      380 * residual, 10, 10, 440, 370);
    steps->DrawScaled(EOnto::kTarget, Op(23, 255), TLayerSource{nullptr, nullptr, &s.c}, -7, 1,
                      520 * residual, 300 * residual, 0, 0, 520, 300);
    steps->DrawImage(EOnto::kTarget, Op(12, 200), &s.image, 150, 100, 20, 10, 250, 180);
    // Lines over everything, as the grid is drawn: every 37th column and 29th row, clipped.
    steps->Overlay([](CImage32* target, const NRECT& clip) {
        for (int32_t x = 0; x < target->width; x += 37)
            if (clip.Contains(x, clip.y)) target->BlendVLine(x, clip.y, int32_t(clip.Bottom() - 1), 0xFF0000FFu, 64);
        for (int32_t y = 0; y < target->height; y += 29)
            if (clip.Contains(clip.x, y)) target->BlendHLine(clip.x, int32_t(clip.Right() - 1), y, 0xFF0000FFu, 32);
    });
}

TEST(ComposeSteps, PiecesOnThreadsGiveThePictureOfOnePass) {
    TSources s(5);
    CImage32 junk(430, 330);
    std::mt19937 gen(9);
    for (int64_t i = 0; i < int64_t(junk.width) * junk.height; ++i) junk.pixels[i] = gen();
    for (double residual : {1.0, 0.6, 0.83})
        for (int32_t simd = 0; simd < SupportedSimdLevelCount(); ++simd)
            for (int32_t cpu : {0, 3}) {
                SetSimdLevelForTesting(TSimdLevel(simd));
                SetBlendCpuLevelForTesting(cpu);
                CComposeSteps steps;
                // Both with groups that start cleared (composed in each piece's own picture) and
                // with groups that start on the group picture's old pixels.
                AddSteps(&steps, s, residual, residual != 0.6);
                // The reference runs every step, hidden or not.
                CImage32 expected(430, 330), group;
                group.Copy(junk);
                steps.SkipHiddenSteps(false);
                steps.RunPiece(&expected, &group, NRECT(0, 0, 430, 330));
                steps.SkipHiddenSteps(true);
                for (int32_t threads : {1, 3, 8}) {
                    SetWorkerThreadCount(threads);
                    CImage32 pieces(430, 330);
                    group.Copy(junk);
                    steps.Run(&pieces, &group);
                    ASSERT_EQ(0, std::memcmp(expected.pixels, pieces.pixels, size_t(expected.BlockBytes())))
                        << "residual " << residual << " simd " << simd << " cpu " << cpu << " threads "
                        << threads;
                }
            }
    SetWorkerThreadCount(1);
    SetSimdLevelForTesting(TSimdLevel::Avx2);
    SetBlendCpuLevelForTesting(3);
}

// Only the area asked for changes.
TEST(ComposeSteps, RunInsideAnAreaLeavesTheRestAlone) {
    TSources s(6);
    CComposeSteps steps;
    AddSteps(&steps, s, 1.0);
    CImage32 whole(430, 330), part(430, 330), group(430, 330);
    group.Fill(0);
    steps.Run(&whole, &group);
    group.Fill(0);
    part.Fill(0x12345678u);
    const NRECT area(90, 70, 260, 150);
    steps.Run(&part, &group, area);
    for (int32_t y = 0; y < 330; ++y)
        for (int32_t x = 0; x < 430; ++x)
            ASSERT_EQ(part.GetPixel(x, y), area.Contains(x, y) ? whole.GetPixel(x, y) : 0x12345678u)
                << x << "," << y;
}

}  // namespace
}  // namespace tavu
