// Keys typed into a text field of a window that is not modal (the script manager's editor, a field of
// the tool options window) edit that field: Ctrl+A selects its text, Delete and Backspace delete in
// it, Ctrl+Z undoes there. None of them reaches the main menu's commands behind it (Select > All,
// Edit > Clear, Edit > Undo, Edit > Fill).
#include <gtest/gtest.h>

#include <string>

#include "app/shell_fixture.h"
#include "document/manga_select.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_edit.h"
#include "platform/forms_memo.h"
#include "platform/input_key_state.h"
#include "platform/input_text_field.h"
#include "platform/input_virtual_keys.h"
#include "script/script_windows.h"
#include "shortcuts/shortcut_commands.h"

using namespace tavu;
using namespace platform;

namespace {

class TextFieldKeys : public ShellFixture {
protected:
    void SetUp() override {
        ClearKeyStates();
        toolbar_ = dynamic_cast<TFormToolbar*>(FindFormByClass("TFormToolbar"));
        ASSERT_NE(toolbar_, nullptr);
        toolbar_->SelectTool(cmdToolBrush, true);
    }
    void TearDown() override {
        FormScriptManage()->Hide();
        if (FormControl) FormControl->Show();
        ClearKeyStates();
        ShellFixture::TearDown();
    }
    // The user clicks into the field of the window, as one does before typing.
    static void FocusField(TForm* window, TControl* field) {
        window->Show();
        test::Activate(window);
        field->SetFocus();
        test::Pump();
    }
    TFormToolbar* toolbar_ = nullptr;
};

// The text of the field without the line end a memo keeps after its last line.
std::string FieldText(TControl* field) {
    std::string text;
    if (auto* memo = dynamic_cast<TMemo*>(field)) text = memo->Text();
    if (auto* edit = dynamic_cast<TEdit*>(field)) text = edit->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void SetFieldText(TControl* field, const std::string& text) {
    if (auto* memo = dynamic_cast<TMemo*>(field)) memo->SetText(text);
    if (auto* edit = dynamic_cast<TEdit*>(field)) edit->SetText(text);
}

TEST_F(TextFieldKeys, EditingKeysInTheScriptEditorOrAToolWindowFieldEditItAndLeaveTheDocumentAlone) {
    const TFilledPage page = NewFilledPage();
    TMDIChild* child = page.child;
    ASSERT_NE(child, nullptr);

    TFormScriptManage* manager = FormScriptManage();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(FormControl, nullptr);
    // The tool options show the line width of the frame fills.
    const struct {
        TForm* window;
        TControl* field;
        int8_t tool;
    } fields[] = {{manager, manager->Memo, cmdToolBrush},
                  {FormControl, FormControl->EditFillWidth, cmdToolFillRectFrame}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.window->ClassName());
        toolbar_->SelectTool(f.tool, true);
        SetFieldText(f.field, "abc");
        FocusField(f.window, f.field);
        ASSERT_TRUE(TextFieldHasFocus());

        test::KeyPressInFocus('A', ssCtrl);  // Select > All
        test::TypeInFocus("x");
        EXPECT_EQ(FieldText(f.field), "x") << "Ctrl+A selected the field's text, which the next key replaced";
        test::TypeInFocus("yz");
        test::KeyPressInFocus(VK_LEFT);
        test::KeyPressInFocus(VK_BACK);
        test::KeyPressInFocus(VK_HOME);
        test::KeyPressInFocus(VK_DELETE);  // Edit > Clear
        EXPECT_EQ(FieldText(f.field), "z");
        test::KeyPressInFocus(VK_INSERT);    // Edit > Fill
        test::KeyPressInFocus('Z', ssCtrl);  // Edit > Undo
        test::Pump();

        page.ExpectUnchanged();
        f.window->Hide();
    }
    // Once the main window has the keyboard again, Ctrl+A is Select > All.
    FocusField(manager, manager->Memo);
    test::Activate(main_);
    ASSERT_FALSE(TextFieldHasFocus());
    test::KeyPressInFocus('A', ssCtrl);
    test::Pump();
    CMangaSelect* select = child->document->GetActiveSelect();
    EXPECT_TRUE(select && select->mask.HasTiles());
}

}  // namespace
