// The Snap menu over a document window: saving the current guide under a name, the list in order
// of last use, applying a saved guide, and the document marked modified by each.
#include <gtest/gtest.h>

#include "app/shell_fixture.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_align.h"
#include "panels/layers/form_snap_name.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using namespace platform;

namespace {

class SnapMenu : public ShellFixture {
protected:
    void SetUp() override {
        main_->align = CMangaAlign();
        child_ = NewWindow();
        ASSERT_NE(child_, nullptr);
        child_->document->modified = false;
    }
    // Saves the current guide through the menu, typing the name (or cancelling the dialog).
    void Save(const std::string& name, bool ok = true) {
        test::OpenMenu(main_->Item("SnapItem"));
        ASSERT_TRUE(main_->Item("SnapAddItem")->Enabled());
        test::RunSoon([name, ok] {
            TFormSnapName* dialog = FormSnapName;
            EXPECT_EQ(SjisToUtf8(dialog->EditName->Text()), "未設定");
            dialog->EditName->SetText(name);
            test::Click(ok ? dialog->BitBtnOK : dialog->BitBtnCancel, 5, 5);
        });
        main_->ChooseMenuItem("SnapAddItem");
        test::Pump();
    }
    std::string Caption(int i) {
        test::OpenMenu(main_->Item("SnapItem"));
        TMenuItem* item = main_->Item("Snap" + std::to_string(i) + "Item");
        return item->Visible() ? SjisToUtf8(item->Caption()) : std::string("(hidden)");
    }
    TMDIChild* child_ = nullptr;
};

TEST_F(SnapMenu, SavesListsAndAppliesGuides) {
    test::OpenMenu(main_->Item("SnapItem"));
    EXPECT_FALSE(main_->Item("SnapAddItem")->Enabled());  // snapping off: nothing to save
    EXPECT_EQ(Caption(0), "(hidden)");

    main_->align.SetSnapMode(1);
    main_->align.parallelAngle = 0.5;
    Save("first");
    ASSERT_EQ(child_->document->snaps.size(), 1u);
    EXPECT_TRUE(child_->document->modified);
    EXPECT_EQ(Caption(0), "&1 平行線 : first");

    Save("not kept", false);
    EXPECT_EQ(child_->document->snaps.size(), 1u);

    main_->align.SetSnapMode(5);
    main_->align.centerX = 40;
    Save("circle");
    main_->align.SetSnapMode(4);
    main_->align.radialKind = 1;
    Save("vanish");
    GetRuntimeInfo().language = 1;
    EXPECT_EQ(Caption(0), "&1 Vanishing Point : vanish");
    EXPECT_EQ(Caption(1), "&2 Circle : circle");
    EXPECT_EQ(Caption(2), "&3 Parallel : first");
    GetRuntimeInfo().language = 0;

    // Choosing the third item applies it and moves it to the top.
    child_->document->modified = false;
    main_->align.SetSnapMode(0);
    test::OpenMenu(main_->Item("SnapItem"));
    EXPECT_TRUE(main_->ChooseMenuItem("Snap2Item"));
    EXPECT_EQ(main_->align.GetSnapMode(), 1);
    EXPECT_DOUBLE_EQ(main_->align.parallelAngle, 0.5);
    EXPECT_TRUE(child_->document->modified);
    EXPECT_EQ(child_->document->snaps[0].name, "first");
    EXPECT_EQ(child_->document->snaps[1].name, "vanish");
    EXPECT_EQ(child_->document->snaps[2].name, "circle");
    ASSERT_NE(FormAlign, nullptr);
    EXPECT_EQ(SjisToUtf8(FormAlign->Caption()), "スナップ: 平行線");

    // While a guide is being defined, or with the XY mode, nothing can be saved.
    main_->align.active = true;
    test::OpenMenu(main_->Item("SnapItem"));
    EXPECT_FALSE(main_->Item("SnapAddItem")->Enabled());
    main_->align.active = false;
    main_->align.SetSnapMode(2);
    test::OpenMenu(main_->Item("SnapItem"));
    EXPECT_FALSE(main_->Item("SnapAddItem")->Enabled());
}

TEST_F(SnapMenu, TheEleventhGuideDropsTheOldest) {
    main_->align.SetSnapMode(5);
    for (int i = 0; i < 11; ++i) {
        main_->align.centerX = i;
        Save("g" + std::to_string(i));
    }
    ASSERT_EQ(child_->document->snaps.size(), 10u);
    EXPECT_EQ(child_->document->snaps.front().name, "g10");
    EXPECT_EQ(child_->document->snaps.back().name, "g1");
    EXPECT_EQ(Caption(9).substr(0, 3), "&0 ");
}

}  // namespace
