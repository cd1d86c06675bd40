// The guidance and status texts in both interface languages for the worked examples.
#include <gtest/gtest.h>

#include "image/runtime_info.h"
#include "input/input_test_util.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using testing_util::TInputBench;

using testing_util::kShift, testing_util::kCtrl, testing_util::kAlt, testing_util::kSpace;

// Runs the test body in one interface language and restores Japanese after it.
struct TLanguage {
    explicit TLanguage(uint8_t language) { GetRuntimeInfo().language = language; }
    // The destructor also runs when a test body leaves early, so English cannot leak into a later
    // test. It writes 0 rather than the former value, so nested guards would not bring back the
    // outer language.
    ~TLanguage() { GetRuntimeInfo().language = 0; }
};

// Japanese messages arrive in Shift-JIS while the literals here are UTF-8, so they are converted
// before comparing. Some English checks compare the text directly.
std::string Utf8(const std::string& sjis) {
    return SjisToUtf8(sjis);
}

TEST(StatusTexts, PositionTruncatesAndStrokeKeepsTheTexts) {
    TInputBench b(64, 64, CMangaLayer::kKind32);
    // Both values have a fraction and one is negative, which tells truncation from flooring:
    // flooring would show -1 for the x.
    b.ev.snappedPointerCanvas = CMangaEvent::Point(-0.7, 12.9);
    b.ev.BuildToolHint();
    EXPECT_EQ(Utf8(b.ev.statusText), "位置 ( 0, 12 )");
    EXPECT_EQ(Utf8(b.ev.hintText), "Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更");
    // The guard takes effect from here to the end of the test; the checks above rely on the
    // default Japanese.
    TLanguage english(1);
    b.ev.snappedPointerCanvas = CMangaEvent::Point(-1.2, 0);
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.statusText, "Position ( -1, 0 )");
    // With unsaved paint BuildToolHint returns at once, so the move to (30, 30) must not reach the
    // text.
    b.ev.strokeDirty = true;
    b.ev.snappedPointerCanvas = CMangaEvent::Point(30, 30);
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.statusText, "Position ( -1, 0 )");
    b.ev.strokeDirty = false;
}

