// The image object dialog used as a user uses it through the object panel's calling order: the panel
// loads it from the current image, keeps the property block, shows it modally, and on OK puts the block
// back, names the object and writes the dialog's values; on Cancel it puts the block back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_img.h"
#include "document_objects/object_dialog_host.h"
#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_up_down.h"
#include "platform/gdi_device_context.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"

namespace tavu {
namespace {

using namespace platform;

// The dialog hands its captions back as Shift-JIS, while this source spells the expected texts in
// UTF-8, so they are converted before they are compared.
std::string JText(const char* utf8) {
    return Utf8ToSjis(utf8);
}

// Each test gets a new document holding one image object, and a new dialog that reaches the
// document through the object dialog host. Tests act inside the function passed to Run. What the
// dialog previews must be checked there, because Run puts the property block back before it
// returns.
class ObjectImgDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        doc_ = std::make_unique<CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(doc_->NewDocument(200, 100, 2));
        int32_t index = 0;
        CMangaLayer* layer = doc_->AddVectorLayer(&index);
        ASSERT_NE(layer, nullptr);
        object_ = doc_->InsertVectorObject(layer, 0);
        ASSERT_NE(object_, nullptr);
        CImage32 red(40, 30);
        red.Fill(0xFFFF0000);
        ASSERT_TRUE(object_->SetImage32(red, TMangaVectorProp::kImage));
        object_->prop.name = "scan";
        object_->prop.alpha = 128;
        object_->prop.dpi = 300;
        // The two zooms differ on purpose: a test can then tell an untouched zoom, which keeps 2.0
        // and 0.5, from an edited one, which sets both axes alike.
        object_->prop.zoomx = 2.0;
        object_->prop.zoomy = 0.5;

        TObjectDialogHost& host = ObjectDialogHost();
        // The flag is read at each call, so a test can close the document after SetUp simply by
        // clearing documentOpen_.
        host.activeDocument = [this] { return documentOpen_ ? doc_.get() : nullptr; };
        host.redrawDocument = [this] { ++redraws_; };
        form_ = std::make_unique<TFormObjectImg>();
        form_->DoCreate();
    }
    void TearDown() override {
        form_.reset();
        // The host is global and its functions capture this fixture, so they are replaced before
        // the fixture goes away. The form goes first, while the host can still answer it. The
        // language is global too and would otherwise leak into the next test.
        ObjectDialogHost() = TObjectDialogHost();
        GetRuntimeInfo().language = 0;
    }

    // The object panel's road: the user acts while the dialog is open and ends with OK or Cancel.
    int Run(const std::function<void(TFormObjectImg&)>& user) {
        TFormObjectImg& f = *form_;
        f.LoadFromObject(*object_);
        f.propBackup = object_->prop;
        f.picture.Resize(40, 30);
        f.picture.Fill(0xFFFF0000);
        // The user's actions must be queued before ShowModal, which blocks until the dialog
        // closes; they then run inside its modal loop.
        test::RunSoon([&f, user] {
            user(f);
            // A test that presses neither button, or whose OK was refused, still has to end the
            // modal loop, so Cancel is pressed for it.
            if (f.ModalResult() == mrNone) test::Click(f.BitBtnCancel, 10, 10);
        });
        const int result = f.ShowModal();
        // The backup goes back on OK as well. A slider release may already have written previewed
        // values, and ApplyToProp leaves out untouched fields, so it has to start from the
        // original block.
        object_->prop = f.propBackup;
        if (result == mrOk) {
            object_->prop.name = f.EditName->Text();
            f.ApplyToProp(object_->prop);
        }
        return result;
    }

    // A drag on the opacity slider, released at x.
    static void DragSlider(TFormObjectImg& f, int fromX, int toX) {
        // Coordinates are the form's own, since the slider is drawn on the form and has no window.
        // The height 46 lies on the slider; toX may lie past either end, where the value stops at
        // its limit.
        test::MouseDown(&f, fromX, 46);
        test::MouseMove(&f, toX, 46, ssLeft);
        test::MouseUp(&f, toX, 46);
    }
    static void Ok(TFormObjectImg& f) { test::Click(f.BitBtnOk, 10, 10); }

