// The preferences dialog used as a user uses it: choosing commands and keys, seeing conflicts, resetting,
// typing and pasting folder names, and closing with OK or Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_memo.h"
#include "platform/forms_page_control.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_up_down.h"
#include "platform/input_virtual_keys.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "settings/preferences_exchange.h"
#include "shortcuts/form_env.h"
#include "shortcuts/shortcut_table.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using namespace platform;

// The shortcut table and the interface language are global, so the fixture puts both back after a
// test. One form and one set of values serve a whole test: a second Run reopens the same dialog
// with whatever the first one left in them.
class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        // Saved before the reset; the other way round, TearDown would restore the defaults instead
        // of the table found here.
        SaveShortcutsTo(saved_);
        ResetShortcuts();
        ClearShownMessageBoxes();
        form_ = std::make_unique<TFormEnv>();
        // Fills the form without showing it, so a test can read the lists and designed texts
        // before any Run.
        form_->DoCreate();
    }
    void TearDown() override {
        form_.reset();
        RestoreShortcutsFrom(saved_);
        // UnlistedKeyShowsAsNoneButStaysAndStillCollides switches to English; the tests after it
        // expect Japanese texts.
        GetRuntimeInfo().language = 0;
    }

    // Runs the dialog through the preferences command; the user's actions run while it is open and end
    // with a click on OK or Cancel.
    bool Run(const std::function<void(TFormEnv&)>& user, bool documentOpen = false) {
        // Queued before the dialog opens, because RunPreferences returns only after it has closed.
        // The function is captured by value and so does not depend on the caller's reference.
        test::RunSoon([this, user] {
            TFormEnv& f = *form_;
            user(f);
            // Actions that never click OK end here with Cancel, so Run returns false for them
            // instead of waiting for ever.
            if (f.ModalResult() == mrNone) test::Click(f.BitBtnCancel, 10, 10);  // the user gave up
        });
        return RunPreferences(*form_, values_, documentOpen);
    }

    // The list holds the commands in the order of their ids, so an id serves as the item's
    // position. The shortcut page stays active afterwards, which the test of reopening relies on.
    static void ChooseCommand(TFormEnv& f, int id) {
        f.PageControl->SetActivePage(f.TabSheetShortcut);
        test::ChooseComboItem(f.ComboBoxAction, id);
    }
    // Position 0 is no key, and letters stand at their place in the alphabet: B is 2, E is 5, T is
    // 20. The digits come later, with 4 at 60 and 0 at 66, the last.
    static void ChooseKey(TFormEnv& f, int position) { test::ChooseComboItem(f.ComboBoxKey, position); }
    // Toggles the box, so a second call undoes the first. The point lies near the left edge, on
    // the box itself.
    static void Tick(TCheckBox* box) { test::Click(box, 6, 8); }
    // Typing ends with the release of the key that was typed last.
    static void Type(TEdit* edit, const std::string& text) {
        // The released key is the same whatever the text is; it stands for the end of typing, not
        // for a character of it.
        edit->SetText(text);
        test::KeyUp(edit, 'A');
    }
    static std::vector<std::string> Conflicts(TFormEnv& f) { return f.MemoContend->Lines().Items(); }
    static std::string Status(TFormEnv& f) { return f.StatusBar->SimpleText(); }
    // The form's texts are Shift-JIS while the literals here are UTF-8, so expected texts are
    // converted before they are compared.
    static std::string J(const char* utf8) { return Utf8ToSjis(utf8); }

    std::unique_ptr<TFormEnv> form_;
    TPreferenceValues values_;
    ShortcutTable saved_;
};

