// The brush window's pattern page and the paste dialog driven as a user drives them: the starter
// tones are offered at a first start, patterns are dropped, renamed, moved and deleted with the list
// and the folder agreeing throughout, and a paste previews on the canvas, changes nothing on Cancel
// and fills the layer as one undo step on OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "brush/default_patterns.h"
#include "commands/command_test_util.h"
#include "document/document_test_util.h"
#include "document/manga_control.h"
#include "formats/images/psd_write.h"
#include "image/bmp24_writer.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_design.h"
#include "panels/brushes/form_texture_name.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_test_util.h"
#include "platform/forms_button.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/services_drop_files.h"
#include "platform/services_message_box.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

namespace tavu {
namespace {

using namespace platform;
namespace fs = std::filesystem;

class PatternPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureTestApp();
        ClearShownMessageBoxes();
        TBrushPanelHost& host = BrushPanelHost();
        host.config = &config_;
        host.settingsFolder = Folder();
        host.paintState = &paint_;
        host.system = &system_;
        host.localeLanguage = "ENU";
        brush_ = std::make_unique<TFormBrush>();
        brush_->DoCreate();
        paste_ = std::make_unique<TFormTextureProperty>();
        paste_->DoCreate();
        name_ = std::make_unique<TFormTextureName>();
        name_->DoCreate();
        design_ = std::make_unique<TFormBrushDesign>();
        design_->DoCreate();
        brush_->SetPage(1);
        brush_->patternView->SetViewMode(1);  // 25-pixel rows: row i lies at top + 25 i
        brush_->FormResize(brush_.get());
        test::Pump();
    }
    void TearDown() override {
        design_.reset();
        name_.reset();
        paste_.reset();
        brush_.reset();
        BrushPanelHost() = TBrushPanelHost();
    }
    std::string Folder() const { return folder_.Path() + "/"; }
    std::string Set(int32_t s) const { return GetPatternSetFolder(Folder(), s); }
    std::vector<std::string> Files(int32_t s, const char* sub = "") const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Set(s) + sub))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const CTextureInfo& p : brush_->patterns) names.push_back(p.name);
        std::sort(names.begin(), names.end());
        return names;
    }
    // The list, the set folder and both cache folders name the same patterns.
    void ExpectInAgreement(int32_t set) {
        EXPECT_EQ(Listed(), Files(set));
        std::vector<std::string> caches;
        for (const std::string& n : Files(set)) caches.push_back(GetPatternThumbName(n));
        std::sort(caches.begin(), caches.end());
        EXPECT_EQ(Files(set, "thumb"), caches);
        EXPECT_EQ(Files(set, "loop"), caches);
    }
    void ClickRow(int32_t row) {
        const int top = brush_->PanelTexture->Height();
        test::Click(brush_.get(), 40, top + 25 * row + 10);
    }
    std::string MakePicture(const std::string& name) {
        CImage32 image;
        image.Resize(6, 6);
        image.Fill(0xFFFFFFFF);
        image.SetPixel(0, 0, 0xFF000000);
        const std::string path = Folder() + name;
        EXPECT_TRUE(SaveBmp24(image, path, 96, nullptr));
        return path;
    }

    TScratchFolder folder_;
    CConfigFile config_;
    CMangaSystem system_;
    CMangaControl paint_;
    std::unique_ptr<TFormBrush> brush_;
    std::unique_ptr<TFormTextureProperty> paste_;
    std::unique_ptr<TFormTextureName> name_;
    std::unique_ptr<TFormBrushDesign> design_;
};

