// Help > English over every form of the program: every form class found in the source has its line in
// the registry and its table; after the switch every component a table names shows the table's text,
// hidden windows and windows made later included, no window shows Japanese, and Help > Japanese puts
// every text back. The texts the program makes as it works (status lines, questions, reports, the
// layer rows) follow the language in force when they are made, and those on screen at the switch are
// made again; so do the toolkit's own texts (the file dialog, a question's buttons, a text field's
// menu).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/english_windows.h"
#include "app/shell_fixture.h"
#include "document/brush_info.h"
#include "document/manga_layer.h"
#include "document_objects/form_object_add.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_brush_design.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_property.h"
#include "panels/layers/form_object.h"
#include "panels/layers/layer_list_view.h"
#include "platform/forms_button.h"
#include "platform/forms_control.h"
#include "platform/forms_edit.h"
#include "platform/forms_list_box.h"
#include "platform/forms_memo.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/services_file_dialog.h"
#include "platform/shell_open.h"
#include "platform/test_driver.h"
#include "script/script_windows.h"
#include "shortcuts/form_env.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "widgets/english_interface.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using namespace platform;

class EnglishWindowsTest : public ShellFixture {
protected:
    void TearDown() override {
        if (GetRuntimeInfo().language == 1) main_->SelectJapanese();
        ShellFixture::TearDown();
    }
};

const TEnglishWindowLine* LineOf(const std::string& windowClass) {
    for (const TEnglishWindowLine& l : EnglishWindowLines())
        if (windowClass == l.windowClass) return &l;
    return nullptr;
}

// Every class of the program's source that derives from TForm, directly or through another form class
// (tests left out: their forms are fixtures).
std::set<std::string> FormClassesOfTheSource() {
    namespace fs = std::filesystem;
    const std::regex declaration(R"(class\s+(T\w+)\s*(?:final\s*)?:\s*public\s+(?:platform::)?(T\w+))");
    std::map<std::string, std::string> baseOf;
    for (const auto& entry : fs::recursive_directory_iterator(SORVEL_SOURCE_DIR)) {
        const std::string path = entry.path().generic_string();
        if (path.find("/build/") != std::string::npos || path.find("/.git/") != std::string::npos) continue;
        if (entry.path().extension() != ".h" && entry.path().extension() != ".cpp") continue;
        if (path.find("_test.cpp") != std::string::npos || path.find("/fuzz") != std::string::npos) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), declaration), end; it != end; ++it)
            baseOf[(*it)[1]] = (*it)[2];
    }
    std::set<std::string> forms;
    for (const auto& [name, base] : baseOf) {
        std::string b = base;
        for (int depth = 0; depth < 8 && b != "TForm" && baseOf.count(b); ++depth) b = baseOf[b];
        if (b == "TForm") forms.insert(name);
    }
    return forms;
}

std::string Shown(TComponent* c, TEnglishProperty property) {
    switch (property) {
        case TEnglishProperty::Caption:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Caption();
            if (auto* control = dynamic_cast<TControl*>(c)) return control->Caption();
            break;
        case TEnglishProperty::Hint:
            if (auto* item = dynamic_cast<TMenuItem*>(c)) return item->Hint();
            if (auto* control = dynamic_cast<TControl*>(c)) return control->Hint();
            break;
        case TEnglishProperty::StatusText:
            if (auto* bar = dynamic_cast<TStatusBar*>(c)) return bar->SimpleText();
            break;
    }
    return "<no such property>";
}

// Every text a form shows of its own: its caption and each component's caption, hint, status text and
// list items, by "component.property".
void CollectTexts(TComponent* c, const std::string& prefix, std::map<std::string, std::string>* out) {
    for (int i = 0; i < c->ComponentCount(); ++i) {
        TComponent* child = c->Components(i);
        const std::string name = prefix + child->Name();
        for (TEnglishProperty p :
             {TEnglishProperty::Caption, TEnglishProperty::Hint, TEnglishProperty::StatusText}) {
            const std::string text = Shown(child, p);
            if (text != "<no such property>") (*out)[name + "." + std::to_string(int(p))] = text;
        }
        if (auto* bar = dynamic_cast<TStatusBar*>(child))
            for (int j = 0; j < bar->PanelCount(); ++j)
                (*out)[name + ".panel" + std::to_string(j)] = bar->PanelText(j);
        const TStrings* items = nullptr;
        if (auto* combo = dynamic_cast<TComboBox*>(child)) items = &combo->Items();
        if (auto* list = dynamic_cast<TListBox*>(child)) items = &list->Items();
        for (int j = 0; items && j < items->Count(); ++j)
            (*out)[name + ".item" + std::to_string(j)] = items->Strings(j);
        CollectTexts(child, name + "/", out);
    }
}