// Each row changes a fresh bench and names the hint that must win. Where a row sets off several
// rules, it pins down their order in BuildToolHint.
TEST(StatusTexts, GuidanceRulesInEnglish) {
    TLanguage english(1);
    struct {
        const char* what;
        // A plain function pointer: the lambdas of the table convert to it only as long as they
        // capture nothing.
        void (*setUp)(TInputBench&);
        const char* hint;
    } cases[] = {
        {"move on raster", [](TInputBench& b) { b.tool.group = TToolState::kMove; },
         "+Shift to Limit Direction. In selection, Move Part, +Ctrl to Copy"},
        {"zoom-in chord after move",
         [](TInputBench& b) {
             // The move tool brings a hint of its own, so the row shows that the chord replaces
             // it. The expected text is two catalogue messages joined.
             b.tool.group = TToolState::kMove;
             b.Press(kCtrl);
             b.Press(kSpace);
         },
         "Click to ZoomIn, Drag to ZoomIn/Out"},
        {"zoom-out chord",
         [](TInputBench& b) {
             b.tool.group = TToolState::kMove;
             b.Press(kCtrl);
             b.Press(kAlt);
             b.Press(kSpace);
         },
         "Click to ZoomOut, Drag to ZoomIn/Out"},
        {"Shift, Ctrl and Space is no chord",
         [](TInputBench& b) {
             // The extra Shift keeps the three keys from counting as a zoom chord, and the move
             // hint stays.
             b.tool.group = TToolState::kMove;
             b.Press(kShift);
             b.Press(kCtrl);
             b.Press(kSpace);
         },
         "+Shift to Limit Direction. In selection, Move Part, +Ctrl to Copy"},
        {"selection tools", [](TInputBench& b) { b.tool.group = TToolState::kSelect; },
         "+Shift is Add, +Ctrl is Delete"},
        {"text on raster, size drag wins",
         [](TInputBench& b) {
             // Both the text hint and the size drag hint apply here; the size drag one is assigned
             // later and wins.
             b.tool.group = TToolState::kGradient;
             b.tool.gradTool = 2;
             b.ev.sizeDragActive = true;
         },
         "No drag release to reset brush size"},
        {"text on raster",
         [](TInputBench& b) {
             b.tool.group = TToolState::kGradient;
             b.tool.gradTool = 2;
         },
         "Text can add to Vector Layer"},
        {"stamp copy", [](TInputBench& b) { b.tool.brushTool = 2; }, "[Alt + Click] Pick reference"},
        {"stamp pattern",
         [](TInputBench& b) {
             // The stamp is not the plain brush, and its own hint needs stamp mode 0, so no rule
             // matches and the hint stays empty.
             b.tool.brushTool = 2;
             b.control.BrushStampMode = 1;
         },
         ""},
        {"locked", [](TInputBench& b) { b.Layer()->prop.locked = true; }, "Layer is Locked"},
        {"vanishing point",
         [](TInputBench& b) {
             b.align.active = true;
             b.align.snapMode = 4;
         },
         "[Ctrl + 4 points click] Make vanishing point"},
        {"curve guide", [](TInputBench& b) { b.align.snapMode = 6; }, "[Ctrl + Drag] Move Snap Vertex"},
        {"curve ellipse: the brush's own guidance",
         [](TInputBench& b) {
             // A finished ellipse switches off the vertex hint of curve mode, so the brush hint
             // set earlier is still there.
             b.align.snapMode = 6;
             b.align.ellipse = 1;
         },
         "[Shift + Click] StraightLine [Ctrl+Alt+Drag] BrushSize"},
        {"curve being defined, empty",
         [](TInputBench& b) {
             // The curve has no points yet, which is the one state of the definition mode that
             // shows a hint.
             b.align.snapMode = 6;
             b.align.active = true;
         },
         "[Ctrl + Drag] Make Ellipse Snap"},
        {"curve being defined, a point, locked",
         [](TInputBench& b) {
             b.align.snapMode = 6;
             b.align.active = true;
             // One point is enough to empty the hint. The lock rule has already written its notice
             // by then, so the row also proves that the guide rules run after it.
             b.align.curvePoints.push_back({1, 1});
             b.Layer()->prop.locked = true;
         },
         ""},
        {"parallel being defined",
         [](TInputBench& b) {
             b.align.active = true;
             b.align.snapMode = 1;
         },
         "[Ctrl] 15 deg rotation"},
        {"bucket protect over black",
         [](TInputBench& b) {
             b.tool.group = TToolState::kFill;
             b.tool.fillTool = 5;
             b.control.FillBucketProtect = true;
             b.Layer()->tiles32.SetPixel(5, 5, 0x00000000u);
             b.ev.pointerCanvas = CMangaEvent::Point(5, 5);
         },
         ""},
        {"gradation", [](TInputBench& b) { b.tool.group = TToolState::kGradient; },
         "Vertical/Horizontal Operation by +Shift"},
        {"rotated view", [](TInputBench& b) { b.view.info->angle = 0.5; },
         "[RotateView] DoubleClick on rotation operation to end RotateView"},
        {"transform mode", [](TInputBench& b) { b.view.transformActive = true; }, ""},
    };
    // A new bench per row keeps tools, pressed keys and guide settings from leaking into the next
    // one. Its starting tool is the brush, which is why rows that set no tool can expect the brush
    // hint.
    for (const auto& c : cases) {
        TInputBench b(64, 64, CMangaLayer::kKind32);
        c.setUp(b);
        b.ev.BuildToolHint();
        // The row's name is printed with a failure, since all rows share this line.
        EXPECT_EQ(Utf8(b.ev.hintText), c.hint) << c.what;
    }
}

// Part one walks the six object sub-tools over one stroke; part two piles up conditions to check
// which message outranks which.
TEST(StatusTexts, ObjectGuidanceOnVectorLayers) {
    TLanguage english(1);
    TInputBench b(100, 100, CMangaLayer::kKind32);
    b.tool.group = TToolState::kObject;
    testing_util::AddLayer(b.doc.get(), CMangaLayer::kKindVector);
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.hintText, "");  // no current object
    int32_t index = 0;
    CMangaVector* stroke = b.Layer()->objects.AddNew(&index);
    // A stroke is the one kind accepted by all the sub-tool rules, so a single object serves the
    // whole loop.
    stroke->SetStroke({{10, 10, 0.5}, {40, 40, 0.5}}, 2, 0, true);
    // The position in the array is the sub-tool number, so the order must match objectTool 0 to 5.
    const char* expected[6] = {"+Shift is Add, +Ctrl is Remove, Ctrl+Alt+Drag is ControlStrokeWidth",
                               "Click between vertices", "Click vertex", "Drag to Transform Line",
                               "left/right drag on vertex",
                               "Divide by Drag, No Margin by +Ctrl, Vertical/Horizontal by +Shift"};
    for (uint8_t sub = 0; sub < 6; ++sub) {
        b.tool.objectTool = sub;
        b.ev.BuildToolHint();
        // The cast prints the sub-tool as a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(b.ev.hintText, expected[sub]) << int(sub);
    }
    b.tool.objectTool = 0;
    // A mirrored view counts as transformed even with no rotation. From here no condition is taken
    // back, so each new message has to beat those before it.
    b.view.info->scaleX = -1;
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.hintText, "Disabled at Rotate/Mirror View");
    b.Layer()->prop.locked = true;
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.hintText, "Layer is Locked");
    // The rotation outranks both the lock and the mirrored view, which still hold.
    b.view.info->angle = 0.3;
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.hintText, "[RotateView] DoubleClick on rotation operation to end RotateView");
}