    std::unique_ptr<CMangaEngine> doc_;
    CMangaVector* object_ = nullptr;
    std::unique_ptr<TFormObjectImg> form_;
    bool documentOpen_ = true;
    int redraws_ = 0;
};

TEST_F(ObjectImgDialogTest, CaptionsAndInitialTextsAreTheDesignedOnes) {
    TFormObjectImg& f = *form_;
    EXPECT_EQ(f.Caption(), JText("画像オブジェクトのプロパティ"));
    const struct {
        const char* name;
        const char* caption;
    } labels[] = {{"Label1", "名前"},   {"Label2", "不透明度"},      {"LabelAlpha", "100%"},
                  {"Label3", "解像度"}, {"Label4", "dpi"},           {"Label5", "拡大率"},
                  {"Label6", "%"},      {"LabelRepeat", "繰り返し"}, {"Label7", "X"},
                  {"Label8", "Y"}};
    for (const auto& row : labels) {
        auto* label = dynamic_cast<TLabel*>(f.FindComponent(row.name));
        ASSERT_NE(label, nullptr) << row.name;
        EXPECT_EQ(label->Caption(), JText(row.caption)) << row.name;
    }
    EXPECT_EQ(f.ComboBoxDpi->Items().Items(), (std::vector<std::string>{"75", "150", "300", "600"}));
    EXPECT_EQ(f.ComboBoxDpi->Text(), "150");
    EXPECT_EQ(f.EditZoom->Text(), "100");
    EXPECT_EQ(f.EditRepeatX->Text(), "1");
    EXPECT_EQ(f.EditRepeatY->Text(), "1");
    // The interface language does not change this dialog.
    GetRuntimeInfo().language = 1;
    // A second dialog is built after the switch, so that a language taken into account during
    // construction would show up here.
    TFormObjectImg english;
    EXPECT_EQ(english.Caption(), JText("画像オブジェクトのプロパティ"));
}