std::map<std::string, std::string> TextsOf(TForm* form) {
    std::map<std::string, std::string> out;
    out["."] = form->Caption();
    CollectTexts(form, "", &out);
    return out;
}

bool Ascii(const std::string& s) {
    for (unsigned char ch : s)
        if (ch >= 0x80) return false;
    return true;
}

// Every text every window shows now, and every message box shown since the last clearing, is free of
// Japanese.
void ExpectNoJapaneseShown() {
    for (TForm* form : LiveForms()) {
        for (const auto& [key, text] : TextsOf(form))
            EXPECT_TRUE(Ascii(text)) << form->ClassName() << " " << key << ": " << SjisToUtf8(text);
    }
    for (const TShownMessageBox& box : ShownMessageBoxes()) {
        EXPECT_TRUE(Ascii(box.caption)) << SjisToUtf8(box.caption);
        EXPECT_TRUE(Ascii(box.text)) << SjisToUtf8(box.text);
    }
}

std::string Write(const std::string& name, const std::string& text) {
    const std::string path = GetPrivateTempFolder() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST_F(EnglishWindowsTest, EveryFormClassOfTheSourceHasItsTable) {
    const std::set<std::string> classes = FormClassesOfTheSource();
    ASSERT_GT(classes.size(), 80u);
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        const TEnglishWindowLine* line = LineOf(name);
        ASSERT_NE(line, nullptr) << "a form without a line in app/english_windows.cpp";
        // A base of other forms, and the stand-in of the start-up list's names without a window.
        if (line->coverage != TEnglishCoverage::kTable) continue;
        const TEnglishWindow* window = FindEnglishWindow(name);
        ASSERT_NE(window, nullptr) << "a form whose English table is not registered";
        EXPECT_FALSE(window->texts.empty());
        // The switch reaches the form: made at start, or made later and brought to the language as it shows.
        EXPECT_TRUE(FindFormByClass(name) || line->make)
            << "a form that neither exists at start nor has a maker";
    }
    // Every name of the start-up list has its line too; the names that have no window behind them hold
    // no component.
    int count = 0;
    const char* const* names = StartFormNames(&count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i]);
        const TEnglishWindowLine* line = LineOf(names[i]);
        ASSERT_NE(line, nullptr);
        TForm* form = FindFormByClass(names[i]);
        ASSERT_NE(form, nullptr);
        if (line->coverage == TEnglishCoverage::kEmpty) {
            EXPECT_EQ(classes.count(names[i]), 0u) << "the form is built now: give it its English table";
            EXPECT_EQ(form->ComponentCount(), 0);
        }
    }
}

