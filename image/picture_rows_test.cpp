#include "image/picture_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/simd_level.h"

namespace tavu {
namespace {

// Every width up to a few vector steps, at every level, gives the pixels of the rule, and nothing
// is written past the row: rows of red, green, blue bytes become opaque pixels, rows with alpha
// keep it.
TEST(PictureRows, RowsBecomePixelsAtEveryLevel) {
    const struct {
        const char* name;
        size_t bytes;
        void (*convert)(const uint8_t*, int32_t, uint32_t*);
    } kinds[] = {{"RGB", 3, RgbToPixels}, {"RGBA", 4, RgbaToPixels}};
    for (const auto& kind : kinds) {
        for (int32_t level = 0; level < SupportedSimdLevelCount(); ++level) {
            SetSimdLevelForTesting(TSimdLevel(level));
            for (int32_t w = 0; w <= 40; ++w) {
                std::vector<uint8_t> bytes(size_t(w) * kind.bytes);
                for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
                std::vector<uint32_t> out(size_t(w) + 1, 0x12345678u);
                kind.convert(bytes.data(), w, out.data());
                for (int32_t x = 0; x < w; ++x) {
                    const uint8_t* p = bytes.data() + size_t(x) * kind.bytes;
                    const uint32_t alpha = kind.bytes == 4 ? p[3] : 0xFFu;
                    ASSERT_EQ(out[size_t(x)], alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
                        << kind.name << ", level " << level << ", width " << w << ", pixel " << x;
                }
                EXPECT_EQ(out[size_t(w)], 0x12345678u) << kind.name << ", level " << level << ", width " << w;
            }
        }
    }
    SetSimdLevelForTesting(DetectSimdLevel());
}

}  // namespace
}  // namespace tavu
