// The exposure dialog of Radiance pictures: the track bar's exposures, the fitted preview drawn on a
// checkerboard, and the readout of the pixel under the pointer.
#include "formats/images/form_open_radiance.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms_button.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_track_bar.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace tavu {
namespace {

using namespace platform;

TEST(FormOpenRadiance, ExposurePreviewAndReadout) {
    EnsureTestApp();
    auto form = std::make_unique<TFormOpenRadiance>();
    form->DoCreate();
    CImageF4 picture;
    ASSERT_TRUE(picture.Resize(70, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x) *picture.GetPixelPtr(x, y) = TPixelF4{0, float(x), 2.5f, 0};
    form->SetImage(picture);
    // 70 x 20 fitted into 350 x 200: 350 x 100, centred 50 pixels down.
    EXPECT_EQ(form->preview.width, 350);
    EXPECT_EQ(form->preview.height, 100);
    EXPECT_EQ(form->StatusBar->SimpleText(), "RGB = ");
    EXPECT_DOUBLE_EQ(form->GetExposure(), 1.0);
    struct Step {
        int position;
        double exposure;
    };
    for (const Step& s : {Step{1, 0.01}, Step{100, 1}, Step{300, 30}, Step{400, 200}, Step{200, 15.5}}) {
        form->TrackBarExposure->SetPosition(s.position);
        EXPECT_NEAR(form->GetExposure(), s.exposure, 1e-9) << s.position;
    }
    form->TrackBarExposure->SetPosition(100);
    EXPECT_EQ(form->offsetX, 0);
    EXPECT_EQ(form->offsetY, 50);
    // The checkerboard shows above the picture; the picture's right end is mapped bright.
    EXPECT_EQ(form->view.GetPixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(form->view.GetPixel(4, 0), 0xFFE8E8E8u);
    EXPECT_GT(form->view.GetPixel(349, 60) >> 16 & 255, 150u);

    // Over the picture: its values; above it (outside the preview): zeros.
    // Preview column 102 samples source column 102 x 13107 >> 16 = 20 (16.16 steps, truncated).
    test::MouseMove(form.get(), 8 + 102, 8 + 60);
    EXPECT_EQ(form->StatusBar->SimpleText(), "RGB = ( 20, 2.5, 0 )");
    test::MouseMove(form.get(), 8 + 100, 8 + 10);
    EXPECT_EQ(form->StatusBar->SimpleText(), "RGB = ( 0, 0, 0 )");

    // The dialog's answer: OK gives the exposure chosen, Cancel nothing.
    double exposure = 0;
    test::RunSoon([&] {
        form->TrackBarExposure->SetPosition(300);
        test::Click(form->BitBtnOk, 10, 10);
    });
    EXPECT_TRUE(AskRadianceExposure(picture, &exposure));
    EXPECT_DOUBLE_EQ(exposure, 30.0);
    test::RunSoon([&] { test::Click(form->BitBtnCancel, 10, 10); });
    EXPECT_FALSE(AskRadianceExposure(picture, &exposure));
}

}  // namespace
}  // namespace tavu
