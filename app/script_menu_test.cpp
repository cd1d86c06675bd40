// The Script menu driven as a user would, the document functions against a real document window,
// and the sample scripts of resources/scripts run on a fixture page.
#include <fstream>
#include <sstream>

#include "app/shell_fixture.h"
#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "document/manga_undo.h"
#include "image/test_png.h"
#include "platform/forms_menus.h"
#include "platform/services_file_dialog.h"
#include "platform/test_process_room.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

class ScriptMenuTest : public ShellFixture {
protected:
    std::string Script(const std::string& name, const std::string& text) {
        const std::string path = GetPrivateTempFolder() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Runs the script at once through "Execute", as after choosing it.
    void Execute(const std::string& path) {
        main_->CurrentScriptPath = path;
        ClearShownMessageBoxes();
        // A box the test does not expect is answered rather than waited for, and shows in Shown().
        for (int i = 0; i < 4; ++i) PushScriptedMessageBoxAnswer(1);
        EXPECT_TRUE(main_->ChooseMenuItem("ScriptExecuteItem"));
        test::Pump();
        ClearScriptedMessageBoxAnswers();
    }
    // The message boxes shown since the last Execute, joined.
    std::string Shown() {
        std::string all;
        for (const TShownMessageBox& box : ShownMessageBoxes()) all += SjisToUtf8(box.text) + "|";
        return all;
    }
    static std::string Sample(const std::string& name) {
        return std::string(SORVEL_SOURCE_DIR) + "/resources/scripts/" + name;
    }
};

TEST_F(ScriptMenuTest, ChoosingConfirmingAndTheRecentList) {
    main_->CurrentScriptPath.clear();
    TMenuItem* execute = main_->Item("ScriptExecuteItem");
    main_->Item("ScriptItem")->Click();
    EXPECT_FALSE(execute->Enabled());
    EXPECT_EQ(execute->Caption(), GetMessageText(91));

    const std::string marker = GetPrivateTempFolder() + "/ran.txt";
    std::remove(marker.c_str());
    const std::string a = Script("a.lua", "svl_dialog_ok('ran')\n");
    // No: nothing runs, the file stays the current script.
    TScriptedFileAnswer answer;
    answer.ok = true;
    answer.files = {a};
    PushScriptedFileAnswer(answer);
    PushScriptedMessageBoxAnswer(4);
    ClearShownMessageBoxes();
    EXPECT_TRUE(main_->ChooseMenuItem("ScriptSelectItem"));
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(Shown(), "選択したスクリプトを実行しますか？\n\na.lua|");
    EXPECT_EQ(main_->CurrentScriptPath, a);
    // Execute runs it without a question and names it.
    main_->Item("ScriptItem")->Click();
    EXPECT_TRUE(execute->Enabled());
    EXPECT_EQ(SjisToUtf8(execute->Caption()), "a.lua の実行(&E)...");
    Execute(a);
    EXPECT_EQ(Shown(), "ran|");

    const std::string b = Script("b.lua", "x = 1\n");
    const std::string c = Script("c.lua", "x = 2\n");
    Execute(b);
    Execute(c);
    main_->Item("ScriptItem")->Click();
    EXPECT_EQ(main_->Item("ScriptRecent0Item")->Caption(), "&1  " + c);
    EXPECT_EQ(main_->Item("ScriptRecent2Item")->Caption(), "&3  " + a);
    EXPECT_TRUE(main_->Item("ScriptRecent2Item")->Visible());
    EXPECT_EQ(main_->mruScripts.count >= 5, main_->Item("ScriptRecent4Item")->Visible());

    // A recent script whose file is gone: asked, then the missing-file message with the path.
    std::remove(b.c_str());
    PushScriptedMessageBoxAnswer(3);
    PushScriptedMessageBoxAnswer(1);
    ClearShownMessageBoxes();
    EXPECT_TRUE(main_->RunRecentScript(1));
    EXPECT_EQ(Shown(), "選択したスクリプトを実行しますか？\n\nb.lua|" + SjisToUtf8(GetMessageText(90)) + "\n\n" + b + "|");
    EXPECT_FALSE(main_->RunRecentScript(7));
}

TEST_F(ScriptMenuTest, ErrorsAndThePermissionSwitch) {
    const std::string path = Script("err.lua", "local a = 1\nlocal b = 2\nerror('stop here')\n");
    Execute(path);
    EXPECT_EQ(Shown().rfind("実行時エラーが発生 (LUA_ERRRUN)\n\n3 行目\n\nerror('stop here')", 0), 0u) << Shown();

    const std::string io = Script("io.lua", "assert(io == nil)\n");
    Execute(io);
    EXPECT_EQ(Shown(), "");
    main_->ChooseMenuItem("ScriptIOItem");
    EXPECT_TRUE(main_->Item("ScriptIOItem")->Checked());
    Execute(io);
    EXPECT_NE(Shown().find("assertion failed"), std::string::npos);
    main_->ChooseMenuItem("ScriptIOItem");
    EXPECT_FALSE(main_->Item("ScriptIOItem")->Checked());
}

TEST_F(ScriptMenuTest, DocumentAndLayerFunctions) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CMangaEngine* document = child->document;
    const int32_t steps = child->undo.count;
    // The fixture page: a vector layer holding the white paper under an empty 32-bit layer.
    const std::string path = Script("doc.lua", R"(
        assert(svl_width() == 1200 and svl_height() == 1700 and svl_dpi() == 600)
        assert(svl_layer_num() == 2 and svl_layer_active() == 1)
        assert(svl_layer_type(99, 1) == 32)          -- extra leading arguments are ignored
        assert(svl_layer_type(0) == 0 and svl_layer_type(5) == -1)
        local w, h = svl_layer_size(1)
        assert(w == 1200 and h == 1700)
        assert(svl_layer_offset(3) == nil)
        assert(svl_layer_add(16) == nil and svl_layer_num() == 2)
        local v = svl_layer_add(0)
        assert(v == 2 and svl_layer_type(v) == 0 and svl_layer_active() == 2)
        assert(svl_layer_add(8) == 3 and svl_layer_type(3) == 8)
        svl_layer_setvisible(1, 2)
        svl_layer_setvisible(2, 0)
        svl_layer_setmode(1, "Normal")
        svl_layer_setmode(1, "mul")
        svl_layer_setname(1, "inked")
        svl_layer_insert(3, 0)                       -- the 8-bit layer to the bottom
        assert(svl_layer_type(0) == 8 and svl_layer_type(2) == 32 and svl_layer_active() == 0)
        assert(svl_img_layer(2) == -3)
        svl_img32_pixelcopy(svl_img_layer(2), 10, 10, 1, 2, 3, 255)
        assert(svl_img32_pixelget(-3, 10, 10) == 1)
        assert(svl_img32_size(-5) == nil)            -- layer 4 does not exist
        assert(svl_select_enabled() == nil)
        assert(svl_select_pixelget(-5, -5) == 255)
        local x, y, sw, sh = svl_select_range()
        assert(x == 0 and y == 0 and sw == 1200 and sh == 1700)
    )");
    document->modified = false;
    Execute(path);
    EXPECT_EQ(Shown(), "");
    ASSERT_EQ(document->GetLayerCount(), 4);
    CMangaLayer* inked = document->GetLayerAt(2);
    EXPECT_EQ(inked->prop.name, "inked");
    EXPECT_EQ(inked->prop.mode, 1);
    EXPECT_TRUE(inked->prop.visible);
    EXPECT_FALSE(document->GetLayerAt(3)->prop.visible);
    EXPECT_EQ(inked->tiles32.GetPixel(10, 10), 0xFF010203u);
    // The run records no undo step of its own, and the changed document asks before closing.
    EXPECT_EQ(child->undo.count, steps);
    EXPECT_TRUE(document->modified);

