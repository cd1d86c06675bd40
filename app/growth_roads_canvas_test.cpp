// The commands that change the canvas or the geometry of a layer, each weighed before it changes
// anything (app/growth_road_fixture.h runs the rows). A page of flat layers and one of layers that do
// not pack are both here where the command's undo step keeps the page: the flat page's step packs to
// almost nothing, the other's to as much as the page.
#include <cmath>
#include <string>

#include "app/growth_road_fixture.h"
#include "commands/canvas_dialogs.h"
#include "platform/forms_button.h"
#include "platform/forms_edit.h"
#include "platform/services_message_box.h"
#include "platform/test_driver.h"

namespace tavu {
namespace {
// Apart from the names of the other rows' files, with which this one may be compiled as one.
namespace canvas_rows {

using namespace platform;
using TPaint = GrowthRoad::TPaint;

// A page large enough that what the commands make of it weighs far more than the few large blocks
// and counters any command starts; one layer is enough for most, as the others wait their turn.
constexpr int kWidth = 3000, kHeight = 4200;

// A page of 32-bit layers painted alike above the empty one a new page has, the last of them active.
TGrowthRoad::TStep Page(TPaint paint, int layers = 1) {
    return [paint, layers](GrowthRoad& t) {
        t.Page(kWidth, kHeight);
        for (int i = 0; i < layers; ++i) t.AddLayer(CMangaLayer::kKind32, paint);
    };
}
const TGrowthRoad::TStep kNoise = Page(TPaint::kNoise);
const TGrowthRoad::TStep kFlat = Page(TPaint::kFlat);

// The page, and then a selection: all of it, or the rectangle from (x, y) of w x h.
TGrowthRoad::TStep Selecting(TPaint paint, int x = 0, int y = 0, int w = 0, int h = 0) {
    return [=](GrowthRoad& t) {
        Page(paint)(t);
        if (w == 0) t.SelectAll();
        else t.Active()->event.CmdSelectRect(nullptr, x, y, x + w, y + h, kWidth, kHeight, 0);
    };
}

TGrowthRoad::TStep Main(const char* item) {
    return [item](GrowthRoad& t) { t.Menu(item); };
}
TGrowthRoad::TStep InLayerWindow(const char* item) {
    return [item](GrowthRoad& t) { t.LayerMenu(item); };
}

// A dialog of the canvas commands answered with a width typed into it, as the user types it, opened
// by the item of the main menu or of the layer window's menu.
TGrowthRoad::TStep TypingWidth(TEdit* (*edit)(), TBitBtn* (*ok)(), int pixels, const char* item, bool layer = false) {
    return [=](GrowthRoad& t) {
        test::RunSoon([=] {
            edit()->SetText(std::to_string(pixels));
            test::KeyUp(edit(), '0');
            ok()->Click();
        });
        if (layer) t.LayerMenu(item);
        else t.Menu(item);
    };
}
TEdit* ResampleWidth() { return ResampleForm().EditWidth; }
TBitBtn* ResampleOk() { return ResampleForm().BitBtnOk; }
TEdit* CanvasWidth() { return Resize2Form().EditWidth; }
TBitBtn* CanvasOk() { return Resize2Form().BitBtnOk; }

// Both steps of a row: the page and a first command, then the command of the row.
TGrowthRoad::TStep Then(TGrowthRoad::TStep first, TGrowthRoad::TStep second) {
    return [=](GrowthRoad& t) {
        first(t);
        second(t);
    };
}

// The step with its question (is it OK to enlarge?) answered OK.
TGrowthRoad::TStep Answered(TGrowthRoad::TStep step) {
    return [step](GrowthRoad& t) {
        PushScriptedMessageBoxAnswer(1);
        step(t);
        ClearScriptedMessageBoxAnswers();
    };
}

// The active layer turned by the angle typed into the rotate dialog.
TGrowthRoad::TStep TurningLayerBy(const char* degrees) {
    return [degrees](GrowthRoad& t) {
        test::RunSoon([degrees] {
            RotForm().EditDeg->SetText(degrees);
            test::KeyUp(RotForm().EditDeg, '0');
            RotForm().BitBtn1->Click();
        });
        t.LayerMenu("EditRotateRadItem");
    };
}

// Select > transform (Ctrl+T), the lifted pixels turned a quarter with the panel's button or by an
// angle as a drag of the turning handle leaves them, and OK.
TGrowthRoad::TStep Transforming(double degrees) {
    return [degrees](GrowthRoad& t) {
        t.Menu("SelectTransformItem");
        TMDIChild* child = t.Active();
        if (degrees == 90)
            test::Click(child->SpeedButtonRight, 5, 5);
        else
            child->view.SetTransformAngle(degrees * M_PI / 180.0);
        child->BitBtnOk->SetEnabled(child->view.IsTransformPreviewChanged());
        test::Click(child->BitBtnOk, 5, 5);
    };
}

// A drag with the move tool from the canvas point (x, y) by (dx, dy), Ctrl held to copy.
TGrowthRoad::TStep Dragging(int x, int y, int dx, int dy) {
    return [=](GrowthRoad& t) {
        TMDIChild* child = t.Active();
        test::KeyDown(child, 'V');
        test::KeyUp(child, 'V');
        test::Pump();
        double wx = 0, wy = 0, ex = 0, ey = 0;
        child->view.CanvasToWindow(x, y, &wx, &wy);
        child->view.CanvasToWindow(x + dx, y + dy, &ex, &ey);
        test::MouseMove(child, int(wx), int(wy));
        test::MouseDown(child, int(wx), int(wy));
        for (int i = 1; i <= 8; ++i)
            test::MouseMove(child, int(wx + (ex - wx) * i / 8), int(wy + (ey - wy) * i / 8));
        test::MouseUp(child, int(ex), int(ey));
        test::Pump();
    };
}

// The move tool pressed at the canvas point (x, y) and held there: selected pixels under it are
// lifted off the layer.
TGrowthRoad::TStep Pressing(int x, int y) {
    return [=](GrowthRoad& t) {
        TMDIChild* child = t.Active();
        test::KeyDown(child, 'V');
        test::KeyUp(child, 'V');
        test::Pump();
        double wx = 0, wy = 0;
        child->view.CanvasToWindow(x, y, &wx, &wy);
        test::MouseMove(child, int(wx), int(wy));
        test::MouseDown(child, int(wx), int(wy));
        test::Pump();
    };
}

const TGrowthRoad kCanvasRows[] = {
    // The resolution: the page resampled a little larger, its step keeping the page as it was.
    TGrowthRoad("ResampleAPageThatDoesNotPack", kNoise,
                TypingWidth(ResampleWidth, ResampleOk, kWidth + kWidth / 100, "EditResampleItem"))
        .Answering({1}),
    TGrowthRoad("ResampleAFlatPage", Page(TPaint::kFlat, 2),
                TypingWidth(ResampleWidth, ResampleOk, kWidth + kWidth / 5, "EditResampleItem"))
        .Answering({1}),
    // Made smaller, the page holds less, but its step keeps the page as it was.
    TGrowthRoad("ReduceAPageThatDoesNotPack", kNoise,
                TypingWidth(ResampleWidth, ResampleOk, kWidth * 4 / 5, "EditResampleItem")),

    // The canvas size: more canvas around the middle of the page, and the canvas cut to a selection.
    TGrowthRoad("EnlargeTheCanvas", kNoise, TypingWidth(CanvasWidth, CanvasOk, kWidth + 300, "EditResizeItem"))
        .Answering({1}),
    TGrowthRoad("TrimToTheSelection", Selecting(TPaint::kNoise), Main("EditSelectCutItem")),

    // Turned and flipped, each layer is turned into a grid of its own.
    TGrowthRoad("TurnTheCanvas", kNoise, Main("EditRotateRightItem")),
    TGrowthRoad("TurnTheCanvasHalfway", kNoise, Main("EditRotate180Item")),
    TGrowthRoad("FlipTheCanvas", kNoise, Main("EditRotateMirrorItem")),

    // Undo and redo of those.
    TGrowthRoad("UndoASmallerCanvas",
                Then(kNoise, TypingWidth(CanvasWidth, CanvasOk, kWidth / 2, "EditResizeItem")),
                Main("EditUndoItem")),
    TGrowthRoad("RedoALargerCanvas",
                Then(Then(kNoise, Answered(TypingWidth(CanvasWidth, CanvasOk, kWidth + 300, "EditResizeItem"))),
                     Main("EditUndoItem")),
                Main("EditRedoItem")),
    TGrowthRoad("UndoATurnedCanvas", Then(kNoise, Main("EditRotateRightItem")), Main("EditUndoItem")),

    // One layer: turned, by an angle, mirrored, enlarged, moved.
    TGrowthRoad("TurnALayer", kNoise, InLayerWindow("EditRotateRightItem")),
    TGrowthRoad("TurnAFlatLayer", kFlat, InLayerWindow("EditRotateLeftItem")),
    TGrowthRoad("TurnALayerByAnAngle", kNoise, TurningLayerBy("30")),
    TGrowthRoad("MirrorALayer", kNoise, InLayerWindow("EditRotateMirrorItem")),
    TGrowthRoad("EnlargeALayer", kNoise,
                TypingWidth(ResampleWidth, ResampleOk, kWidth + kWidth / 4, "EditZoomItem", true))
        .Answering({1}),
    TGrowthRoad("MoveALayer", kNoise, Dragging(1500, 2100, 50, 30)),

    // The free transform of the whole layer: its pixels lifted (Ctrl+T), then turned and put down,
    // each weighed in its turn; and selected pixels moved with the move tool.
    TGrowthRoad("LiftALayerToTransform", kNoise, Main("SelectTransformItem")),
    TGrowthRoad("TransformALayerAQuarterTurn", kNoise, Transforming(90)).MeasuringWeighing(1),
    TGrowthRoad("TransformALayerBy33Degrees", kNoise, Transforming(33)).MeasuringWeighing(1),
    TGrowthRoad("LiftSelectedPixels", Selecting(TPaint::kNoise, 200, 200, 2400, 3600), Pressing(1400, 2000)),
    TGrowthRoad("MoveSelectedPixels", Selecting(TPaint::kNoise, 200, 200, 2400, 3600), Dragging(1400, 2000, 70, 90))
        .MeasuringWeighing(1),
};

INSTANTIATE_TEST_SUITE_P(CanvasAndLayerGeometry, GrowthRoad, testing::ValuesIn(kCanvasRows), GrowthRoadName);

}  // namespace canvas_rows
}  // namespace
}  // namespace tavu