TEST_F(EnglishWindowsTest, HelpEnglishSetsEveryTextOfEveryFormAndJapanesePutsThemBack) {
    // Windows made before the switch: every form of the start, plus those made later by their makers.
    NewWindow(200, 150);
    std::vector<TForm*> made;
    for (const TEnglishWindowLine& line : EnglishWindowLines())
        if (line.make && !FindFormByClass(line.windowClass)) made.push_back(line.make());
    std::map<TForm*, std::map<std::string, std::string>> japanese;
    for (TForm* form : LiveForms()) japanese[form] = TextsOf(form);

    TComboBox* layerKind = NewImageForm().ComboBoxLayer;
    layerKind->SetItemIndex(2);
    FormEnv->ComboBoxAction->SetItemIndex(7);
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    EXPECT_EQ(GetRuntimeInfo().language, 1);
    for (const TEnglishWindowLine& line : EnglishWindowLines()) {
        const TEnglishWindow* window = FindEnglishWindow(line.windowClass);
        if (!window) continue;
        for (TForm* form : LiveForms()) {
            if (form->ClassName() != line.windowClass) continue;
            for (const TEnglishText& t : window->texts) {
                SCOPED_TRACE(std::string(line.windowClass) + "." + t.component);
                if (!*t.component) {
                    // The object window names the active layer and the snap window its mode again after
                    // the table, in English.
                    const std::string c = line.windowClass;
                    if (c != "TFormObject" && c != "TFormAlign") {
                        EXPECT_EQ(form->Caption(), t.text);
                    }
                    continue;
                }
                TComponent* c = FindEnglishTarget(form, t.component);
                EXPECT_NE(c, nullptr) << "the table names a component the form does not have";
                if (c) {
                    EXPECT_EQ(Shown(c, t.property), t.text);
                }
            }
        }
    }
    // No window shows Japanese any more, whatever the tables name.
    for (TForm* form : LiveForms()) {
        for (const auto& [key, text] : TextsOf(form))
            EXPECT_TRUE(Ascii(text)) << form->ClassName() << " " << key << ": " << SjisToUtf8(text);
    }
    // A list keeps its selected entry, now in English.
    EXPECT_EQ(layerKind->ItemIndex(), 2);
    EXPECT_EQ(layerKind->Text(), "32bpp (Color)");
    // The lists the windows fill themselves: the action list starts again at the first command, the
    // layer dialog selects the layer's mode when it opens.
    EXPECT_EQ(FormEnv->ComboBoxAction->Items().Count(), 53);
    EXPECT_EQ(FormEnv->ComboBoxAction->ItemIndex(), 0);
    EXPECT_EQ(LayerPropertyForm().ComboBoxMode->ItemIndex(), -1);
    EXPECT_EQ(LayerPropertyForm().ComboBoxMode->Items().Strings(1), "Multiply");
    // The switch is one-way in the menu: both items greyed, English checked.
    EXPECT_FALSE(main_->Item("HelpJapaneseItem")->Enabled());
    EXPECT_FALSE(main_->Item("HelpEnglishItem")->Enabled());
    EXPECT_TRUE(main_->Item("HelpEnglishItem")->Checked());
    EXPECT_FALSE(main_->ChooseMenuItem("HelpJapaneseItem"));
    EXPECT_EQ(GetRuntimeInfo().language, 1);

    // A window that starts over in Japanese gets every text back.
    main_->SelectJapanese();
    EXPECT_EQ(GetRuntimeInfo().language, 0);
    EXPECT_TRUE(main_->Item("HelpJapaneseItem")->Checked());
    EXPECT_TRUE(main_->Item("HelpEnglishItem")->Enabled());
    for (auto& [form, texts] : japanese) {
        const std::map<std::string, std::string> now = TextsOf(form);
        for (const auto& [key, text] : texts) {
            // Texts the windows compose from the catalogue or the document are made again, not kept:
            // the main window's line gives the active tool's guidance.
            if (key == "ComboBoxAction.item" || form->ClassName() == "TMDIChild") continue;
            if (form == main_ && key == "StatusBar.panel0") continue;
            auto it = now.find(key);
            if (it == now.end()) continue;
            EXPECT_EQ(SjisToUtf8(it->second), SjisToUtf8(text)) << form->ClassName() << " " << key;
        }
    }
    EXPECT_EQ(layerKind->ItemIndex(), 2);
    for (TForm* form : made) Application().ReleaseForm(form);
    test::Pump();
}

TEST_F(EnglishWindowsTest, AWindowMadeAfterTheSwitchShowsEnglishAndGoesBack) {
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    TMDIChild* child = NewWindow(200, 150);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(ShowsEnglish(child));
    for (const auto& [key, text] : TextsOf(child))
        EXPECT_TRUE(Ascii(text)) << key << ": " << SjisToUtf8(text);
    main_->SelectJapanese();
    EXPECT_FALSE(ShowsEnglish(child));
}

