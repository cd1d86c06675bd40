// Runs the brush set reader's fuzz entry over a good set, every cut of it and damaged copies, under
// the sanitizers of the test build; the entry aborts on a value out of range or a broken round trip.
#include "brush/brush_list_file_fuzz.cpp"

#include <gtest/gtest.h>

#include <string>

#include "image/random.h"

namespace {

std::string GoodSet() {
    std::vector<tavu::CBrushInfo> set(5);
    set[1].SetTypeWatercolor();
    set[2].SetTypeRound();
    set[3].SetTypeEdge();
    set[4].SetTypeBitmap();
    set[4].bitmapFile = "tip.png";
    set[0].R = 12.5;
    set[0].alpha = 0.25;
    TiXmlDocument document;
    tavu::BuildBrushListDocument(set, &document);
    return tavu::PrintXmlDocument(document);
}

void Feed(const std::string& text) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(BrushListFuzz, GoodCutAndDamagedSets) {
    const std::string good = GoodSet();
    Feed(good);
    for (size_t n = 0; n < good.size(); n += 7) Feed(good.substr(0, n));
    tavu::SeedRandom(11);
    for (int i = 0; i < 300; ++i) {
        std::string bad = good;
        for (int k = 0; k < 4; ++k) bad[size_t(tavu::DrawRandom()) % bad.size()] = char(tavu::DrawRandom() & 0xFF);
        Feed(bad);
    }
    Feed("<Brushes><Brush type=\"round\" R=\"nan\" minR=\"inf\" control=\"-inf\" alpha=\"1e999\" "
         "option0=\"2147483647\" option1=\"-2147483648\" /></Brushes>");
    Feed("<Brushes><Brush R=\"99999999999999999999\" option0=\"99999999999\" /></Brushes>");
}

}  // namespace
