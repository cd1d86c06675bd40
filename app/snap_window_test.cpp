// The snap window names the snap mode in force, and presses its button, whichever road changed the
// mode: the canvas's right-click menus, the keys, the Snap menu's saved guides and the window's own
// buttons, for the brush tools' snap modes and the shape tools' overlays alike.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/shell_fixture.h"
#include "input/snap_guides.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/input_key_state.h"
#include "shortcuts/shortcut_commands.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using namespace platform;

namespace {

class SnapWindow : public ShellFixture {
protected:
    void SetUp() override {
        main_->align = CMangaAlign();
        ClearKeyStates();
        child_ = NewWindow();
        ASSERT_NE(child_, nullptr);
        ASSERT_NE(FormAlign, nullptr);
    }
    void TearDown() override {
        ClearKeyStates();
        if (FormToolbar) FormToolbar->SelectTool(cmdToolBrush, true);
        ShellFixture::TearDown();
    }
    // A right click released where it was pressed, on the canvas, choosing the item.
    void ChooseFromCanvasMenu(const char* item) {
        PushScriptedPopupChoice(item);
        test::MouseDown(child_, 100, 100, mbRight);
        test::MouseUp(child_, 100, 100, mbRight);
        test::Pump();
    }
    void Tap(int vk) {
        test::KeyDown(child_, vk);
        test::KeyUp(child_, vk);
        test::Pump();
    }
    // The buttons drawn as they are (the others are dimmed): "0" off, "1" to "6" the modes of the
    // brush page, "1" to "3" the overlays of the shape page.
    static std::string Pressed() {
        const int first = FormAlign->page == 0 ? 0 : 7, count = FormAlign->page == 0 ? 6 : 3;
        std::string shown;
        if (FormAlign->offImage.GetPixel(1, 1) == FormAlign->buttonImages[first].GetPixel(1, 1)) shown += '0';
        for (int i = 1; i <= count; ++i)
            if (FormAlign->stripImage.GetPixel((i - 1) * 18 + 1, 1) ==
                FormAlign->buttonImages[first + i].GetPixel(1, 1))
                shown += char('0' + i);
        return shown;
    }
    TMDIChild* child_ = nullptr;
};

TEST_F(SnapWindow, EveryRoadThatChangesTheModeLeavesTheWindowShowingIt) {
    // A saved guide of the concentric mode for the Snap menu's road.
    main_->align.SetSnapMode(5);
    main_->align.centerX = 30;
    SaveSnapGuide(child_->document, main_->align, "circle");
    main_->align.SetSnapMode(0);

    const struct {
        const char* road;
        int tool;
        std::function<void()> act;
        int mode;
        const char* caption;
    } roads[] = {
        // The canvas's right-click menu of the brush tools: the mode changes and the window follows
        // at once, not at the next choice.
        {"canvas menu, XY", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapXY"); }, 2, "スナップ: 縦横"},
        {"canvas menu, 3D", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnap3D"); }, 3, "スナップ: 3Dパース"},
        {"canvas menu, radial", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapRad"); }, 4, "スナップ: 放射状"},
        {"canvas menu, circle", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapCircle"); }, 5, "スナップ: 同心円"},
        {"canvas menu, parallel", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapPara"); }, 1, "スナップ: 平行線"},
        {"canvas menu, none", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapNone"); }, 0, "スナップ: off"},
        // The curve mode starts the definition of its curve, which then takes the right button.
        {"canvas menu, curve", cmdToolBrush, [&] { ChooseFromCanvasMenu("ItemSnapCurve"); }, 6, "スナップ: 曲線"},
        // The keys 1 to 7, and Q, which sets up the guide of the parallel mode.
        {"key 4", cmdToolBrush, [&] { Tap('4'); }, 3, "スナップ: 3Dパース"},
        {"key 1", cmdToolBrush, [&] { Tap('1'); }, 0, "スナップ: off"},
        {"key 2", cmdToolBrush, [&] { Tap('2'); }, 1, "スナップ: 平行線"},
        {"key Q", cmdToolBrush, [&] { Tap('Q'); }, 1, "スナップ: 平行線"},
        {"key 7", cmdToolBrush, [&] { Tap('7'); }, 6, "スナップ: 曲線"},
        // The Snap menu's saved guide.
        {"Snap menu guide", cmdToolBrush, [&] { main_->ChooseMenuItem("Snap0Item"); }, 5, "スナップ: 同心円"},
        // The window's own buttons.
        {"window button 3", cmdToolBrush, [&] { test::Click(FormAlign->PaintBoxBrush, 2 * 18 + 9, 9); }, 3,
         "スナップ: 3Dパース"},
        {"window off button", cmdToolBrush, [&] { test::Click(FormAlign->PaintBoxBrushOff, 9, 9); }, 0,
         "スナップ: off"},
        // The shape tools' overlays: their canvas menu, their keys and the window's buttons.
        {"shape canvas menu, grid", cmdToolSelectRect, [&] { ChooseFromCanvasMenu("ItemShapeGrid"); }, 1,
         "スナップ: グリッド"},
        {"shape canvas menu, mm", cmdToolSelectRect, [&] { ChooseFromCanvasMenu("ItemShapeRuler2"); }, 3,
         "スナップ: ルーラー(mm)"},
        {"shape canvas menu, none", cmdToolSelectRect, [&] { ChooseFromCanvasMenu("ItemShapeNone"); }, 0,
         "スナップ: off"},
        {"shape key 3", cmdToolSelectRect, [&] { Tap('3'); }, 2, "スナップ: ルーラー(cm)"},
        {"shape window button 1", cmdToolSelectRect, [&] { test::Click(FormAlign->PaintBoxBrush, 9, 9); }, 1,
         "スナップ: グリッド"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        FormToolbar->SelectTool(r.tool, true);
        r.act();
        const bool shapes = r.tool == cmdToolSelectRect;
        EXPECT_EQ(shapes ? main_->align.GetShapeMode() : main_->align.GetSnapMode(), r.mode);
        EXPECT_EQ(SjisToUtf8(FormAlign->Caption()), r.caption);
        EXPECT_EQ(Pressed(), std::string(1, char('0' + r.mode)));
    }
}

}  // namespace