TEST_F(EnglishWindowsTest, TextsOnScreenAtTheSwitchAreMadeAgainInEnglish) {
    // A document in the layer window, the script manager saying that it has no root folder, and the
    // main window's status line: all made in Japanese.
    TMDIChild* child = NewWindow(200, 150);
    ASSERT_NE(child, nullptr);
    FormLayer->Show();
    test::Pump();
    FormLayer->DrawList();
    TFormScriptManage* manager = FormScriptManage();
    manager->rootFolder.clear();
    ASSERT_TRUE(main_->ChooseMenuItem("ScriptManageItem"));
    test::Pump();
    ASSERT_FALSE(Ascii(manager->StatusBar->SimpleText()));
    // The pointer on the canvas: the guidance in the main window's status bar, the position in the
    // document window's.
    test::MouseMove(child, 60, 50);
    test::MouseMove(child, 62, 52);
    test::Pump();
    ASSERT_FALSE(Ascii(main_->StatusBar->PanelText(0)));
    ASSERT_FALSE(Ascii(child->StatusBar->PanelText(4)));
    const CImageView& rows = FormLayer->list->picture;
    const std::vector<uint32_t> before(rows.pixels, rows.pixels + int64_t(rows.width) * rows.height);

    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    test::Pump();
    // The rows name the blend mode again, now in English.
    EXPECT_EQ(LayerKindLine(*child->document->GetActiveLayer()), "32bpp [Normal] 100% ");
    EXPECT_NE(std::vector<uint32_t>(rows.pixels, rows.pixels + int64_t(rows.width) * rows.height), before);
    EXPECT_EQ(manager->StatusBar->SimpleText(), "No root folder is set");
    ClearShownMessageBoxes();
    ExpectNoJapaneseShown();
    manager->Hide();
}

TEST_F(EnglishWindowsTest, TextsMadeAfterTheSwitchAreEnglish) {
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    // A document made now names its layers in English.
    TMDIChild* child = NewWindow(200, 150);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(Ascii(child->document->GetActiveLayer()->prop.name));
    ClearShownMessageBoxes();

    // The Script menu: the question before a chosen script runs, the run item named after it, and the
    // report of a script that fails, heading, line and Lua's own message all in English.
    const std::string script = Write("broken.lua", "local a = 1\nerror('stop here')\n");
    TScriptedFileAnswer file;
    file.ok = true;
    file.files = {script};
    PushScriptedFileAnswer(file);
    PushScriptedMessageBoxAnswer(kMessageAnswerYes);
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("ScriptSelectItem"));
    test::Pump();
    ASSERT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "Run the selected script?\n\nbroken.lua");
    EXPECT_EQ(ShownMessageBoxes()[1].text.rfind(
                  "A runtime error occurred (LUA_ERRRUN)\n\nLine 2\n\nerror('stop here')", 0),
              0u)
        << ShownMessageBoxes()[1].text;
    main_->Item("ScriptItem")->Click();
    EXPECT_EQ(main_->Item("ScriptExecuteItem")->Caption(), "&Execute broken.lua...");

    // The script manager: its status line, the new-script dialog's caption and check, the question
    // before edits are given up.
    const std::string root = GetPrivateTempFolder() + "/english_scripts/";
    std::system(("rm -rf '" + root + "' && mkdir -p '" + root + "'").c_str());
    Write("english_scripts/one.lua", "x = 1\n");
    Write("english_scripts/two.lua", "x = 2\n");
    TFormScriptManage* manager = FormScriptManage();
    manager->rootFolder = root;
    ASSERT_TRUE(main_->ChooseMenuItem("ScriptManageItem"));
    test::Pump();
    EXPECT_EQ(manager->StatusBar->SimpleText(), root);
    std::string caption, status;
    test::RunSoon([&] {
        TFormScriptNew* dialog = FormScriptNew();
        caption = dialog->Caption();
        dialog->EditName->SetText("one");
        uint16_t key = 'E';
        dialog->EditName->OnKeyUp(dialog->EditName, key, 0);
        status = dialog->StatusBar->SimpleText();
        dialog->BitBtn2->Click();
    });
    manager->ScriptItem->Click();
    manager->ScriptNewItem->Click();
    test::Pump();
    EXPECT_EQ(caption, "New Script");
    EXPECT_EQ(status, "one.lua already exists");
    manager->ListBox->SetItemIndex(0);
    test::MouseDown(manager->ListBox, 10, 8);
    test::MouseUp(manager->ListBox, 10, 8);
    test::Pump();
    manager->Memo->SetText("edited\n");
    test::KeyDown(manager->Memo, 'X');
    PushScriptedMessageBoxAnswer(kMessageAnswerNo);
    test::MouseDown(manager->ListBox, 10, 24);
    test::MouseUp(manager->ListBox, 10, 24);
    test::Pump();
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_NE(ShownMessageBoxes().back().text.find("Discard the changes to "), std::string::npos);
    // The desktop has no program for the script.
    SetShellOpenerForTesting([](const std::string&) { return false; });
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    test::Click(manager->ButtonEdit, 5, 5);
    test::Pump();
    SetShellOpenerForTesting(nullptr);
    EXPECT_EQ(ShownMessageBoxes().back().text.rfind("Could not open the editing application.\n", 0), 0u)
        << ShownMessageBoxes().back().text;
    manager->Hide();
    manager->rootFolder.clear();

    // A picture for an image object that cannot be read.
    const std::string notPicture = Write("not_a_picture.png", "no picture here");
    file.files = {notPicture};
    PushScriptedFileAnswer(file);
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    FormObject->ObjectAddImageItemClick(FormObject);
    test::Pump();
    ASSERT_FALSE(ShownMessageBoxes().empty());
    EXPECT_EQ(ShownMessageBoxes().back().text,
              "Could not read the file\n\n" + notPicture + "\n\nPNG: the file is not a PNG file");

    // A dialog captioned as it opens keeps that caption: the ellipse page of the add dialog is not
    // the rectangle page of its table.
    std::string page;
    test::RunSoon([&] {
        page = FormObjectAdd->TabSheet->Caption();
        FormObjectAdd->BitBtnCancel->Click();
    });
    FormObject->ObjectAddEllipseItemClick(FormObject);
    test::Pump();
    EXPECT_EQ(page, GetMessageText(37));
    EXPECT_EQ(page, "Ellipse");

    // The brush design dialog names the file a program or bitmap brush lacks.
    CBrushInfo bitmap;
    bitmap.SetTypeBitmap();
    bitmap.bitmapFile = "missing.png";
    FormBrushDesign->SetBrush(bitmap);
    EXPECT_EQ(FormBrushDesign->LabelFile->Caption(), "The file does not exist [missing.png]");

    // A layer conversion asks first, naming the layer.
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    ASSERT_TRUE(FormLayer->Item("Convert8bppItem"));
    FormLayer->Item("Convert8bppItem")->Click();
    test::Pump();
    EXPECT_NE(ShownMessageBoxes().back().text.find("Convert to an 8bpp layer?"), std::string::npos);

    // A screen tone pasted over a large area asks first, giving the area.
    PickFirstTone();
    if (HasFatalFailure()) return;
    ASSERT_NE(NewWindow(2048, 2048), nullptr);
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    test::RunSoon([] { test::Click(FormTextureProperty->BitBtnOk, 5, 5); });
    ASSERT_TRUE(main_->ChooseMenuItem("EditFillPatternItem"));
    test::Pump();
    EXPECT_EQ(ShownMessageBoxes().back().text, "This pastes over a large area. Go on?\n\n2048 * 2048 pixel");

    ClearScriptedMessageBoxAnswers();
    ExpectNoJapaneseShown();
}

