// The small object dialogs used as a user uses them: lengths kept in pixels whatever unit shows,
// the scale dialog's linked percentages and its refusals, the star preview, the page guide
// templates and the property dialog's percentages and line-width units.
#include <gtest/gtest.h>

#include <memory>

#include "document_objects/form_move.h"
#include "document_objects/form_object_add.h"
#include "document_objects/form_object_comic.h"
#include "document_objects/form_object_property.h"
#include "document_objects/form_zoom.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_track_bar.h"
#include "platform/forms_up_down.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "vector/manga_vector.h"

namespace tavu {
namespace {

using namespace platform;

// Imitates typing by setting the whole text and then calling the key-up handler by hand, since the
// dialogs react to the key and not to the text alone. The key code stays the same whatever the
// text is.
void Type(TEdit* edit, const std::string& text) {
    edit->SetText(text);
    uint16_t key = 0x30;
    if (edit->OnKeyUp) edit->OnKeyUp(edit, key, 0);
}

TEST(ObjectDialogs, MoveDistancesStayInPixelsWhateverUnitShows) {
    EnsureTestApp();
    TFormMove form;
    form.DoCreate();
    form.Reset(600);
    Type(form.EditX, "600");
    // Item 2 is inches: 600 pixels at the 600 dpi given to Reset make 1 inch.
    test::ChooseComboItem(form.ComboBoxX, 2);
    EXPECT_EQ(form.EditX->Text(), "1");
    Type(form.EditY, "100");
    test::ChooseComboItem(form.ComboBoxY, 1);
    // 100 / 600 * 2.54 is 0.4233, shown as 0.42. Reading that text back would give about 99.2
    // pixels, so the exact 100 expected next proves that the offset is not derived from the
    // rounded display.
    EXPECT_EQ(form.EditY->Text(), "0.42");
    EXPECT_EQ(form.OffsetY(), 100);
    Type(form.EditX, "abc");
    // Text that is no number leaves the last good distance of 600 in force.
    EXPECT_EQ(form.OffsetX(), 600);
    test::ChooseComboItem(form.ComboBoxX, 1);
    Type(form.EditX, "1");
    // One centimetre at 600 dpi is 600 / 2.54, about 236.22 pixels, and the offset keeps the
    // fraction.
    EXPECT_NEAR(form.OffsetX(), 600 / 2.54, 1e-9);
}

TEST(ObjectDialogs, ScalePercentagesFollowEachOtherOnlyWhileLinked) {
    EnsureTestApp();
    TFormZoom form;
    form.Prepare("Stretch");
    Type(form.EditX, "50");
    EXPECT_EQ(form.EditY->Text(), "50");
    form.CheckBox->SetChecked(false);
    Type(form.EditX, "70");
    EXPECT_EQ(form.EditY->Text(), "50");
    double x = 0, y = 0;
    EXPECT_TRUE(form.ReadPercents(&x, &y));
    EXPECT_EQ(x, 70);
    // EditY still holds a valid 50, so each refusal is caused by EditX alone. The list covers
    // zero, a negative, a word, an empty field and a number too large for a double.
    for (const char* bad : {"0", "-20", "abc", "", "1e999"}) {
        form.EditX->SetText(bad);
        EXPECT_FALSE(form.ReadPercents(&x, &y)) << bad;
    }
}

TEST(ObjectDialogs, AddDialogEnablesThePositionOnlyWhenTypedAndKeepsPixelsAcrossResolutions) {
    EnsureTestApp();
    TFormObjectAdd form;
    EXPECT_FALSE(form.EditX->Enabled());
    test::ChooseComboItem(form.ComboBoxPos, 0);
    EXPECT_TRUE(form.EditX->Enabled());
    test::ChooseComboItem(form.ComboBoxW, 1);
    Type(form.EditW, "2.54");
    // 2.54 cm is one inch, which is 600 pixels at the dialog's initial resolution.
    EXPECT_NEAR(form.size.widthPixels, 600, 1e-9);
    form.SetDpi(300);
    EXPECT_NEAR(form.size.widthPixels, 600, 1e-9);
    // The pixels stay fixed when the resolution halves, so the same 600 now span two inches and
    // the field has to be rewritten as 5.08 cm.
    EXPECT_EQ(form.EditW->Text(), "5.08");
    Type(form.EditW, "0");
    EXPECT_FALSE(form.SizeIsValid());
}

TEST(ObjectDialogs, StarPreviewAndShapeParameters) {
    EnsureTestApp();
    TFormObjectAddPolygon form;
    double r = 0, ratio = 0;
    int32_t n = 0;
    ASSERT_TRUE(form.GetShapeParams(&r, &ratio, &n));
    EXPECT_EQ(r, 50);
    EXPECT_EQ(ratio, 0.5);
    EXPECT_EQ(n, 5);
    form.TrackBar->SetPosition(100);
    EXPECT_EQ(form.LabelPer->Caption(), "100%");
    form.DrawPreview();
    // The star of radius 45 fills the middle; the corner stays checkerboard.
    EXPECT_EQ(form.preview.GetPixel(50, 50), 0xFF000000u);
    EXPECT_EQ(form.preview.GetPixel(1, 1), 0xFFFFFFFFu);
    Type(form.EditNum, "x");
    // A point count that is not a number makes the whole call fail, even though the radius and
    // ratio are still good.
    EXPECT_FALSE(form.GetShapeParams(&r, &ratio, &n));
}

TEST(ObjectDialogs, GuideTemplatesFillTheSizesAndTheSpreadButNotTheBleed) {
    EnsureTestApp();
    TFormObjectComic form;
    // Set before the template is chosen, so that finding 7 afterwards shows the template left the
    // bleed alone.
    form.UpDownCut->SetPosition(7);
    test::ChooseComboItem(form.ComboBoxTemplate, 3);
    EXPECT_EQ(form.EditInnerWidth->Text(), "15.0");
    EXPECT_EQ(form.EditOuterHeight->Text(), "25.7");
    EXPECT_TRUE(form.CheckBoxOpen->Checked());
    EXPECT_TRUE(form.EditOpen->Enabled());
    EXPECT_EQ(form.UpDownCut->Position(), 7);
    Type(form.EditOuterWidth, "19");
    // Typing a size by hand drops the template choice, because the sizes no longer match the one
    // picked; -1 means that no item is selected.
    EXPECT_EQ(form.ComboBoxTemplate->ItemIndex(), -1);
    // A bleed of 0.25 cm shows as 3 mm and is kept while the up-down is left alone.
    CMangaVector guide;
    guide.InitComicPage("G");
    guide.prop.comicPage.cutSize = 0.25;
    form.ShowComicPage(guide);
    EXPECT_EQ(form.UpDownCut->Position(), 3);
    TComicPageProp page;
    ASSERT_TRUE(form.ReadComicPage(page));
    EXPECT_EQ(page.cutSize, 0.25);
    // Moving the up-down ends the keeping of the loaded value: the bleed is now taken from its
    // whole millimetres, and 4 mm becomes 0.4 cm.
    form.UpDownCut->SetPosition(4);
    ASSERT_TRUE(form.ReadComicPage(page));
    EXPECT_NEAR(page.cutSize, 0.4, 1e-12);
    // One bad size and nothing is taken.
    TComicPageProp untouched;
    form.EditOuterHeight->SetText("abc");
    EXPECT_FALSE(form.ReadComicPage(untouched));
    // The inner width was readable, yet it still has its default, so no field is written before
    // all of them have been checked.
    EXPECT_EQ(untouched.innerWidth, TComicPageProp().innerWidth);
}

TEST(ObjectDialogs, PropertyDialogShowsOpacityAndKeepsTheWidthInPixels) {
    EnsureTestApp();
    TFormObjectProperty form;
    CMangaVector line;
    line.SetLine({{0, 0}, {10, 10}}, false, 1, 60);
    line.prop.alpha = 128;
    form.LoadFromObject(line);
    form.PaintControls();
    // 128 of 255 is 50.2 percent, shown without the fraction.
    EXPECT_EQ(form.LabelAlpha->Caption(), "50%");
    EXPECT_EQ(form.EditLineWidth->Text(), "60");
    EXPECT_TRUE(form.EditLineWidth->Enabled());
    EXPECT_FALSE(form.CheckBoxRound->Enabled());
    test::ChooseComboItem(form.ComboBoxWidth, 1);
    // The up-down works only in the unit of item 0, where the field holds pixels.
    EXPECT_FALSE(form.UpDownLineWidth->Enabled());
    test::ChooseComboItem(form.ComboBoxWidth, 0);
    // Going to the other unit and back returns exactly 60, so the switch does not round the stored
    // width.
    EXPECT_EQ(form.EditLineWidth->Text(), "60");
    // Loading never changes the object.
    EXPECT_EQ(line.prop.alpha, 128);
    EXPECT_EQ(line.prop.lineWidth, 60);
    form.EditLineWidth->SetText("1");
    // Stepping down from 1 must stay at 1, the smallest width the up-down gives.
    form.UpDownLineWidthClick(nullptr, btPrev);
    EXPECT_EQ(form.EditLineWidth->Text(), "1");
    // Without a document the step is shown but no width is taken.
    TMangaVectorProp prop = line.prop;
    // Stores into a copy, so the width of 60 can be checked although the field shows 1.
    form.StoreToProp(prop);
    EXPECT_EQ(prop.lineWidth, 60);
}

}  // namespace
}  // namespace tavu