// With the layers deleted, the rules that need one must be passed over without touching a null
// layer.
TEST(StatusTexts, GuidanceWithoutLayers) {
    TInputBench b(64, 64, CMangaLayer::kKind32);
    while (b.doc->GetLayerCount() > 0) b.doc->layers.Delete(0);
    // The move hint lives in the raster branch, so without a layer even this tool has nothing to
    // say.
    b.tool.group = TToolState::kMove;
    b.ev.BuildToolHint();
    EXPECT_EQ(b.ev.hintText, "");
    // The flag claims a layer move although there is no layer to ask for its offset. The colour
    // text overwrites the status right after, so the call is checked just for coping with that.
    b.ev.layerMoveActive = true;
    b.ev.BuildMoveOffsetText();
    b.ev.BuildColorInfoText();
    // An empty document combines to white, and the text ends after the separator because no layer
    // part follows.
    EXPECT_EQ(Utf8(b.ev.statusText), "統合色RGB ( 255, 255, 255 )   ");
}

TEST(StatusTexts, DragSizeAndMeasure) {
    TLanguage english(1);
    TInputBench b(800, 100, CMangaLayer::kKind32);
    b.tool.group = TToolState::kFill;
    // The differences are 9.8 and 50.9, shown as 9 and 50, while the end points are cut
    // separately.
    b.ev.snappedPressCanvas = CMangaEvent::Point(10.6, 20);
    b.ev.snappedPointerCanvas = CMangaEvent::Point(20.4, 70.9);
    b.ev.BuildDragSizeText();
    EXPECT_EQ(b.ev.statusText, "Range ( 10, 20 ) - ( 20, 70 )  Size ( 9, 50 )");
    // The drag goes up and to the right; the longer side, 80, sets the square and the minus sign
    // is dropped.
    b.ev.snappedPressCanvas = CMangaEvent::Point(0, 0);
    b.ev.snappedPointerCanvas = CMangaEvent::Point(30, -80);
    b.control.FillAspect = true;
    b.ev.BuildDragSizeText();
    EXPECT_EQ(b.ev.statusText, "Size ( 80, 80 )");
    // The square switch is still on, so this checks both together: 80 doubled to 160.
    b.control.FillCenter = true;
    b.ev.BuildDragSizeText();
    EXPECT_EQ(b.ev.statusText, "Size ( 160, 160 )");

    // The rows cover zero length, both vertical directions and a slope. At 600 dpi one pixel is
    // 0.004 cm and shows as 0. The slope (100, -30) is 104.4 pixels long at 16.70 degrees,
    // positive because it rises on the screen.
    struct {
        double x0, y0, x1, y1;
        const char* text;
    } measures[] = {
        {10, 20, 110, 20, "Distance ( 100 pixel / 0.42 cm )  Angle ( 0 deg ) Range ( 10, 20 ) - ( 110, 20 )"},
        {0, 0, 1, 0, "Distance ( 1 pixel / 0 cm )  Angle ( 0 deg ) Range ( 0, 0 ) - ( 1, 0 )"},
        {0, 0, 300, 0, "Distance ( 300 pixel / 1.27 cm )  Angle ( 0 deg ) Range ( 0, 0 ) - ( 300, 0 )"},
        {0, 0, 600, 0, "Distance ( 600 pixel / 2.54 cm )  Angle ( 0 deg ) Range ( 0, 0 ) - ( 600, 0 )"},
        {50, 50, 50, 10, "Distance ( 40 pixel / 0.16 cm )  Angle ( 90 deg ) Range ( 50, 50 ) - ( 50, 10 )"},
        {50, 10, 50, 50, "Distance ( 40 pixel / 0.16 cm )  Angle ( 270 deg ) Range ( 50, 10 ) - ( 50, 50 )"},
        {0, 0, 100, -30, "Distance ( 104 pixel / 0.44 cm )  Angle ( 16.70 deg ) Range ( 0, 0 ) - ( 100, -30 )"},
        {5, 5, 5, 5, "Distance ( 0 pixel / 0 cm )  Angle ( 0 deg ) Range ( 5, 5 ) - ( 5, 5 )"},
    };
    b.tool.group = TToolState::kView;
    b.tool.viewTool = 5;
    for (const auto& m : measures) {
        b.ev.snappedPressCanvas = CMangaEvent::Point(m.x0, m.y0);
        b.ev.snappedPointerCanvas = CMangaEvent::Point(m.x1, m.y1);
        b.ev.BuildMeasureText();
        EXPECT_EQ(b.ev.statusText, m.text);
    }
    // The language is switched by hand while the guard is alive; its destructor writes the same 0
    // again.
    GetRuntimeInfo().language = 0;
    b.ev.snappedPressCanvas = CMangaEvent::Point(10, 20);
    b.ev.snappedPointerCanvas = CMangaEvent::Point(110, 20);
    b.ev.BuildMeasureText();
    // The words change with the language, but "pixel" and "cm" do not, since they are fixed in the
    // code.
    EXPECT_EQ(Utf8(b.ev.statusText), "距離 ( 100 pixel / 0.42 cm )  角度 ( 0 度 ) 範囲 ( 10, 20 ) - ( 110, 20 )");
}

