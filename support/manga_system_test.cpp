/*
 * Checks that the copied corner is returned only for the document it was copied from.
 */
#include "support/manga_system.h"

#include <gtest/gtest.h>

using namespace tavu;

TEST(MangaSystem, PasteLandsWhereTheCopyWasTakenOnlyInItsDocument) {
    // The documents are only compared, never reached through the pointers.
    alignas(8) char a = 0, b = 0;
    const auto* docA = reinterpret_cast<const CMangaEngine*>(&a);
    const auto* docB = reinterpret_cast<const CMangaEngine*>(&b);
    CMangaSystem sys;
    // Starting at -1 shows that the zeros below were written by the call.
    int32_t x = -1, y = -1;
    sys.GetPasteOrigin(&x, &y, docA);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(sys.GetLayerThumbSize(), 50);

    sys.copyX = 120;
    sys.copyY = 80;
    sys.copySource = docA;
    sys.GetPasteOrigin(&x, &y, docA);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    sys.GetPasteOrigin(&x, &y, docB);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // The source is still docA, so null counts as another document.
    sys.GetPasteOrigin(&x, &y, nullptr);
    EXPECT_EQ(x, 0);
}