TEST_F(PatternPageTest, DropRenameMoveAndDeleteKeepTheListAndTheFolderInAgreement) {
    // A first start offers the starter tones.
    ASSERT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount);
    ExpectInAgreement(0);

    // Three files dropped, one unreadable: two patterns, the last one selected.
    std::ofstream(Folder() + "broken.png") << "no picture";
    SendDropFiles(brush_.get(), {MakePicture("a.bmp"), Folder() + "broken.png", MakePicture("b.bmp")});
    EXPECT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount + 2);
    EXPECT_EQ(brush_->patternView->selected, kDefaultPatternCount + 1);
    ExpectInAgreement(0);
    // The same name again is refused with its message; nothing changes.
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    SendDropFiles(brush_.get(), {Folder() + "a.bmp"});
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount + 2);

    // Rename the first pattern: its own name cannot be confirmed, a new one can.
    ClickRow(0);
    ASSERT_EQ(brush_->patternView->selected, 0);
    const std::string first = brush_->patterns[0].name;
    test::RunSoon([this] {
        EXPECT_FALSE(name_->BitBtnOk->Enabled());
        name_->EditName->SetText("renamed");
        name_->CheckName();
        EXPECT_TRUE(name_->BitBtnOk->Enabled());
        test::Click(name_->BitBtnOk, 5, 5);
    });
    test::ChooseMenuItem(brush_->TextureNameItem);
    EXPECT_TRUE(fs::exists(Set(0) + "renamed.bmp"));
    EXPECT_FALSE(fs::exists(Set(0) + first));
    EXPECT_EQ(brush_->patternView->selected, 0);
    ExpectInAgreement(0);

    // Move the selected pattern to set B: it leaves this set, its caches go with it.
    const std::string moved = brush_->patterns[0].name;
    test::ChooseMenuItem(brush_->TextureMoveItems[2]);
    EXPECT_TRUE(fs::exists(Set(2) + moved));
    ExpectInAgreement(0);
    EXPECT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount + 1);

    // Delete the middle pattern after confirming: the one after it is selected.
    ClickRow(3);
    const std::string next = brush_->patterns[4].name;
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    test::ChooseMenuItem(brush_->TextureDeleteItem);
    EXPECT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount + 1);
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    test::ChooseMenuItem(brush_->TextureDeleteItem);
    EXPECT_EQ(int32_t(brush_->patterns.size()), kDefaultPatternCount);
    EXPECT_EQ(brush_->patterns[size_t(brush_->patternView->selected)].name, next);
    ExpectInAgreement(0);

    // Set B lists the moved pattern, with caches made when it is shown.
    test::ChooseComboItem(brush_->ComboBoxTexture, 2);
    EXPECT_EQ(Listed(), (std::vector<std::string>{moved}));
    ExpectInAgreement(2);
}

class PasteTest : public PatternPageTest {
protected:
    void SetUp() override {
        PatternPageTest::SetUp();
        bench_ = std::make_unique<testing_util::TCommandBench>(300, 200, CMangaLayer::kKind8);
        TBrushPanelHost& host = BrushPanelHost();
        host.activeDocument = [this] { return bench_->doc.get(); };
        host.activeView = [this] { return &bench_->view; };
        host.activeController = [this] { return &bench_->ev; };
        // The starter horizontal lines: 2 inked rows of every 6.
        for (size_t i = 0; i < brush_->patterns.size(); ++i)
            if (brush_->patterns[i].name == "lines_horizontal.bmp") brush_->patternView->Select(int32_t(i));
    }
    void TearDown() override {
        BrushPanelHost().activeDocument = nullptr;
        BrushPanelHost().activeView = nullptr;
        BrushPanelHost().activeController = nullptr;
        PatternPageTest::TearDown();
        bench_.reset();
    }
    std::unique_ptr<testing_util::TCommandBench> bench_;
};

TEST_F(PasteTest, PreviewThenCancelChangesNothingAndOkFillsAsOneUndoStep) {
    const std::string before = bench_->State();
    bool previewed = false;
    test::RunSoon([&] {
        // The preview shows the lines on the canvas while the layer itself stays as it was.
        EXPECT_TRUE(paste_->BitBtnOk->Enabled());
        EXPECT_EQ(paste_->depth, 1);
        EXPECT_EQ(paste_->StatusBar->SimpleText(), "8 * 6 pixel (1bpp)");
        previewed = bench_->view.previewTiles8.GetPixel(5, 1) == 255 && bench_->view.previewTiles8.GetPixel(5, 2) == 0;
        EXPECT_EQ(bench_->State(), before);
        test::Click(paste_->BitBtnCancel, 5, 5);
    });
    PastePattern(brush_.get());
    EXPECT_TRUE(previewed);
    EXPECT_EQ(bench_->State(), before);
    EXPECT_EQ(bench_->LastCaption(), "");
    EXPECT_FALSE(bench_->view.previewActive);

    // A drag of the sample moves the offset: 3 pixels down at zoom 1 starts the lines 3 rows lower.
    test::RunSoon([&] {
        test::MouseDown(paste_->PaintBox, 50, 50);
        test::MouseMove(paste_->PaintBox, 50, 53, ssLeft);
        test::MouseUp(paste_->PaintBox, 50, 53);
        EXPECT_EQ(paste_->LabelY->Caption(), "Y : 3");
        test::Click(paste_->BitBtnOk, 5, 5);
    });
    PastePattern(brush_.get());
    EXPECT_EQ(bench_->LastCaption(), "Fill (Texture)");
    CImageTile8& tiles = bench_->Layer()->tiles8;
    for (int32_t y = 0; y < 12; ++y) EXPECT_EQ(tiles.GetPixel(150, y), ((y + 3) % 6 < 2) ? 255 : 0) << y;
    EXPECT_EQ(tiles.GetPixel(299, 199), ((199 + 3) % 6 < 2) ? 255 : 0);
    bench_->Undo();
    EXPECT_EQ(bench_->State(), before);
}