TEST_F(PreferencesDialogTest, ConflictIsListedAndBlocksOkUntilTheUserResolvesIt) {
    const bool ok = Run([&](TFormEnv& f) {
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        ChooseCommand(f, cmdToolErase);
        EXPECT_EQ(f.ComboBoxKey->ItemIndex(), 5);  // E
        ChooseKey(f, 2);                           // B, the brush's key
        EXPECT_EQ(Conflicts(f), std::vector<std::string>{J("B / 消しゴムツール, ブラシツール")});
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        test::Click(f.BitBtnOk, 10, 10);  // a disabled OK does nothing
        EXPECT_EQ(f.ModalResult(), mrNone);

        Tick(f.CheckBoxShift);  // Shift+B is another key
        EXPECT_TRUE(Conflicts(f).empty());
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        // Back to plain B, which brings the conflict back: the check runs when Shift changes, not
        // only when the key does.
        Tick(f.CheckBoxShift);
        EXPECT_FALSE(f.BitBtnOk->Enabled());

        ChooseKey(f, 0);  // no key
        EXPECT_TRUE(Conflicts(f).empty());
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        // Without a key there is nothing for Shift to modify, so its box is disabled.
        EXPECT_FALSE(f.CheckBoxShift->Enabled());

        // The Shift box was left unticked above, so this tick gives the eraser Shift+B while the
        // brush keeps plain B.
        ChooseKey(f, 2);
        Tick(f.CheckBoxShift);
        ChooseCommand(f, cmdToolBrush);  // showing another command stores nothing
        // The controls now show the brush's own B without Shift, and filling them must not write
        // the eraser's state into the brush's entry.
        EXPECT_EQ(f.ComboBoxKey->ItemIndex(), 2);
        EXPECT_FALSE(f.CheckBoxShift->Checked());
        test::Click(f.BitBtnOk, 10, 10);
    });
    EXPECT_TRUE(ok);
    // Both commands hold 0x42, which is B; only the Shift flag tells them apart, and that is
    // enough for OK to be allowed.
    EXPECT_EQ(gShortcutTable.key[cmdToolErase], 0x42);
    EXPECT_EQ(gShortcutTable.shift[cmdToolErase], 1);
    EXPECT_EQ(gShortcutTable.key[cmdToolBrush], 0x42);
    EXPECT_EQ(gShortcutTable.shift[cmdToolBrush], 0);
}

TEST_F(PreferencesDialogTest, ResetAsksFirstAndCancelPutsBackEveryKey) {
    // Moves the table away from its defaults before it is copied. Had it been left at them, a
    // Cancel that merely reset the keys would pass the comparison at the end.
    gShortcutTable.key[cmdUndo] = 'Z';
    gShortcutTable.shift[cmdUndo] = 1;
    gShortcutTable.key[cmdToolBrush] = 0;
    ShortcutTable before;
    SaveShortcutsTo(before);
    const bool ok = Run([&](TFormEnv& f) {
        ChooseCommand(f, cmdViewZoomIn);
        ChooseKey(f, 0);
        // The answer must be queued before the click, since the click itself opens the question.
        PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
        test::Click(f.ButtonShortcutInit, 10, 10);
        // The chosen key goes into the global table at once, not at OK, so the 0 set two steps
        // above is already visible here and the refused reset leaves it.
        EXPECT_EQ(gShortcutTable.key[cmdViewZoomIn], 0);  // the question was refused
        EXPECT_EQ(f.ComboBoxAction->ItemIndex(), cmdViewZoomIn);

        PushScriptedMessageBoxAnswer(kMessageAnswerOk);
        test::Click(f.ButtonShortcutInit, 10, 10);
        // An accepted reset also moves the list to the brush command and shows its default, B,
        // although the table held no key for it when the dialog opened.
        EXPECT_EQ(f.ComboBoxAction->ItemIndex(), cmdToolBrush);
        EXPECT_EQ(f.ComboBoxKey->ItemIndex(), 2);
        // Undo has no default key, so the Shift+Z set above is gone; zooming in gets back 0x21,
        // Page Up.
        EXPECT_EQ(gShortcutTable.key[cmdUndo], 0);
        EXPECT_EQ(gShortcutTable.key[cmdViewZoomIn], 0x21);
    });
    // No action clicked OK, so Run cancelled. The loop below then expects the table from before
    // the opening: undo on Shift+Z again, the brush without a key.
    EXPECT_FALSE(ok);
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, J("本当に初期化しますか？"));
    EXPECT_EQ(ShownMessageBoxes()[0].iconKind, 1);
    EXPECT_EQ(ShownMessageBoxes()[0].buttonKind, 1);
    for (int id = 0; id < kShortcutCount; ++id) {
        EXPECT_EQ(gShortcutTable.key[id], before.key[id]) << id;
        EXPECT_EQ(gShortcutTable.shift[id], before.shift[id]) << id;
    }
}