TEST_F(EnglishWindowsTest, EveryWindowOpenedAfterTheSwitchShowsNoJapanese) {
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    NewWindow(200, 150);
    std::vector<TForm*> made;
    for (const TEnglishWindowLine& line : EnglishWindowLines())
        if (line.make) made.push_back(line.make());
    ClearShownMessageBoxes();
    // What each window shows as it opens (its status line, the texts its show handler sets) too.
    WithEveryFormShown([](TForm* form) {
        for (const auto& [key, text] : TextsOf(form))
            EXPECT_TRUE(Ascii(text)) << form->ClassName() << " " << key << ": " << SjisToUtf8(text);
    });
    EXPECT_TRUE(ShownMessageBoxes().empty());
    for (TForm* form : made) Application().ReleaseForm(form);
    test::Pump();
}

// The OK and Cancel buttons of every live window by "window.button", with what they show.
std::map<std::string, std::string> KindButtons(TBitBtnKind kind) {
    std::map<std::string, std::string> out;
    for (TForm* form : LiveForms()) {
        std::function<void(TComponent*)> visit = [&](TComponent* c) {
            for (int i = 0; i < c->ComponentCount(); ++i) {
                TComponent* child = c->Components(i);
                if (auto* button = dynamic_cast<TBitBtn*>(child); button && button->Kind() == kind) {
                    // What the toolkit draws is what the button says it shows.
                    EXPECT_EQ(static_cast<QAbstractButton*>(button->Widget())->text().toStdString(),
                              SjisToUtf8(button->Caption()));
                    out[form->ClassName() + "." + button->Name()] = SjisToUtf8(button->Caption());
                }
                visit(child);
            }
        };
        visit(form);
    }
    return out;
}