TEST_F(PasteTest, ZoomTextDensityAndAPatternThatCannotBeRead) {
    // Zoom texts: a number within 5 % to 10000 %, anything else 100 %.
    for (auto [text, zoom] : {std::pair{"3", 0.05}, std::pair{"x", 1.0}, std::pair{"20000", 100.0},
                              std::pair{"75", 0.75}}) {
        paste_->ComboBoxZoom->SetText(text);
        EXPECT_DOUBLE_EQ(paste_->GetZoom(), zoom) << text;
    }
    paste_->densitySlider.SetValue(0, 50);
    EXPECT_EQ(paste_->GetDensity(), 128);
    // A pattern file that cannot be read says so, leaves no paste source behind, and a retry reads
    // the file again once it is sound.
    std::ofstream(Set(0) + "zz_bad.bmp") << "not a picture";
    brush_->ReloadPatternSet();
    const int32_t bad = int32_t(brush_->patterns.size()) - 1;
    ASSERT_EQ(brush_->patterns[size_t(bad)].name, "zz_bad.bmp");
    brush_->patternView->Select(bad);
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    PastePattern(brush_.get());
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_TRUE(paste_->patternPath.empty());
    fs::copy_file(Set(0) + "dots_50.bmp", Set(0) + "zz_bad.bmp", fs::copy_options::overwrite_existing);
    EXPECT_TRUE(brush_->LoadPasteSource());
    EXPECT_EQ(paste_->patternPath, Set(0) + "zz_bad.bmp");
}

TEST_F(PasteTest, PsdPatternsJoinThePageAndPasteAtTheirOwnDepth) {
    // A bitmap, a greyscale and a colour PSD, each a few inked pixels.
    std::vector<std::string> dropped;
    for (uint8_t kind : {CMangaLayer::kKind1, CMangaLayer::kKind8, CMangaLayer::kKind32}) {
        auto doc = testing_util::MakeDocument(8, 6, kind);
        CMangaLayer* l = doc->GetActiveLayer();
        for (int32_t x = 0; x < 8; ++x) {
            if (kind == CMangaLayer::kKind1) l->tiles1.SetPixel(x, 0, 1);
            else if (kind == CMangaLayer::kKind8) l->tiles8.SetPixel(x, 0, 200);
            else l->tiles32.SetPixel(x, 0, 0xFFFF0000u);
        }
        if (kind == CMangaLayer::kKind32) l->tiles32.SetPixel(0, 5, 0x80FF0000u);
        dropped.push_back(Folder() + "psd" + std::to_string(kind) + ".psd");
        ASSERT_TRUE(SavePsdFile(dropped.back(), doc.get(), {}, nullptr, nullptr, nullptr));
    }
    SendDropFiles(brush_.get(), dropped);
    ExpectInAgreement(0);
    EXPECT_TRUE(ShownMessageBoxes().empty());
    const int32_t depths[] = {1, 8, 32};
    for (int32_t i = 0; i < 3; ++i) {
        const std::string name = "psd" + std::to_string(i) + ".psd";
        int32_t index = -1;
        for (size_t k = 0; k < brush_->patterns.size(); ++k)
            if (brush_->patterns[k].name == name) index = int32_t(k);
        ASSERT_GE(index, 0) << name;
        brush_->patternView->Select(index);
        int32_t depth = 0;
        test::RunSoon([&] {
            depth = paste_->depth;
            test::Click(paste_->BitBtnCancel, 5, 5);
        });
        PastePattern(brush_.get());
        EXPECT_EQ(depth, depths[i]) << name;
    }
}

}  // namespace
}  // namespace tavu

