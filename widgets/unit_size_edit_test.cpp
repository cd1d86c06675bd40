// The size binder: sizes kept in pixels whatever unit is shown, percentages of the size last set, whole
// pixels rounded or truncated by the path that shows them, and physical sizes kept when the
// resolution changes.
#include "widgets/unit_size_edit.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_form.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"

namespace tavu {
namespace {

class UnitSizeEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureTestApp();
        form = std::make_unique<platform::TForm>("TFormUnitTest");
        editW = new platform::TEdit(form.get(), "EditWidth");
        editH = new platform::TEdit(form.get(), "EditHeight");
        unitsW = UnitBox("ComboBoxX");
        unitsH = UnitBox("ComboBoxY");
        // Wired as the dialogs do: key-up reads the edit, a chosen unit rewrites it.
        editW->OnKeyUp = [this](platform::TObject*, uint16_t&, platform::TShiftState) {
            size.OnWidthEdit(dpi);
        };
        unitsW->OnSelect = [this](platform::TObject*) { size.OnWidthUnitChange(dpi); };
        size.Attach(editW, unitsW, editH, unitsH);
    }
    platform::TComboBox* UnitBox(const char* name) {
        auto* box = new platform::TComboBox(form.get(), name);
        for (const char* item : {"pixel", "cm", "inch", "%"}) box->Items().Add(item);
        return box;
    }
    void Type(platform::TEdit* edit, const char* text) {
        edit->SetText(text);
        platform::test::KeyUp(edit, '0');
    }
    std::unique_ptr<platform::TForm> form;
    platform::TEdit *editW = nullptr, *editH = nullptr;
    platform::TComboBox *unitsW = nullptr, *unitsH = nullptr;
    CUnitSizeEdit size;
    int32_t dpi = 600;
};

TEST_F(UnitSizeEditTest, ValuesConvertToPixelsAndShowBack) {
    size.SetSize(kUnitCm, kUnitInch, 2.54, 1.5, dpi);
    EXPECT_NEAR(size.widthPixels, 600.0, 1e-9);
    EXPECT_EQ(editW->Text(), "2.54");
    EXPECT_EQ(unitsW->ItemIndex(), kUnitCm);
    EXPECT_NEAR(size.heightPixels, 900.0, 1e-9);
    EXPECT_EQ(editH->Text(), "1.5");

    CUnitSizeEdit fresh;
    fresh.Attach(editW, unitsW, editH, unitsH);
    fresh.SetWidth(kUnitPercent, 50, dpi);  // half of the default base, which it then replaces
    EXPECT_EQ(fresh.widthPixels, 256.0);
    EXPECT_EQ(fresh.baseWidth, 256.0);
    EXPECT_EQ(editW->Text(), "100");

    CUnitSizeEdit unattached;
    unattached.SetWidth(kUnitPixel, 10, dpi);
    EXPECT_EQ(unattached.widthPixels, 512.0);
}

TEST_F(UnitSizeEditTest, TypingAndChoosingUnitsKeepThePixels) {
    size.SetSize(kUnitPixel, kUnitPixel, 1000, 800, dpi);
    size.SetWidthPixels(511.7, dpi);
    EXPECT_EQ(editW->Text(), "512");  // rounded when set

    platform::test::ChooseComboItem(unitsW, kUnitPercent);
    EXPECT_EQ(size.widthUnit, kUnitPercent);
    EXPECT_EQ(editW->Text(), "51.17");
    platform::test::ChooseComboItem(unitsW, kUnitPixel);
    EXPECT_EQ(editW->Text(), "511");  // truncated after a change of unit
    EXPECT_EQ(size.widthPixels, 511.7);

    platform::test::ChooseComboItem(unitsW, kUnitInch);
    Type(editW, "2");
    EXPECT_EQ(size.widthPixels, 1200.0);
    for (const char* junk : {"abc", "1.5.2", "nan", "inf", "12px"}) {
        Type(editW, junk);
        EXPECT_EQ(size.widthPixels, 1200.0) << junk;
    }
}

TEST_F(UnitSizeEditTest, NewResolutionKeepsPhysicalSizes) {
    size.SetSize(kUnitCm, kUnitPercent, 2.54, 50, dpi);
    ASSERT_TRUE(size.ReadEdits(300));
    EXPECT_NEAR(size.widthPixels, 300.0, 1e-9);  // 2.54 cm at the new resolution
    EXPECT_EQ(size.heightPixels, 256.0);         // a percentage does not depend on it
    EXPECT_EQ(editW->Text(), "2.54");
    EXPECT_EQ(editH->Text(), "100");

    editH->SetText("tall");
    EXPECT_FALSE(size.ReadEdits(72));
    EXPECT_NEAR(size.widthPixels, 300.0, 1e-9);
}

}  // namespace
}  // namespace tavu
