/*
 * Feeds typed texts and foreground colours to the dialog and checks that the value, label and
 * track bar agree.
 */
#include "panels/layers/form_homo.h"

#include <gtest/gtest.h>

#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace tavu {
namespace {

using namespace platform;

TEST(FormHomo, TypedValuesAreLimitedAndProposedFromTheForegroundColour) {
    EnsureTestApp();
    TFormHomo f;
    f.DoCreate();
    struct Case {
        const char* text;
        int32_t value;
        const char* label;
        int track;
    };
    // "-5" is the case where they part: the value is 0, but the bar cannot go below 1.
    for (const Case& c : {Case{"128", 128, "50%", 128}, Case{"300", 255, "100%", 255}, Case{"-5", 0, "0%", 1},
                          Case{"abc", 255, "100%", 255}, Case{"12x", 255, "100%", 255}}) {
        f.EditValue->SetText(c.text);
        // The label and bar follow on key up, so the test has to send one after setting the text.
        test::KeyUp(f.EditValue, '0');
        EXPECT_EQ(f.GetValue(), c.value) << c.text;
        EXPECT_EQ(f.LabelValue->Caption(), c.label) << c.text;
        EXPECT_EQ(f.TrackBar->Position(), c.track) << c.text;
    }
    f.SetFromForeColor(0xFFFF0000);
    EXPECT_EQ(f.GetValue(), 170);
    // 170 * 100 / 255 is 66.67, cut to 66.
    EXPECT_EQ(f.LabelValue->Caption(), "66%");
    f.SetFromForeColor(0xFF000000);
    EXPECT_EQ(f.GetValue(), 255);
}

}  // namespace
}  // namespace tavu