namespace tavu {
namespace {

class BrushMenuTest : public PatternPageTest {
protected:
    void SetUp() override {
        PatternPageTest::SetUp();
        brush_->SetPage(0);
    }
    CBrushList& List() { return brush_->CurrentList(); }
    std::vector<std::string> Names(const CBrushList& list) {
        std::vector<std::string> n;
        for (const CBrushInfo& b : list) n.push_back(b.name);
        return n;
    }
};

TEST_F(BrushMenuTest, CopyMoveAndDeleteKeepTheListsAndTheSelection) {
    CBrushList& list = List();
    ASSERT_GE(list.size(), 4u);
    brush_->brushView->SelectBrush(1);
    const std::string name = list[1].name;
    brush_->BrushCopyItemClick(nullptr);
    SetMessageArg(0, name);
    const std::string copied = GetMessageText(17);
    EXPECT_EQ(list.back().name, copied);
    EXPECT_EQ(brush_->brushView->selected, int32_t(list.size()) - 1);
    brush_->BrushCopyItemClick(nullptr);  // a copy of a copy keeps its name
    EXPECT_EQ(list.back().name, copied);

    // Moving brush 3 selects brush 2; the other set receives it at its end.
    const size_t before = list.size();
    brush_->brushView->SelectBrush(3);
    const std::string moved = list[3].name;
    test::OpenMenu(brush_->BrushItem);
    EXPECT_FALSE(brush_->BrushMoveItems[0]->Enabled());
    EXPECT_TRUE(brush_->BrushMoveItems[2]->Enabled());
    brush_->MoveBrushToSet(2);
    EXPECT_EQ(list.size(), before - 1);
    EXPECT_EQ(brush_->brushView->selected, 2);
    EXPECT_EQ(Names(brush_->brushSets.lists[2]), (std::vector<std::string>{moved}));

    // Deleting asks first; deleting the last brush selects the new last one.
    brush_->brushView->SelectBrush(int32_t(list.size()) - 1);
    PushScriptedMessageBoxAnswer(kMessageAnswerCancel);
    brush_->BrushDeleteItemClick(nullptr);
    EXPECT_EQ(list.size(), before - 1);
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    brush_->BrushDeleteItemClick(nullptr);
    EXPECT_EQ(list.size(), before - 2);
    EXPECT_EQ(brush_->brushView->selected, int32_t(list.size()) - 1);
    EXPECT_EQ(paint_.GetBrushInfo(), &list.back());
}

TEST_F(BrushMenuTest, TheDesignDialogAddsClampsTypedSizesAndRecomputesOk) {
    CBrushList& list = List();
    const size_t before = list.size();
    // A cleared name disables OK; Cancel adds nothing.
    test::RunSoon([this] {
        design_->EditName->SetText("");
        test::KeyUp(design_->EditName, 'A');
        EXPECT_FALSE(design_->BitBtnOk->Enabled());
        test::Click(design_->BitBtnCancel, 5, 5);
    });
    EXPECT_FALSE(brush_->AddBrush(CBrushInfo()));
    EXPECT_EQ(list.size(), before);
    // The next opening shows OK for the brush now shown; a size typed as 1000 is kept at 500.
    test::RunSoon([this] {
        EXPECT_TRUE(design_->BitBtnOk->Enabled());
        design_->EditName->SetText("Big");
        design_->ComboBoxWidth->SetText("1000");
        design_->ApplySizeText();
        EXPECT_EQ(design_->WorkBrush.size, 500);
        test::Click(design_->BitBtnOk, 5, 5);
    });
    EXPECT_TRUE(brush_->AddBrush(CBrushInfo()));
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(list.back().name, "Big");
    EXPECT_EQ(list.back().size, 500);
    EXPECT_EQ(list.back().R, 500);
    EXPECT_EQ(brush_->brushView->selected, int32_t(list.size()) - 1);
    // Editing the selected brush stores the dialog's result in the list entry.
    test::RunSoon([this] {
        design_->UpDownSizeClick(-1);
        test::Click(design_->BitBtnOk, 5, 5);
    });
    EXPECT_TRUE(brush_->EditSelectedBrush());
    EXPECT_EQ(list.back().size, 490);
}

TEST_F(BrushMenuTest, ADroppedScriptBecomesABrushOnlyWhenConfirmed) {
    const std::string script = Folder() + "sparkle.bs";
    std::ofstream(script) << "function main(x, y, p)\n  return 1\nend\n";
    const std::string broken = Folder() + "broken.BS";
    std::ofstream(broken) << "this is no script";
    CBrushList& list = List();
    const size_t before = list.size();
    // A script that fails its check says so; nothing is installed.
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    SendDropFiles(brush_.get(), {broken});
    EXPECT_EQ(list.size(), before);
    // Cancel: nothing copied or added.
    test::RunSoon([this] {
        EXPECT_EQ(design_->ComboBoxType->ItemIndex(), 7);
        test::Click(design_->BitBtnCancel, 5, 5);
    });
    SendDropFiles(brush_.get(), {script});
    EXPECT_EQ(list.size(), before);
    EXPECT_FALSE(fs::exists(Folder() + "bs/sparkle.bs"));
    // OK: the script is copied into the script folder and the brush keeps its bare name.
    test::RunSoon([this] { test::Click(design_->BitBtnOk, 5, 5); });
    SendDropFiles(brush_.get(), {script});
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(list.back().name, "sparkle");
    EXPECT_EQ(list.back().type, CBrushInfo::kProgram);
    EXPECT_EQ(list.back().programFile, "sparkle.bs");
    EXPECT_TRUE(fs::exists(Folder() + "bs/sparkle.bs"));
}

}  // namespace
}  // namespace tavu