TEST_F(PreferencesDialogTest, OkIsEnabledOnlyWhileNamesAreValidAndNoKeysCollide) {
    // The backup folder's name counts only while backup is on, so this lets the pasted name below
    // affect OK.
    values_.autoBackup = true;
    const bool ok = Run([&](TFormEnv& f) {
        Tick(f.CheckBoxThumb);
        Type(f.EditFolderThumb, "a:b");
        // A colon cannot be part of a folder name; the status bar says so and OK goes off.
        EXPECT_EQ(Status(f), "Bad Folder Name");
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        // Choosing a command refreshes the conflicts; the bad name still counts.
        ChooseCommand(f, cmdToolText);
        // OK depends on the names and the keys together. A conflict check that enabled it on
        // finding no collision would fail here, as the bad name is still in place.
        EXPECT_FALSE(f.BitBtnOk->Enabled());

        // A check that went byte by byte would take the second byte for a path separator and
        // refuse this name, so characters must be read as whole Shift-JIS characters.
        Type(f.EditFolderThumb, J("表紙"));  // its first character's second byte is a backslash
        EXPECT_EQ(Status(f), "");
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        Type(f.EditFolderThumb, "thumbs");
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        // Acts on the text tool, the command chosen above, whose own key is T.
        ChooseKey(f, 2);  // B: collides with the brush
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        // A valid name typed while keys collide does not enable OK.
        Type(f.EditFolderThumb, "thumbs2");
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        ChooseKey(f, 20);  // T again
        EXPECT_TRUE(f.BitBtnOk->Enabled());

        // A name pasted with the mouse (no key released) is checked at once.
        f.EditFolderBackup->SetText("x|y");
        // SetText alone, without a key release, already turns OK off, so the name is checked
        // whenever the text changes.
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        EXPECT_EQ(Status(f), "");  // the backup name shows no text
        f.EditFolderBackup->SetText("backups");
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        test::Click(f.BitBtnOk, 10, 10);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(values_.thumbFolderName, "thumbs2");
    EXPECT_EQ(values_.autoBackupFolderName, "backups");
    EXPECT_TRUE(values_.thumbSave);
}

TEST_F(PreferencesDialogTest, FolderOptionsFollowTheirTicks) {
    values_.thumbSave = true;
    // Bad from the start, to show that a stored name is checked as the dialog opens and not only
    // after typing.
    values_.thumbFolderName = "bad/name";
    Run([&](TFormEnv& f) {
        EXPECT_EQ(Status(f), "Bad Folder Name");
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        // Whether the name counts depends on the folder tick alone. With thumbnails off its
        // controls are disabled, yet the message stays and OK remains off.
        Tick(f.CheckBoxThumb);  // thumbnails off, the folder option stays ticked
        EXPECT_FALSE(f.CheckBoxThumbFolder->Enabled());
        EXPECT_FALSE(f.EditFolderThumb->Enabled());
        EXPECT_FALSE(f.ComboBoxLong->Enabled());
        EXPECT_EQ(Status(f), "Bad Folder Name");
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        Tick(f.CheckBoxThumb);
        EXPECT_TRUE(f.CheckBoxThumbFolder->Enabled());
        EXPECT_TRUE(f.EditFolderThumb->Enabled());

        Tick(f.CheckBoxThumbFolder);  // off: the name no longer matters
        // With the folder option off the status bar tells how the thumbnail file will be named, in
        // place of the error.
        EXPECT_EQ(Status(f), J("ファイル名_t.png として保存します"));
        EXPECT_TRUE(f.BitBtnOk->Enabled());
        EXPECT_FALSE(f.EditFolderThumb->Enabled());
        Tick(f.CheckBoxThumbFolder);  // on again: the hint, and OK off for the bad name
        // The tick's hint takes the place of the error text, so the status bar alone does not tell
        // why OK is off.
        EXPECT_EQ(Status(f), J("フォルダを作成し、そこに保存します"));
        EXPECT_FALSE(f.BitBtnOk->Enabled());

        Type(f.EditFolderThumb, "ok");
        Tick(f.CheckBoxBackup);
        // An empty name is refused as well while backup is on, and again without a message.
        Type(f.EditFolderBackup, "");
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        EXPECT_EQ(Status(f), "");
        Tick(f.CheckBoxBackup);
        EXPECT_FALSE(f.EditFolderBackup->Enabled());
        // With backup off its empty name no longer counts, and the thumbnail name was mended
        // above, so nothing holds OK back.
        EXPECT_TRUE(f.BitBtnOk->Enabled());
    });
}

TEST_F(PreferencesDialogTest, OkReadsEveryControlBackAndCancelNone) {
    values_.viewRotationStep = 15;
    values_.frameMarginX = 4;
    values_.tailMode = 1;
    values_.fileLockUser = J("山田");
    values_.layerNames[13] = J("線画");
    const TPreferenceValues original = values_;

    // Used for two openings, first cancelled and then confirmed. Its opening checks also prove
    // that the controls are filled from the values anew, since the first round had changed the
    // rotation step on screen.
    auto edit = [&](TFormEnv& f) {
        EXPECT_EQ(f.ComboBoxRotDeg->ItemIndex(), 3);
        EXPECT_EQ(f.EditFrameMarginX->Text(), "4");
        EXPECT_EQ(f.EditLockUser->Text(), J("山田"));
        // Above the largest size allowed; OK stores 2048.
        f.ComboBoxLong->SetText("4096");
        test::ChooseComboItem(f.ComboBoxRotDeg, 1);
        test::ChooseComboItem(f.ComboBoxTail, 0);
        test::ChooseComboItem(f.ComboBoxFrameMarginUnit, 1);
        // One step up from 6, which gives the 7 expected below.
        f.UpDownFrameMarginY->ClickArrow(btNext);
        Tick(f.CheckBoxSkipGrid);
        Tick(f.CheckBoxNavi);
        Tick(f.CheckBoxZoomCenter);
        Tick(f.CheckBoxLock);
        Tick(f.CheckBoxText);
        f.EditLayer[0]->SetText(J("背景"));
        // Clicked after the layer name is set: the button fills in the brush, pattern and palette
        // labels and must leave the layer names as typed.
        test::Click(f.ButtonLabelInit, 10, 10);
    };
    // Ends without OK, so the values must be untouched, the labels filled in by the button
    // included.
    EXPECT_FALSE(Run(edit));
    EXPECT_EQ(values_.thumbWidth, original.thumbWidth);
    EXPECT_EQ(values_.viewRotationStep, 15);
    EXPECT_EQ(values_.layerNames[0], "");
    EXPECT_EQ(values_.brushLabels[1], "");

    EXPECT_TRUE(Run([&](TFormEnv& f) {
        edit(f);
        test::Click(f.BitBtnOk, 10, 10);
    }));
    EXPECT_EQ(values_.thumbWidth, 2048);
    EXPECT_EQ(values_.viewRotationStep, 45);
    EXPECT_EQ(values_.tailMode, 0);
    EXPECT_EQ(values_.frameMarginUnit, 1);
    EXPECT_EQ(values_.frameMarginY, 7);
    EXPECT_EQ(values_.frameMarginX, 4);
    EXPECT_TRUE(values_.skipGridWhileSnapping && values_.naviHighQuality && values_.zoomAtCentre);
    EXPECT_TRUE(values_.fileLock && values_.textSave);
    EXPECT_EQ(values_.layerNames[0], J("背景"));
    // Never edited here, so it shows that a stored name survives the trip into the control and
    // back.
    EXPECT_EQ(values_.layerNames[13], J("線画"));
    for (auto* labels : {values_.brushLabels, values_.patternLabels, values_.paletteLabels}) {
        EXPECT_EQ(labels[0], "--");
        EXPECT_EQ(labels[5], "E");
    }

    // The order of the cases matters, as the width carries over from one to the next: 2048 becomes
    // 1 for "0", stays 1 for "abc", becomes 512, then 128, and stays 128 for the empty text.
    struct Case {
        const char* text;
        int32_t width;
    };
    // Blanks around a number are no part of it; a text that is no number keeps the size.
    for (const Case& c : {Case{"0", 1}, Case{"abc", 1}, Case{"512", 512}, Case{" 128", 128}, Case{"", 128}}) {
        Run([&](TFormEnv& f) {
            f.ComboBoxLong->SetText(c.text);
            test::Click(f.BitBtnOk, 10, 10);
        });
        EXPECT_EQ(values_.thumbWidth, c.width) << c.text;
    }
}

TEST_F(PreferencesDialogTest, LockOptionsAreFixedWhileADocumentIsOpen) {
    Run(
        [&](TFormEnv& f) {
            EXPECT_FALSE(f.CheckBoxLock->Enabled());
            EXPECT_FALSE(f.EditLockUser->Enabled());
            EXPECT_FALSE(f.LabelLockUser->Enabled());
        },
        true);
    // The same form opened without a document: the lock options are decided at each opening and do
    // not stay disabled.
    Run([&](TFormEnv& f) { EXPECT_TRUE(f.CheckBoxLock->Enabled()); });
}

TEST_F(PreferencesDialogTest, UnlistedKeyShowsAsNoneButStaysAndStillCollides) {
    gShortcutTable.key[cmdToolDot] = 0x70;  // F1, written into the file by hand
    gShortcutTable.shift[cmdToolDot] = 1;
    gShortcutTable.key[cmdToolGrad] = 0x70;
    gShortcutTable.shift[cmdToolGrad] = 1;
    GetRuntimeInfo().language = 1;
    EXPECT_TRUE(Run([&](TFormEnv& f) {
        // The key is missing from the list and so has no name to print; the line shows only the
        // Shift part, but the two commands are still compared by their stored codes.
        EXPECT_EQ(Conflicts(f), std::vector<std::string>{"Shift+ / Gradient Tool, Dot Tool"});
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        ChooseCommand(f, cmdToolDot);
        EXPECT_EQ(f.ComboBoxKey->ItemIndex(), 0);
        EXPECT_EQ(f.ComboBoxKey->Text(), J("未設定 (None)"));
        EXPECT_TRUE(f.CheckBoxShift->Checked());
        EXPECT_FALSE(f.CheckBoxShift->Enabled());
        // Showing the command must not write the list's "none" back, or merely looking at it would
        // lose the key.
        EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0x70);
        // The list already stands at position 0; choosing it again still counts as a choice and
        // clears the stored key and flag. The Shift box keeps its tick on screen, so the table and
        // not the box tells the state.
        ChooseKey(f, 0);  // chosen by the user: no key and no flag
        EXPECT_EQ(gShortcutTable.key[cmdToolDot], 0);
        EXPECT_EQ(gShortcutTable.shift[cmdToolDot], 0);
        EXPECT_TRUE(f.CheckBoxShift->Checked());
        EXPECT_FALSE(f.CheckBoxShift->Enabled());
        // OK is possible because only the gradient tool still holds the key.
        test::Click(f.BitBtnOk, 10, 10);
    }));
}

TEST_F(PreferencesDialogTest, ReopeningShowsThePageAndCommandLastUsed) {
    EXPECT_EQ(form_->ComboBoxAction->Items().Count(), kShortcutCount);
    EXPECT_EQ(form_->ComboBoxAction->Items().Strings(cmdRedo), J("やり直し (Redo)"));
    EXPECT_EQ(form_->ComboBoxKey->Items().Count(), 67);
    EXPECT_EQ(form_->ComboBoxKey->Items().Strings(66), "0");
    EXPECT_EQ(form_->PageControl->ActivePageIndex(), 0);
    // Ends in Cancel, which puts back keys but not the page and command shown; those stay with the
    // form.
    Run([&](TFormEnv& f) { ChooseCommand(f, cmdSnap3); });
    Run([&](TFormEnv& f) {
        EXPECT_EQ(f.PageControl->ActivePage(), f.TabSheetShortcut);
        EXPECT_EQ(f.ComboBoxAction->ItemIndex(), cmdSnap3);
        EXPECT_EQ(f.ComboBoxKey->ItemIndex(), 60);  // 4
    });
}

TEST_F(PreferencesDialogTest, ActivationFocusesOkWhenItIsEnabled) {
    Run([&](TFormEnv& f) {
        test::Activate(&f);
        EXPECT_TRUE(f.BitBtnOk->Focused());
    });
    // Puts the eraser on the brush's B between two openings, so the conflict is already there when
    // the dialog opens. OK is then disabled and must not be given the focus.
    gShortcutTable.key[cmdToolErase] = 0x42;
    Run([&](TFormEnv& f) {
        test::Activate(&f);
        EXPECT_FALSE(f.BitBtnOk->Enabled());
        EXPECT_FALSE(f.BitBtnOk->Focused());
    });
}

// Tab captions wider than the row the dialog was laid out with (a language's, or the face a system
// gives for the dialog's): the dialog widens as it opens, so that every tab shows its whole caption,
// with the pages and the buttons inside it, and takes its designed width again for captions that fit.
TEST_F(PreferencesDialogTest, EveryTabShowsItsWholeCaptionAsTheDialogOpens) {
    TPageControl* pages = form_->PageControl;
    // Kept so that the captions can be put back for the second opening.
    std::vector<std::string> designed;
    for (int i = 0; i < pages->PageCount(); ++i) designed.push_back(pages->Pages(i)->Caption());
    const auto expectWholeTabs = [pages](TFormEnv& f) {
        // Lets pending messages run, so that the layout is settled before it is measured.
        test::Pump();
        for (int i = 0; i < pages->PageCount(); ++i)
            EXPECT_EQ(SjisToUtf8(test::TabShownText(pages, i)), SjisToUtf8(pages->Pages(i)->Caption())) << i;
        EXPECT_LE(pages->Left() + pages->Width(), f.ClientWidth());
        EXPECT_LE(f.BitBtnCancel->Left() + f.BitBtnCancel->Width(), f.ClientWidth());
        // The buttons must move along with the widening. With pages ending at 400 and buttons 75
        // wide, OK has to start beyond 400 - 150 - 20 = 230.
        EXPECT_GT(f.BitBtnOk->Left(), pages->Left() + pages->Width() - 2 * f.BitBtnOk->Width() - 20);
    };
    for (int i = 0; i < pages->PageCount(); ++i)
        pages->Pages(i)->SetCaption(designed[size_t(i)] + J(" の設定"));
    int wide = 0;
    Run([&](TFormEnv& f) {
        expectWholeTabs(f);
        wide = f.ClientWidth();
        // 323 is the designed client width, so the longer captions must have made the dialog
        // wider.
        EXPECT_GT(wide, 323);
    });
    for (int i = 0; i < pages->PageCount(); ++i) pages->Pages(i)->SetCaption(designed[size_t(i)]);
    Run([&](TFormEnv& f) {
        expectWholeTabs(f);
        // Compared with the wide opening rather than with 323, as the designed captions may
        // themselves need more room in some fonts.
        EXPECT_LT(f.ClientWidth(), wide);
    });
}

// Reads the form as it was created, without opening it, so these are the designed texts and not
// ones filled in from the values.
TEST_F(PreferencesDialogTest, FormShowsItsDesignedTexts) {
    EXPECT_EQ(form_->Caption(), J("環境設定"));
    // Wider only where the tab captions need it.
    EXPECT_GE(form_->ClientWidth(), 323);
    EXPECT_EQ(form_->ClientHeight(), 326);
    EXPECT_EQ(form_->PageControl->PageCount(), 6);
    EXPECT_EQ(form_->TabSheetPen->Caption(), J("その他 2"));
    EXPECT_EQ(form_->EditFolderThumb->Text(), "_thumb_");
    EXPECT_EQ(form_->ComboBoxLong->Text(), "256");
    EXPECT_EQ(form_->ComboBoxTail->ItemIndex(), 0);
    EXPECT_EQ(form_->ComboBoxFrameMarginUnit->Text(), "mm");
    EXPECT_EQ(form_->EditFrameMarginY->Text(), "6");
    EXPECT_TRUE(form_->CheckBoxThumbFolder->Checked());
    EXPECT_FALSE(form_->CheckBoxThumb->Checked());
    // Looked up by name rather than through members, so the check covers the component names
    // themselves.
    for (const char* name : {"EditBrush__", "EditPatternC", "EditPaletteE", "LabelBrush__", "EditLayer14",
                             "UpDownFrameMarginX", "MemoContend", "StatusBar"}) {
        EXPECT_NE(form_->FindComponent(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace tavu