    // An undo record asked for by the script brings the layer back.
    Execute(Script("undo.lua", "svl_layer_insert(2, 1)\nsvl_layer_insert(1, 2)\nsvl_undo_layer()\n"
                               "svl_img32_fill(svl_img_layer(2), 0, 0, 0, 0)\n"));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(child->undo.count, steps + 1);
    EXPECT_EQ(document->GetLayerAt(2)->tiles32.GetPixel(10, 10), 0u);
    main_->ChooseMenuItem("EditUndoItem");
    test::Pump();
    EXPECT_EQ(document->GetLayerAt(2)->tiles32.GetPixel(10, 10), 0xFF010203u);
}

TEST_F(ScriptMenuTest, NewDocumentsBecomeActiveWhileHandlesKeepTheFirst) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    const int32_t windows = main_->MDIChildCount();
    Execute(Script("new.lua", R"(
        svl_new_style(0, 100, 600, 32)               -- no such canvas: nothing opens
        svl_new_style(100, 40000, 600, 32)
        svl_new_img8(1024)                           -- no such image: nothing opens
        svl_new_style(100, 100, 0/0, 32)
        assert(svl_layer_num() == 2)
        svl_new_style(320, 240, 0, 8)
        assert(svl_width() == 320 and svl_height() == 240 and svl_dpi() == 600)
        assert(svl_layer_num() == 1 and svl_layer_type(0) == 8)
        local w, h = svl_img32_size(-2)              -- still the first document's layer
        assert(w == 1200 and h == 1700)
        svl_new_style(64, 48, 300, 5)                -- any other depth: 1 bit
        assert(svl_dpi() == 300 and svl_layer_type(0) == 1)
        svl_new_style(64, 48, -1, 0)
        assert(svl_dpi() == 600 and svl_layer_type(0) == 0)
        svl_img8_resize(0, 30, 20)
        svl_img8_pixelcopy(0, 3, 4, 77)
        svl_new_img8(0)
        assert(svl_width() == 30 and svl_height() == 20 and svl_layer_num() == 1 and svl_layer_type(0) == 8)
    )"));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(main_->MDIChildCount(), windows + 4);
    TMDIChild* last = main_->GetActiveChild();
    ASSERT_NE(last, child);
    EXPECT_EQ(last->document->GetLayerAt(0)->tiles8.GetPixel(3, 4), 77);
    EXPECT_EQ(last->document->GetDpi(), 600);
    EXPECT_EQ(last->undo.count, 0);
    // The made image counts as a change, so closing asks before it is lost.
    EXPECT_TRUE(last->document->modified);
}