TEST_F(ObjectImgDialogTest, ShowsTheObjectAndUntouchedOkLeavesEveryValueExactlyAsItWas) {
    // A zoom of 0.125 is 12.5 %, which rounds to 13. Writing the field back would give 0.13, so
    // the exact comparison below proves that an untouched field is skipped. The repeat count works
    // alike: 2000 shows as the field's limit 1024 and must come back as 2000.
    object_->prop.zoomx = 0.125;  // shows 13 %
    object_->prop.zoomy = 0.5;
    object_->prop.repeatx = 3;
    object_->prop.repeaty = 2000;  // more than the field shows
    const TMangaVectorProp before = object_->prop;
    const int result = Run([](TFormObjectImg& f) {
        test::Pump();
        EXPECT_EQ(f.EditName->Text(), "scan");
        EXPECT_EQ(f.ComboBoxDpi->Text(), "300");
        EXPECT_EQ(f.EditZoom->Text(), "13");
        EXPECT_EQ(f.EditRepeatX->Text(), "3");
        EXPECT_EQ(f.EditRepeatY->Text(), "1024");
        // 128 of 255 is 50.2 %, shown as 50.
        EXPECT_EQ(f.LabelAlpha->Caption(), "50%");
        Ok(f);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(object_->prop.zoomx, before.zoomx);
    EXPECT_EQ(object_->prop.zoomy, before.zoomy);
    EXPECT_EQ(object_->prop.repeatx, 3);
    EXPECT_EQ(object_->prop.repeaty, 2000);
    EXPECT_EQ(object_->prop.alpha, 128);
    EXPECT_EQ(object_->prop.dpi, 300);
    EXPECT_EQ(object_->prop.name, "scan");
}

TEST_F(ObjectImgDialogTest, EditedValuesAreWrittenOnOk) {
    const int result = Run([](TFormObjectImg& f) {
        // The single zoom field shows the horizontal zoom, here 2.0; the vertical 0.5 is not
        // visible in it.
        EXPECT_EQ(f.EditZoom->Text(), "200");
        f.EditName->SetText("cover");
        f.EditZoom->SetText("25");
        f.UpDownRepeatX->ClickArrow(btNext);
        f.ComboBoxDpi->SetText("600");
        Ok(f);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_EQ(object_->prop.name, "cover");
    EXPECT_DOUBLE_EQ(object_->prop.zoomx, 0.25);
    EXPECT_DOUBLE_EQ(object_->prop.zoomy, 0.25);  // one zoom for both axes once the user sets it
    EXPECT_EQ(object_->prop.repeatx, 2);
    EXPECT_EQ(object_->prop.repeaty, 1);
    EXPECT_EQ(object_->prop.dpi, 600);
    EXPECT_EQ(object_->prop.alpha, 128);
}

TEST_F(ObjectImgDialogTest, ReleasingTheSliderPreviewsEverySettingAndCancelPutsThemBack) {
    const TMangaVectorProp before = object_->prop;
    const int result = Run([this](TFormObjectImg& f) {
        f.EditZoom->SetText("50");
        f.ComboBoxDpi->SetText("150");
        // Setting the two fields above changes nothing in the object yet. The release carries them
        // over together with the opacity, and the single redraw counted below shows that pressing
        // and moving cause none.
        DragSlider(f, 250, 410);  // beyond the right end: full opacity
        EXPECT_EQ(f.LabelAlpha->Caption(), "100%");
        EXPECT_EQ(object_->prop.alpha, 255);
        EXPECT_DOUBLE_EQ(object_->prop.zoomx, 0.5);
        EXPECT_DOUBLE_EQ(object_->prop.zoomy, 0.5);
        EXPECT_EQ(object_->prop.dpi, 150);
        EXPECT_EQ(redraws_, 1);
        DragSlider(f, 300, 160);  // beyond the left end
        EXPECT_EQ(f.LabelAlpha->Caption(), "0%");
        EXPECT_EQ(object_->prop.alpha, 0);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(object_->prop.alpha, before.alpha);
    EXPECT_EQ(object_->prop.zoomx, before.zoomx);
    EXPECT_EQ(object_->prop.zoomy, before.zoomy);
    EXPECT_EQ(object_->prop.dpi, before.dpi);
}

TEST_F(ObjectImgDialogTest, ResolutionOutsideTheRangeIsRefusedWithAMessageAndTheDialogStaysOpen) {
    // The values lie just below and just above the limits, below zero, and beyond 32 bits. The
    // last one must count as a number out of range, not as text that is no integer, or no message
    // would appear.
    for (const char* text : {"0", "-300", "10001", "99999999999"}) {
        ClearShownMessageBoxes();
        // The previous round ended with 10000 in the object, so the starting value is set again.
        object_->prop.dpi = 300;
        const int result = Run([text](TFormObjectImg& f) {
            f.ComboBoxDpi->SetText(text);
            DragSlider(f, 250, 260);  // the preview keeps the old resolution too
            // The answer is queued before OK is pressed, because the message box is modal and
            // nobody is there to close it.
            PushScriptedMessageBoxAnswer(1);
            Ok(f);
            EXPECT_EQ(f.ModalResult(), mrNone) << text;
            EXPECT_TRUE(f.Visible()) << text;
            f.ComboBoxDpi->SetText("10000");
            Ok(f);
        });
        EXPECT_EQ(result, mrOk) << text;
        EXPECT_EQ(object_->prop.dpi, 10000) << text;
        // One message in total: the slider release with the bad number showed none, and 10000, the
        // upper limit itself, was accepted without one.
        ASSERT_EQ(ShownMessageBoxes().size(), 1u) << text;
        EXPECT_EQ(ShownMessageBoxes()[0].text, JText("解像度は 1 から 10000 dpi の範囲で入力してください。"));
    }
    // In the English interface the message is English.
    ClearShownMessageBoxes();
    GetRuntimeInfo().language = 1;
    Run([](TFormObjectImg& f) {
        f.ComboBoxDpi->SetText("0");
        PushScriptedMessageBoxAnswer(1);
        Ok(f);
    });
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "Enter a resolution from 1 to 10000 dpi.");
    // The refused OK leaves the dialog open, Run cancels it, and the object keeps the 10000 from
    // the last round of the loop.
    EXPECT_EQ(object_->prop.dpi, 10000);
}

TEST_F(ObjectImgDialogTest, ResolutionThatIsNoNumberIsIgnoredAndTheRestApplies) {
    const int result = Run([](TFormObjectImg& f) {
        // Digits followed by letters do not count as 72: the whole text is ignored and the object
        // keeps 300 dpi.
        f.ComboBoxDpi->SetText("72dpi");
        f.EditZoom->SetText("300");
        Ok(f);
    });
    ASSERT_EQ(result, mrOk);
    EXPECT_TRUE(ShownMessageBoxes().empty());
    EXPECT_EQ(object_->prop.dpi, 300);
    EXPECT_DOUBLE_EQ(object_->prop.zoomx, 3.0);
}

TEST_F(ObjectImgDialogTest, PreviewShowsThePictureCentredOverTheCheckerboard) {
    Run([](TFormObjectImg& f) {
        test::Pump();
        f.PaintPreview();
        EXPECT_EQ(f.pictureX, 55);  // 150 / 2 - 40 / 2
        EXPECT_EQ(f.pictureY, 75);  // 181 / 2 truncated - 30 / 2
        uint32_t px[4] = {};
        // The preview starts at 4, 4 on the form, so that offset is added to each position. Half
        // the picture's size, 20 and 15, then leads to its middle.
        ASSERT_TRUE(ReadWindowPixels(&f, 4 + 55 + 20, 4 + 75 + 15, 1, 1, &px[0]));  // inside the picture
        ASSERT_TRUE(ReadWindowPixels(&f, 4, 4, 1, 1, &px[1]));                      // checkerboard
        ASSERT_TRUE(ReadWindowPixels(&f, 4 + 55, 4 + 75, 1, 1, &px[2]));            // frame at half strength
        EXPECT_EQ(px[0] & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(px[1] & 0xFFFFFF, 0xFFFFFFu);
        // A black frame at half strength over pure red leaves about half the red, 0x80, and no
        // green or blue. The tolerance of 2 allows for rounding in the blend.
        EXPECT_NEAR(int(px[2] >> 16 & 0xFF), 0x80, 2);
        EXPECT_EQ(px[2] & 0xFFFF, 0u);
        // A picture larger than the preview is clipped, not drawn outside it.
        f.picture.Resize(400, 400);
        f.picture.Fill(0xFF0000FF);
        f.PaintPreview();
        // The left edge is now negative, -125, so the picture covers the whole width of the
        // preview; the pixel read below is the preview's centre.
        EXPECT_EQ(f.pictureX, 75 - 200);
        ASSERT_TRUE(ReadWindowPixels(&f, 4 + 75, 4 + 90, 1, 1, &px[3]));
        EXPECT_EQ(px[3] & 0xFFFFFF, 0x0000FFu);
    });
}

TEST_F(ObjectImgDialogTest, WithoutADocumentNothingIsPaintedOrApplied) {
    documentOpen_ = false;
    Run([this](TFormObjectImg& f) {
        f.EditZoom->SetText("50");
        DragSlider(f, 250, 410);
        EXPECT_EQ(f.LabelAlpha->Caption(), "100%");  // the designed caption, never repainted
        // Checked while the dialog is open, since the restored backup would hide a value written
        // by the preview.
        EXPECT_DOUBLE_EQ(object_->prop.zoomx, 2.0);
        EXPECT_EQ(redraws_, 0);
    });
}

}  // namespace
}  // namespace tavu
