// Help > English over every form of the program: every form class found in the source has its line in
// the registry and its table; after the switch every component a table names shows the table's text,
// hidden windows and windows made later included, no window shows Japanese, and Help > Japanese puts
// every text back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/english_windows.h"
#include "app/shell_fixture.h"
#include "image/runtime_info.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_property.h"
#include "platform/forms_control.h"
#include "platform/forms_list_box.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "shortcuts/form_env.h"
#include "support/english_interface.h"
#include "support/textcode/sjis_utf8.h"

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
                    if (c != "TFormObject" && c != "TFormAlign") EXPECT_EQ(form->Caption(), t.text);
                    continue;
                }
                TComponent* c = FindEnglishTarget(form, t.component);
                EXPECT_NE(c, nullptr) << "the table names a component the form does not have";
                if (c) EXPECT_EQ(Shown(c, t.property), t.text);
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
            // Texts the windows compose from the catalogue or the document are made again, not kept.
            if (key == "ComboBoxAction.item" || form->ClassName() == "TMDIChild") continue;
            auto it = now.find(key);
            if (it == now.end()) continue;
            EXPECT_EQ(SjisToUtf8(it->second), SjisToUtf8(text)) << form->ClassName() << " " << key;
        }
    }
    EXPECT_EQ(layerKind->ItemIndex(), 2);
    for (TForm* form : made) {
        Application().ReleaseForm(form);
        delete form;
    }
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

}  // namespace
}  // namespace tavu
