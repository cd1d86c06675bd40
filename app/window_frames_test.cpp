// The buttons in each window's title bar are the ones its form has: none, the close button alone, or
// the close button with the minimise or maximise button. The window manager draws the title bar of a
// window with all three buttons or with the close button alone; any other window draws its own
// caption and gets no frame from the window manager. A window without a close button cannot be closed
// from its frame either: the snap window stays until the Window menu or the Tab key hides it.
#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "panels/brushes/form_align.h"
#include "platform/forms_form.h"

namespace tavu {
namespace {

using namespace platform;

enum class TButtons { None, CloseOnly, CloseAndOne, All };

struct TFormButtons {
    const char* form;
    TButtons buttons;
};

const TFormButtons kForms[] = {
    {"TMainForm", TButtons::All},
    // Tool windows.
    {"TFormNavi", TButtons::CloseOnly},
    {"TFormLayer", TButtons::CloseOnly},
    {"TFormObject", TButtons::CloseOnly},
    {"TFormBrush", TButtons::CloseOnly},
    {"TFormBrushControl", TButtons::CloseOnly},
    {"TFormColor", TButtons::CloseOnly},
    {"TFormPalette", TButtons::CloseOnly},
    {"TFormStrokeAnalyze", TButtons::CloseOnly},
    {"TFormAlign", TButtons::None},
    {"TFormToolbar", TButtons::None},
    {"TFormControl", TButtons::None},
    {"TFormObjectFiller", TButtons::None},
    // Dialogs and other windows.
    {"TFormProgress", TButtons::None},
    {"TFormObjectImg", TButtons::None},
    {"TFormObjectProperty", TButtons::None},
    {"TFormFillerProperty", TButtons::None},
    {"TFormResize2", TButtons::None},
    {"TFormRasterizeOption", TButtons::None},
    {"TFormSelectExtend", TButtons::None},
    {"TFormSelectBorder", TButtons::None},
    {"TFormBrushDesign", TButtons::None},
    {"TFormPaletteProp", TButtons::None},
    {"TFormDither", TButtons::None},
    {"TFormFilterReduction", TButtons::None},
    {"TFormFilterMosaic", TButtons::None},
    {"TFormExport", TButtons::None},
    {"TFormPrintOut", TButtons::None},
    {"TFormScriptNew", TButtons::None},
    {"TFormGridSet", TButtons::None},
    {"TFormFilterBalance", TButtons::CloseOnly},
    {"TFormRot", TButtons::CloseOnly},
    {"TFormObjectText", TButtons::CloseOnly},
    {"TFormSleepPSD", TButtons::CloseOnly},
    {"TFormCapture", TButtons::CloseOnly},
    {"TFormScriptAbout", TButtons::CloseOnly},
    {"TFormObject3D", TButtons::CloseAndOne},
    {"TFormScriptManage", TButtons::CloseAndOne},
};

class WindowFramesTest : public ShellFixture {};

TEST_F(WindowFramesTest, EachTitleBarHasTheButtonsOfItsForm) {
    for (const TFormButtons& f : kForms) {
        TForm* form = FindFormByClass(f.form);
        ASSERT_NE(form, nullptr) << f.form;
        const Qt::WindowFlags flags = form->WindowWidget()->windowFlags();
        const bool frameless = flags & Qt::FramelessWindowHint;
        const bool close = flags & Qt::WindowCloseButtonHint;
        const bool minMax = flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
        switch (f.buttons) {
            case TButtons::None:
            case TButtons::CloseAndOne:
                // Its own caption, with its own buttons (none, or those two).
                EXPECT_TRUE(frameless && form->Frameless()) << f.form;
                EXPECT_GT(form->Height() - form->ClientHeight(), 10) << f.form << " shows no caption";
                break;
            case TButtons::CloseOnly:
                EXPECT_TRUE(!frameless && close && !minMax) << f.form;
                break;
            case TButtons::All:
                EXPECT_TRUE(!frameless && close && (flags & Qt::WindowMinimizeButtonHint) &&
                            (flags & Qt::WindowMaximizeButtonHint))
                    << f.form;
                break;
        }
    }
}

TEST_F(WindowFramesTest, AWindowWithoutCloseButtonStaysWhenItsFrameIsAskedToClose) {
    const bool shown = FormAlign->Visible();
    FormAlign->Show();
    test::CloseBox(FormAlign);
    test::Pump();
    EXPECT_TRUE(FormAlign->Visible());
    EXPECT_TRUE(FormAlign->visibleFlag);
    // A window with a close button closes.
    TForm* colour = FindFormByClass("TFormColor");
    const bool colourShown = colour->Visible();
    colour->Show();
    test::CloseBox(colour);
    test::Pump();
    EXPECT_FALSE(colour->Visible());
    colour->SetVisible(colourShown);
    FormAlign->SetVisible(shown);
}

}  // namespace
}  // namespace tavu
