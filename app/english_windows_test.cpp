// Help > English over every form of the program: each form has a line in the registry, and after the
// switch every component a table names shows the table's text, hidden windows included.
#include <gtest/gtest.h>

#include <string>

#include "app/english_windows.h"
#include "app/shell_fixture.h"
#include "platform/forms_control.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "panels/layers/form_layer.h"
#include "panels/layers/form_layer_property.h"
#include "shortcuts/form_env.h"
#include "support/english_interface.h"
#include "image/runtime_info.h"

namespace tavu {
namespace {

using namespace platform;

class EnglishWindowsTest : public ShellFixture {};

const TEnglishWindowLine* LineOf(const std::string& windowClass) {
    for (const TEnglishWindowLine& l : EnglishWindowLines())
        if (windowClass == l.windowClass) return &l;
    return nullptr;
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

TEST_F(EnglishWindowsTest, EveryFormHasATableOrSaysWhyNot) {
    int count = 0;
    const char* const* names = StartFormNames(&count);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(names[i]);
        const TEnglishWindowLine* line = LineOf(names[i]);
        ASSERT_NE(line, nullptr) << "a form without a line in app/english_windows.cpp";
        TForm* form = FindFormByClass(names[i]);
        ASSERT_NE(form, nullptr);
        if (line->coverage == TEnglishCoverage::kTable) {
            EXPECT_NE(FindEnglishWindow(names[i]), nullptr) << "a table line whose table is not registered";
            // The switch reaches the form made at start; a dialog made only when first opened would
            // leave a placeholder there and keep its Japanese texts.
            EXPECT_GT(form->ComponentCount(), 0) << "a table for a form that is not made at start";
        }
        if (line->coverage == TEnglishCoverage::kPending) {
            // A placeholder has no controls; once the real form lands it needs its English table.
            EXPECT_EQ(form->ComponentCount(), 0) << "the form is built now: give it its English table";
        }
    }
}

TEST_F(EnglishWindowsTest, HelpEnglishSetsEveryTextOfEveryTable) {
    TComboBox* layerKind = NewImageForm().ComboBoxLayer;
    layerKind->SetItemIndex(2);
    FormEnv->ComboBoxAction->SetItemIndex(7);
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    EXPECT_EQ(GetRuntimeInfo().language, 1);
    for (const TEnglishWindowLine& line : EnglishWindowLines()) {
        const TEnglishWindow* window = FindEnglishWindow(line.windowClass);
        if (!window) continue;
        TForm* form = FindFormByClass(line.windowClass);
        for (const TEnglishText& t : window->texts) {
            SCOPED_TRACE(std::string(line.windowClass) + "." + t.component);
            if (!*t.component) {
                // The object window names the active layer and the snap window its mode again after
                // the table, in English.
                const std::string c = line.windowClass;
                if (c != "TFormObject" && c != "TFormAlign") EXPECT_EQ(form->Caption(), t.text);
                continue;
            }
            TComponent* c = form->FindComponent(t.component);
            EXPECT_NE(c, nullptr) << "the table names a component the form does not have";
            if (c) EXPECT_EQ(Shown(c, t.property), t.text);
        }
    }
    // A list keeps its selected entry, now in English.
    EXPECT_EQ(layerKind->ItemIndex(), 2);
    EXPECT_EQ(layerKind->Text(), "32bpp (Color)");
    // The lists the windows fill themselves: the action list starts again at the first command, the
    // layer window's modes wait for a document, the layer dialog selects the layer's mode when it opens.
    EXPECT_EQ(FormEnv->ComboBoxAction->Items().Count(), 53);
    EXPECT_EQ(FormEnv->ComboBoxAction->ItemIndex(), 0);
    EXPECT_EQ(FormLayer->ComboBoxMode->Items().Count(), 0);
    EXPECT_FALSE(FormLayer->ComboBoxMode->Enabled());
    EXPECT_EQ(LayerPropertyForm().ComboBoxMode->ItemIndex(), -1);
    EXPECT_EQ(LayerPropertyForm().ComboBoxMode->Items().Strings(1), "Multiply");
    // Both language items are greyed out; there is no way back in this run.
    EXPECT_FALSE(main_->Item("HelpJapaneseItem")->Enabled());
    EXPECT_FALSE(main_->Item("HelpEnglishItem")->Enabled());
}

}  // namespace
}  // namespace tavu