TEST_F(EnglishWindowsTest, OkAndCancelButtonsWithoutCaptionsOfTheirOwnFollowTheLanguage) {
    TForm* property = FindFormByClass("TFormObject3DProperty");
    ASSERT_NE(property, nullptr);
    const auto shown = [property](const char* name) {
        return SjisToUtf8(dynamic_cast<TControl*>(property->FindComponent(name))->Caption());
    };
    EXPECT_EQ(shown("BitBtnOk"), "OK");
    EXPECT_EQ(shown("BitBtnCancel"), "キャンセル");
    // No window says Cancel in English; those with words of their own keep them.
    const std::map<std::string, std::string> japanese = KindButtons(TBitBtnKind::Cancel);
    EXPECT_GT(japanese.size(), 20u);
    for (const auto& [button, text] : japanese) EXPECT_NE(text, "Cancel") << button;
    EXPECT_EQ(japanese.at("TFormScriptManage.BitBtnCancel"), "閉じる");
    for (const auto& [button, text] : KindButtons(TBitBtnKind::OK)) EXPECT_EQ(Ascii(text), text == "OK") << button;

    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    EXPECT_EQ(shown("BitBtnOk"), "OK");
    EXPECT_EQ(shown("BitBtnCancel"), "Cancel");
    // The dialogs made while English is in force, then every one of them back in Japanese.
    std::vector<TForm*> made;
    for (const TEnglishWindowLine& line : EnglishWindowLines())
        if (line.make && !FindFormByClass(line.windowClass)) made.push_back(line.make());
    for (const auto& [button, text] : KindButtons(TBitBtnKind::Cancel))
        EXPECT_TRUE(text == "Cancel" || text == "Close") << button << ": " << text;
    main_->SelectJapanese();
    EXPECT_EQ(shown("BitBtnCancel"), "キャンセル");
    for (const auto& [button, text] : KindButtons(TBitBtnKind::Cancel)) {
        if (japanese.count(button)) EXPECT_EQ(text, japanese.at(button)) << button;
        else EXPECT_EQ(text, "キャンセル") << button;
    }
    for (TForm* form : made) Application().ReleaseForm(form);
    test::Pump();
}

// The texts the toolkit's own dialogs show: the file dialog's labels and buttons (File > Open), the
// buttons of a Yes/No/Cancel question, and the context menu of a text field.
std::set<std::string> ToolkitTexts(TMainForm* main) {
    std::set<std::string> texts;
    auto take = [&texts](QWidget* window) {
        for (QLabel* label : window->findChildren<QLabel*>()) texts.insert(label->text().toStdString());
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            texts.insert(button->text().toStdString());
    };
    test::RunSoon([&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        take(dialog);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    main->ChooseMenuItem("FileOpenItem");
    test::RunSoon([&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        take(box);
        qobject_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
    });
    ShowMessageBox(main, "?", kMessageIconInformation, kMessageButtonsYesNoCancel);
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    for (QAction* action : menu->actions()) texts.insert(action->text().toStdString());
    return texts;
}

TEST_F(EnglishWindowsTest, TheToolkitsOwnDialogsSpeakTheInterfaceLanguage) {
    const std::vector<std::string> japanese = {"ファイル名(&N):", "ファイルの種類:", "キャンセル", "はい(&Y)",
                                               "いいえ(&N)"};
    const std::vector<std::string> english = {"File &name:", "Files of type:", "Cancel", "&Yes", "&No"};
    auto expectShown = [](const std::set<std::string>& texts, const std::vector<std::string>& shown,
                          const std::vector<std::string>& notShown, const char* undo) {
        for (const std::string& t : shown) EXPECT_TRUE(texts.count(t)) << t;
        for (const std::string& t : notShown) EXPECT_FALSE(texts.count(t)) << t;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [undo](const std::string& t) { return t.find(undo) == 0; }))
            << undo;
    };
    expectShown(ToolkitTexts(main_), japanese, english, "元に戻す");
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    expectShown(ToolkitTexts(main_), english, japanese, "&Undo");
    main_->SelectJapanese();
    expectShown(ToolkitTexts(main_), japanese, english, "元に戻す");
}

}  // namespace
}  // namespace tavu