TEST_F(ScriptMenuTest, UndoRecordsAskedForByTheScriptBringBackTheStateBeforeIt) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
    CMangaSelect* select = child->document->GetActiveSelect();
    ASSERT_NE(select, nullptr);
    select->mask.SetPixel(7, 8, 0);
    select->KeepShapeTrueToMask();
    child->document->modified = false;
    // Steps that Undo can take back (undone ones are dropped by the next record).
    auto undoable = [child] { return child->undo.count + child->undo.redoOffset; };
    int32_t steps = undoable();
    Execute(Script("select.lua", R"(
        assert(svl_select_enabled() == 1)
        assert(svl_select_pixelget(7, 8) == 0 and svl_select_pixelget(8, 8) == 255)
        local x, y, w, h = svl_select_range()
        assert(x == 0 and y == 0 and w == 1200 and h == 1700)
        svl_undo_select()
    )"));
    EXPECT_EQ(Shown(), "");
    // One step, the function's own: the selection's mask over its whole size.
    ASSERT_EQ(undoable(), steps + 1);
    EXPECT_EQ(child->undo.PeekUndo()->kind, 3);
    EXPECT_EQ(child->undo.PeekUndo()->caption, "");
    EXPECT_FALSE(child->document->modified);
    select->Clear();
    select->KeepShapeTrueToMask();
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    test::Pump();
    CImageTile8& mask = child->document->GetActiveSelect()->mask;
    EXPECT_EQ(mask.GetPixel(7, 8), 0);
    EXPECT_EQ(mask.GetPixel(8, 8), 255);
    EXPECT_EQ(mask.GetPixel(1199, 1699), 255);

    // The whole document recorded before the script adds a layer, draws and renames.
    steps = undoable();
    Execute(Script("all.lua", R"(
        svl_undo_all()
        assert(svl_layer_add(8) == 2)
        svl_img32_fill(-2, 1, 2, 3, 255)
        svl_layer_setname(0, "renamed")
    )"));
    EXPECT_EQ(Shown(), "");
    ASSERT_EQ(undoable(), steps + 1);
    EXPECT_EQ(child->undo.PeekUndo()->kind, 27);
    ASSERT_EQ(child->document->GetLayerCount(), 3);
    EXPECT_EQ(child->document->GetLayerAt(1)->tiles32.GetPixel(5, 5), 0xFF010203u);
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    test::Pump();
    CMangaEngine* document = child->document;
    ASSERT_EQ(document->GetLayerCount(), 2);
    EXPECT_EQ(document->GetLayerAt(1)->tiles32.GetPixel(5, 5), 0u);
    EXPECT_NE(document->GetLayerAt(0)->prop.name, "renamed");
}

// A script bounded in memory. A layer or an offscreen image that cannot be held is not made and
// the script is answered as at a limit (no index, the old size) and goes on to its end, keeping
// what it made; a script that stumbles over the missing index later is told why in its error
// report. A new document cannot show its refusal to the script, whose later calls would change the
// document active before: the run stops there, as any command that runs out of memory.
TEST_F(ScriptMenuTest, ACallRefusedForMemoryAnswersNothingAndTheScriptGoesOn) {
    TMDIChild* child = NewWindow(1000, 1000);
    ASSERT_NE(child, nullptr);
    CMangaEngine* document = child->document;
    const int32_t layers = document->GetLayerCount();
    // A new layer is weighed empty, as it is made: the script paints the first and then adds
    // layers until one cannot be had.
    const std::string grow = Script("grow.lua", R"(
        local first = svl_layer_add(32)
        svl_img32_rect(-1 - first, 0, 0, 1000, 100, 10, 20, 30, 255)
        local added = 1
        while true do
            local layer = svl_layer_add(32)
            if not layer then break end
            added = added + 1
        end
        svl_img32_resize(7, 30000, 30000)
        local w, h = svl_img32_size(7)
        svl_layer_setname(svl_layer_active(), 'added ' .. added .. ', ' .. w .. 'x' .. h)
    )");
    {
        test::CTestProcessRoom room(6 << 20);
        Execute(grow);
    }
    EXPECT_EQ(Shown(), "");
    const int32_t added = document->GetLayerCount() - layers;
    EXPECT_GT(added, 1);
    EXPECT_LT(document->GetLayerCount(), CMangaEngine::kMaxLayers);
    EXPECT_EQ(document->GetActiveLayer()->prop.name, "added " + std::to_string(added) + ", 1x1");
    // Each layer is added above the active one: the first added lies just above the page's.
    EXPECT_EQ(document->GetLayerAt(layers)->tiles32.GetPixel(5, 5), 0xFF0A141Eu);

    const int windows = main_->MDIChildCount();
    {
        test::CTestProcessRoom room(0);
        Execute(Script("stumble.lua", "svl_layer_setname(0, 'first')\nlocal layer = -1 - svl_layer_add(8)\n"));
    }
    EXPECT_NE(Shown().find("LUA_ERRRUN"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("Not enough memory"), std::string::npos) << Shown();
    EXPECT_EQ(document->GetLayerAt(0)->prop.name, "first");
    {
        test::CTestProcessRoom room(0);
        Execute(Script("new.lua", "svl_new_style(4000, 4000, 600, 32)\nsvl_layer_setname(0, 'after')\n"));
    }
    EXPECT_NE(Shown().find("Not enough memory"), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("LUA_ERR"), std::string::npos) << Shown();
    EXPECT_EQ(main_->MDIChildCount(), windows);
    EXPECT_EQ(document->GetLayerAt(0)->prop.name, "first");
}

TEST_F(ScriptMenuTest, TouchedLayersGetTheirThumbnailsRebuiltAlsoAfterAFailure) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CMangaLayer* layer = child->document->GetLayerAt(1);
    Execute(Script("touch.lua", "svl_img32_fill(-2, 0, 0, 0, 255)\nerror('half-way')\n"));
    EXPECT_NE(Shown().find("half-way"), std::string::npos);
    ASSERT_GT(layer->thumb32.width, 0);
    EXPECT_EQ(layer->thumb32.pixels[0], 0xFF000000u);
}

TEST_F(ScriptMenuTest, SampleScriptsOnAFixturePage) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CImageTile32& page = child->document->GetLayerAt(1)->tiles32;
    const uint32_t white = 0;

    Execute(Sample("panel_layout.lua"));
    EXPECT_EQ(Shown(), "");
    // 5 mm margin at 600 dpi is 118 pixels; the border is 0.8 mm (18 pixels) wide.
    EXPECT_EQ(page.GetPixel(100, 300), white);
    EXPECT_EQ(page.GetPixel(125, 300), 0xFF000000u);
    EXPECT_EQ(page.GetPixel(600, 300), white);
    EXPECT_EQ(page.GetPixel(600, 125), 0xFF000000u);
    // The lower tier is split in two at the middle, with a gutter between.
    EXPECT_EQ(page.GetPixel(600, 1500), white);
    EXPECT_EQ(page.GetPixel(560, 1500), 0xFF000000u);
    EXPECT_EQ(page.GetPixel(300, 1500), white);
    EXPECT_EQ(child->undo.count > 0, true);

    // Half-size copy opens a 600 x 850 document with the page's pixels.
    Execute(Sample("half_size_copy.lua"));
    TMDIChild* half = main_->GetActiveChild();
    ASSERT_NE(half, child);
    EXPECT_EQ(half->document->width, 600);
    EXPECT_EQ(half->document->height, 850);
    ASSERT_EQ(half->document->GetLayerCount(), 1);
    EXPECT_EQ(half->document->GetLayerAt(0)->tiles32.GetPixel(300, 150), white);
    EXPECT_EQ(half->document->GetLayerAt(0)->tiles32.GetPixel(62, 150), 0xFF000000u);
    half->document->modified = false;
    half->Close();
    test::Pump();
}

