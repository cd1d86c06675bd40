// The colour chooser answers the chosen colour only when the user confirms, and the custom colours a
// user defines are offered again by later calls.
#include "widgets/color_chooser.h"

#include <gtest/gtest.h>

#include "platform/services_color_dialog.h"
#include "platform/test_app.h"

namespace tavu {
namespace {

TEST(ColorChooser, ConfirmedColourIsAnsweredAndCustomColoursStay) {
    platform::EnsureTestApp();
    const uint32_t flags = kChooseColorFullOpen | kChooseColorAnyColor;
    uint32_t colour = 0x00112233;
    platform::PushScriptedColorAnswer({false, 0x00FFFFFF, -1});
    EXPECT_FALSE(ChooseColorDialog(nullptr, flags, colour));
    EXPECT_EQ(colour, 0x00112233u);

    platform::PushScriptedColorAnswer({true, 0x00405060, 3});  // the user also keeps it as custom colour 3
    EXPECT_TRUE(ChooseColorDialog(nullptr, flags, colour));
    EXPECT_EQ(colour, 0x00405060u);
    EXPECT_EQ(platform::CustomColor(3), 0x00405060u);
    EXPECT_EQ(platform::CustomColor(4), 0u);
}

}  // namespace
}  // namespace tavu