TEST(StatusTexts, ColourInfoLayerPickAndMoveOffset) {
    TLanguage english(1);
    TInputBench b(64, 64, CMangaLayer::kKind8);
    // The two values show the cut percentage: 128 is 50.2 and shows 50, 1 is 0.4 and shows 0.
    b.Layer()->tiles8.SetPixel(3, 3, 128);
    b.Layer()->tiles8.SetPixel(4, 3, 1);
    // Truncation picks pixel (3, 3); rounding would have read (4, 4), which holds nothing.
    b.ev.pointerCanvas = CMangaEvent::Point(3.5, 3.9);
    b.ev.BuildColorInfoText();
    const std::string info = b.ev.statusText;
    // Only the layer part is compared exactly. The combined numbers depend on how the layer is
    // composed, so for them the test looks at the start of the text alone.
    EXPECT_NE(info.find("   8bpp Layer Color ( 128 / 50% )"), std::string::npos) << info;
    // Searching backward from position 0 can match nowhere but at the start, so this is a prefix
    // test.
    EXPECT_EQ(info.rfind("Combined RGB ( ", 0), 0u);
    b.ev.pointerCanvas = CMangaEvent::Point(4, 3);
    b.ev.BuildColorInfoText();
    EXPECT_NE(b.ev.statusText.find("( 1 / 0% )"), std::string::npos);
    // A position left of the grid must read as 0 instead of failing.
    b.ev.pointerCanvas = CMangaEvent::Point(-3, 3);
    b.ev.BuildColorInfoText();
    EXPECT_NE(b.ev.statusText.find("( 0 / 0% )"), std::string::npos);

    // Layer pick in key mode 11: the topmost found layer first, marked.
    b.ev.keyMode = 11;
    b.ev.pointerCanvas = CMangaEvent::Point(40, 40);
    b.ev.BuildLayerPickText();
    EXPECT_EQ(b.ev.statusText, "Click Pixel to Select Layer [ ]");
    // The new layer lies above the first and becomes the active one, so the later b.Layer() means
    // this layer.
    CMangaLayer* second = testing_util::AddLayer(b.doc.get(), CMangaLayer::kKind32);
    second->prop.name = "Upper";
    b.doc->GetLayerAt(0)->prop.name = "Lower";
    b.doc->GetLayerAt(0)->tiles8.SetPixel(40, 40, 255);
    // The alpha byte is full, so the pixel counts as painted and both layers are found at (40,
    // 40).
    second->tiles32.SetPixel(40, 40, 0xff102030);
    b.ev.BuildLayerPickText();
    EXPECT_EQ(b.ev.statusText, "Click Pixel to Select Layer [ * Upper] [Lower] ");

    // Move offset: the later source wins; halves go up.
    b.ev.statusText = "kept";
    // No move is running, so the text must survive untouched.
    b.ev.BuildMoveOffsetText();
    EXPECT_EQ(b.ev.statusText, "kept");
    b.ev.selectionDrag = true;
    b.ev.pressCanvas = CMangaEvent::Point(0, 0);
    b.ev.pointerCanvas = CMangaEvent::Point(12.2, -3);
    b.ev.BuildMoveOffsetText();
    EXPECT_EQ(b.ev.statusText, "Moving Offset ( 12, -3 )");
    // The selection drag is still on and would give ( 12, -3 ); the layer move is asked later and
    // must replace it.
    b.ev.layerMoveActive = true;
    // -2.5 plus a half, floored, is -2; rounding away from zero would show -3.
    b.Layer()->SetMoveOffset(-2.5, 4);
    b.ev.BuildMoveOffsetText();
    EXPECT_EQ(b.ev.statusText, "Moving Offset ( -2, 4 )");
}

}  // namespace
}  // namespace tavu