TEST_F(ScriptMenuTest, SampleHalftoneAndSavingBmpAndPng) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CImageTile32& page = child->document->GetLayerAt(1)->tiles32;
    const uint32_t white = 0;
    Execute(Sample("halftone_page.lua"));
    EXPECT_EQ(Shown(), "");
    // Top: no dots; bottom: the dot centres are black, and darker cells cover more.
    int32_t top = 0, bottom = 0;
    for (int32_t x = 0; x < 1200; ++x) {
        top += page.GetPixel(x, 5) != white;
        bottom += page.GetPixel(x, 1690) == 0xFF000000u;
    }
    EXPECT_EQ(top, 0);
    EXPECT_GT(bottom, 600);

    const std::string base = GetPrivateTempFolder() + "/page";
    std::remove((base + ".bmp").c_str());
    std::remove((base + ".png").c_str());
    main_->ChooseMenuItem("ScriptIOItem");
    TScriptedFileAnswer answer;
    answer.ok = true;
    answer.files = {base + ".bmp"};
    PushScriptedFileAnswer(answer);
    Execute(Sample("save_bmp_png.lua"));
    main_->ChooseMenuItem("ScriptIOItem");
    EXPECT_EQ(Shown(), "");
    std::ifstream bmp(base + ".bmp", std::ios::binary), png(base + ".png", std::ios::binary);
    std::stringstream b, p;
    b << bmp.rdbuf();
    p << png.rdbuf();
    ASSERT_GT(b.str().size(), 54u);
    EXPECT_EQ(b.str().substr(0, 2), "BM");
    EXPECT_EQ(b.str().size(), 54u + 1200u * 3u * 1700u);
    ASSERT_GT(p.str().size(), 26u);
    EXPECT_EQ(p.str().substr(1, 3), "PNG");
    EXPECT_EQ(uint8_t(p.str()[25]), 2);  // colour type RGB
    // The dots on white, as the page shows them.
    CImage32 picture;
    ASSERT_TRUE(testtools::ReadPng(base + ".png", picture));
    EXPECT_EQ(*picture.GetPixelPtr(600, 5), 0xFFFFFFFFu);
    int32_t black = 0;
    for (int32_t x = 0; x < 1200; ++x) black += *picture.GetPixelPtr(x, 1690) == 0xFF000000u;
    EXPECT_EQ(black, bottom);
}

}  // namespace
}  // namespace tavu
