// The shell driven as a user would, under the offscreen platform: the main window opens document
// windows, its menus reach the document, closing asks when there is something to lose, the
// settings survive a close, a second start hands its path over, and Cancel stops a long operation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/main_form.h"
#include "app/mru.h"
#include "app/program_cursors.h"
#include "app/progress_window.h"
#include "platform/forms_label.h"
#include "platform/forms_up_down.h"
#include "app/start_forms.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "commands/selection_dialogs.h"
#include "document_window/mdi_child.h"
#include "image/progress_display.h"
#include "platform/app_single_instance.h"
#include "app/shell_fixture.h"
#include "platform/forms_button.h"
#include "platform/services_drop_files.h"
#include "platform/services_file_dialog.h"
#include "document/save_state.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/gdi_device_context.h"
#include "platform/services_message_box.h"
#include "platform/temp_folder.h"
#include "platform/test_app.h"
#include "platform/test_driver.h"
#include "support/config_file.h"
#include "support/message_catalogue.h"

using namespace tavu;
using namespace platform;

namespace {

class Shell : public ShellFixture {};

TEST_F(Shell, StartsWithEveryFormInOrderAndTheMainFormFirst) {
    int count = 0;
    const char* const* names = StartFormNames(&count);
    EXPECT_EQ(count, 81);
    EXPECT_EQ(Application().MainForm(), main_);
    for (int i = 0; i < count; ++i) EXPECT_NE(FindFormByClass(names[i]), nullptr) << names[i];
    // The start-up finishing form turned the timers on.
    EXPECT_TRUE(main_->TimerWatch->Enabled());
}

TEST_F(Shell, FileNewOpensADocumentWindowThatShowsItsCanvas) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->viewReady);
    EXPECT_EQ(child->document->width, 1200);
    EXPECT_EQ(main_->GetReadyChild(), child);
    EXPECT_NE(main_->GetActiveLayer(), nullptr);
    EXPECT_EQ(main_->GetActiveVectorObjects(), nullptr);
    EXPECT_NE(child->Caption().find("Untitled ( "), std::string::npos);
    // Fitted, the page lies in the middle of the grey surround.
    ASSERT_TRUE(main_->ChooseMenuItem("ViewFitWindowItem"));
    test::Pump();
    auto dc = GetWindowDC(child);
    const int w = child->view.GetWidth(), h = child->view.GetHeight();
    const uint32_t centre = dc->GetPixel(w / 2, h / 2);
    const uint32_t corner = dc->GetPixel(w - 3, h - 3);
    EXPECT_NE(centre, corner);
    EXPECT_EQ(corner, 0x707070u);
    EXPECT_LT(child->view.info->zoom, 1.0);
}

TEST_F(Shell, TheWatchTimerNoticesTheActiveWindowChanging) {
    TMDIChild* child = NewWindow();
    main_->TimerWatch->Tick();
    EXPECT_EQ(main_->lastActiveWindow, child->Serial());
    main_->StatusBar->SetPanelText(0, "hint");
    main_->TimerWatch->Tick();
    EXPECT_EQ(main_->StatusBar->PanelText(0), "hint");  // only a change clears it
    main_->ChooseMenuItem("FileCloseItem");
    test::Pump();
    main_->TimerWatch->Tick();
    EXPECT_EQ(main_->lastActiveWindow, 0u);
    EXPECT_EQ(main_->StatusBar->PanelText(0), "");
}

TEST_F(Shell, NewWindowsCascadeBy25PixelsWithinThePlaceOfNewWindows) {
    TMDIChild* a = NewWindow();
    TMDIChild* b = NewWindow();
    ASSERT_NE(a, b);
    EXPECT_EQ(b->Left() - a->Left(), 25);
    EXPECT_EQ(b->Top() - a->Top(), 25);
    // The place ends where the tool windows begin: a cascaded window reaches no further.
    EXPECT_EQ(b->Left() + b->Width(), a->Left() + a->Width());
    EXPECT_EQ(b->Top() + b->Height(), a->Top() + a->Height());
    // Far down the cascade a window starts again at the corner rather than shrink to nothing.
    std::vector<TMDIChild*> windows = {a, b};
    while (windows.back()->Left() > a->Left()) {
        ASSERT_LT(windows.size(), 40u);
        EXPECT_GE(windows.back()->Width() * 2, a->Width());
        windows.push_back(NewWindow(100, 100));
    }
    EXPECT_GT(windows.size(), 3u);
    EXPECT_EQ(windows.back()->Top(), a->Top());
    EXPECT_EQ(windows.back()->Width(), a->Width());
}

TEST_F(Shell, SelectAllThenFillThroughTheMenusPaintsTheLayerAndUndoTakesItBack) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    CMangaLayer* layer = child->document->GetActiveLayer();
    test::OpenMenu(main_->Item("EditItem"));
    EXPECT_FALSE(main_->Item("EditSelectCutItem")->Enabled());  // nothing selected yet
    EXPECT_TRUE(main_->Item("EditCopyItem")->Enabled());         // a raster layer can always be copied
    ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("EditFillItem"));
    test::Pump();
    ASSERT_TRUE(layer->tiles32.HasTiles());
    EXPECT_EQ(layer->tiles32.GetTile(1, 1)->pixels[0], main_->paintState->GetForeColor());
    EXPECT_TRUE(child->CanUndo());
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    EXPECT_FALSE(child->document->GetActiveLayer()->tiles32.HasTiles());
    // The selection is a whole canvas: Select > Rectangle has nothing to do.
    test::OpenMenu(main_->Item("SelectItem"));
    EXPECT_FALSE(main_->Item("SelectRectItem")->Enabled());
    EXPECT_TRUE(main_->Item("SelectClearItem")->Enabled());
}

TEST_F(Shell, SelectShrinkAsksForItsWidthAndNarrowsTheSelection) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
    auto* form = dynamic_cast<TFormSelectExtend*>(FindFormByClass("TFormSelectExtend"));
    ASSERT_NE(form, nullptr);
    test::RunSoon([form] {
        form->UpDownPixel->SetPosition(12);
        form->UpdateMmLabel();
        form->BitBtnOk->Click();
    });
    ASSERT_TRUE(main_->ChooseMenuItem("SelectShrinkItem"));
    EXPECT_EQ(form->Caption(), GetMessageText(94));
    EXPECT_EQ(form->LabelMm->Caption(), "( 0.51 mm )");
    CImageTile8& mask = child->document->GetActiveSelect()->mask;
    const CImage8* corner = mask.GetTile(0, 0);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->pixels[5 * corner->width + 5], 0);
    EXPECT_EQ(corner->pixels[20 * corner->width + 20], 255);
    EXPECT_EQ(MillimetreLabel(1, 600), "( 0.04 mm )");
}

TEST_F(Shell, ClosingAskWhenTheDocumentDiffersFromWhatWasSaved) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    // Unchanged: closes without a question.
    main_->ChooseMenuItem("FileCloseItem");
    test::Pump();
    EXPECT_EQ(main_->MDIChildCount(), 0);
    EXPECT_TRUE(ShownMessageBoxes().empty());

    child = NewWindow();
    main_->ChooseMenuItem("SelectAllItem");
    main_->ChooseMenuItem("EditFillItem");
    PushScriptedMessageBoxAnswer(2);  // Cancel keeps the window
    main_->ChooseMenuItem("FileCloseItem");
    test::Pump();
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, GetMessageText(87) + "\n\nUntitled");
    EXPECT_EQ(main_->MDIChildCount(), 1);
    // Undone back to the saved state (the fill and the selection), the document no longer differs.
    main_->ChooseMenuItem("EditUndoItem");
    main_->ChooseMenuItem("EditUndoItem");
    ClearShownMessageBoxes();
    main_->ChooseMenuItem("FileCloseItem");
    test::Pump();
    EXPECT_EQ(main_->MDIChildCount(), 0);
    EXPECT_TRUE(ShownMessageBoxes().empty());
    ClearShownMessageBoxes();
    // Closing the main window asks every document window once; a Cancel keeps the program open.
    NewWindow();
    main_->ChooseMenuItem("SelectAllItem");
    main_->ChooseMenuItem("EditFillItem");
    NewWindow();
    main_->ChooseMenuItem("SelectAllItem");
    main_->ChooseMenuItem("EditFillItem");
    PushScriptedMessageBoxAnswer(4);  // No for the first
    PushScriptedMessageBoxAnswer(2);  // Cancel for the second
    EXPECT_FALSE(main_->CloseQuery());
    EXPECT_EQ(ShownMessageBoxes().size(), 2u);
    EXPECT_EQ(ScriptedMessageBoxAnswersLeft(), 0);
}

TEST_F(Shell, SavedThroughTheCloseQuestionAndOpenedAgainFromTheRecentFiles) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    main_->ChooseMenuItem("SelectAllItem");
    main_->ChooseMenuItem("EditFillItem");
    const std::string path = ShellFolder() + "page.svk";
    // Yes to the question: an untitled document goes through Save As.
    PushScriptedMessageBoxAnswer(3);
    TScriptedFileAnswer answer;
    answer.ok = true;
    answer.files = {path};
    PushScriptedFileAnswer(answer);
    main_->ChooseMenuItem("FileCloseItem");
    test::Pump();
    EXPECT_EQ(main_->MDIChildCount(), 0);
    ASSERT_GE(main_->mruFiles.count, 1);
    EXPECT_EQ(main_->mruFiles.GetItem(0), path);
    // File > Recent Files > 1 opens it again, named by its path and with the fill kept.
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_TRUE(main_->Item("ReOpenItem0")->Visible());
    EXPECT_EQ(main_->Item("ReOpenItem0")->Caption(), "&1  " + path);
    ASSERT_TRUE(main_->ChooseMenuItem("ReOpenItem0"));
    test::Pump();
    child = main_->GetActiveChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->document->GetName(), path);
    EXPECT_TRUE(child->viewReady);
    const CMangaLayer* layer = child->document->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    bool filled = false;
    for (int i = 0; i < child->document->GetLayerCount(); ++i) {
        const CMangaLayer* l = child->document->layers.Get(i);
        if (l->kind == CMangaLayer::kKind32 && l->tiles32.GetTile(1, 1)) {
            filled = l->tiles32.GetTile(1, 1)->pixels[0] == main_->paintState->GetForeColor();
        }
    }
    EXPECT_TRUE(filled);
    EXPECT_FALSE(DocumentDiffersFromSaved(*child->document, child->undo));
}

TEST_F(Shell, SettingsWrittenAtCloseAreWellFormedAndReadBack) {
    main_->system.rulerShow = 0;
    main_->system.gridPixelX = 37;
    main_->system.gridUnit = 0;
    main_->system.selectDisplayMode = 2;
    main_->system.newView = 0;
    main_->childWidth = 640;
    main_->layerNames[3] = "Ink";
    main_->brushSetLabels[2] = "Pens";
    main_->mruFiles.AddItem("/home/a/one.svk");
    TCloseAction action = TCloseAction::Hide;
    main_->FormClose(main_, action);
    main_->StartTimers();
    const std::string config = main_->settingsFolder + "config.xml";
    if (std::system("command -v xmllint > /dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout '" + config + "'").c_str()), 0);
        EXPECT_EQ(std::system(("xmllint --noout '" + main_->settingsFolder + "label.xml'").c_str()), 0);
    }
    main_->system = CMangaSystem();
    main_->childWidth = 1;
    main_->layerNames[3].clear();
    main_->config = CConfigFile();
    ASSERT_TRUE(main_->config.Load(config));
    main_->LoadMainSettings();
    EXPECT_EQ(main_->system.rulerShow, 0);
    EXPECT_EQ(main_->system.gridPixelX, 37);
    EXPECT_EQ(main_->system.gridUnit, 0);
    EXPECT_EQ(main_->system.selectDisplayMode, 2);
    EXPECT_EQ(main_->system.newView, 0);
    EXPECT_EQ(main_->childWidth, 640);
    EXPECT_EQ(main_->layerNames[3], "Ink");
    main_->labels = CConfigFile();
    main_->labels.Load(main_->settingsFolder + "label.xml");
    main_->LoadSetLabels();
    EXPECT_EQ(main_->brushSetLabels[2], "Pens");
    EXPECT_EQ(main_->brushSetLabels[0], "--");
    std::string first;
    EXPECT_TRUE(main_->config.GetStr("Config", "MRUFiles0", first));
    EXPECT_EQ(first, "/home/a/one.svk");
}

TEST_F(Shell, BadSettingsFallBackOrAreClamped) {
    CConfigFile& c = main_->config;
    c = CConfigFile();
    c.SetNum("MainWindow", "GridPixelX", 3);
    c.SetNum("MainWindow", "GridPixelY", 2000);
    c.SetReal("MainWindow", "GridCmX", 0.01);
    c.SetNum("MainWindow", "ViewRotDeg", 0);
    c.SetNum("MainWindow", "GridZoom", 0);
    c.SetNum("MainWindow", "SelectColorValue", 255);
    c.SetBool("MainWindow", "SelectAnts", false);
    c.SetBool("MainWindow", "SelectColor", false);
    c.SetNum("MainWindow", "TabletMode", 7);
    c.SetStr("MainWindow", "RulerShow", "yes");  // another type counts as missing
    main_->system = CMangaSystem();
    main_->LoadMainSettings();
    EXPECT_EQ(main_->system.gridPixelX, 5);
    EXPECT_EQ(main_->system.gridPixelY, 1000);
    EXPECT_DOUBLE_EQ(main_->system.gridCmX, 0.1);
    EXPECT_EQ(main_->system.gridUnit, 1);  // the centimetre setter came last
    EXPECT_EQ(main_->system.viewRotationStep, 30);
    EXPECT_EQ(main_->system.gridZoom, 8);
    EXPECT_EQ(main_->system.selectColorValue, 0xFF0000FFu);
    EXPECT_EQ(main_->system.selectDisplayMode, 1);
    EXPECT_EQ(main_->tabletMode, 1);
    EXPECT_EQ(main_->system.rulerShow, 1);
    EXPECT_EQ(main_->layerNames[13], "Undefined 14");
    main_->tabletMode = 0;
}

TEST_F(Shell, ASecondStartHandsItsPathToTheFirst) {
    // The first start of this test program holds the lock under its own name.
    TSingleInstance first;
    ASSERT_TRUE(first.Acquire("sorvel_shell_test"));
    TSingleInstance second;
    EXPECT_FALSE(second.Acquire("sorvel_shell_test"));
    PushScriptedMessageBoxAnswer(1);
    bool answered = false;
    std::thread start([&] {
        answered = TSingleInstance::HandOff("sorvel_shell_test", "/no/such/folder/page.svk", kHandOffTag, 5000);
    });
    for (int i = 0; i < 200 && ShownMessageBoxes().empty(); ++i) {
        test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    start.join();
    EXPECT_TRUE(answered);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "/no/such/folder/page.svk\n\n" + GetMessageText(90));
    // The lock lives in a folder only this user can enter.
    const std::string name = TSingleInstance::ServerName("sorvel_shell_test");
    EXPECT_EQ(name[0], '/');
    // A hand-off with another tag changes nothing.
    ClearShownMessageBoxes();
    TCopyDataStruct data;
    data.dwData = 1;
    data.cbData = 4;
    data.lpData = "x.sv";
    TMessage msg;
    msg.Msg = WM_COPYDATA;
    msg.LParam = reinterpret_cast<intptr_t>(&data);
    main_->Dispatch(msg);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

// What the progress window makes as it first shows is weighed by the commands before it, and by
// none once it has shown: a cancellable command that never shows it leaves the charge standing.
TEST_F(Shell, TheProgressWindowsFirstShowingIsWeighedUntilItHasShown) {
    const int64_t before = ProgressFirstShowBytes();
    ProgressBegin(true);
    ASSERT_FALSE(FormProgress()->Visible());
    ProgressEnd();
    EXPECT_EQ(ProgressFirstShowBytes(), before);
    ProgressBegin(false);
    ASSERT_TRUE(FormProgress()->Visible());
    ProgressEnd();
    EXPECT_EQ(ProgressFirstShowBytes(), 0);
}

TEST_F(Shell, TheDocumentCannotBeClosedWhileTheProgressWindowIsUp) {
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    ProgressBegin(false);
    ASSERT_TRUE(FormProgress()->Visible());
    EXPECT_FALSE(child->CloseQuery());
    // The menus keep the document's commands away meanwhile.
    test::OpenMenu(main_->Item("EditItem"));
    EXPECT_FALSE(main_->Item("EditUndoItem")->Enabled());
    EXPECT_FALSE(main_->Item("EditFillItem")->Enabled());
    ProgressEnd();
    EXPECT_TRUE(child->CloseQuery());
}

TEST(ProgramCursors, SixtyCursorsUnderTheirFixedIds) {
    int count = 0;
    const TCursorName* names = ProgramCursorNames(&count);
    EXPECT_EQ(count, 60);
    EXPECT_EQ(names[0].id, 5);
    EXPECT_EQ(names[count - 1].id, 66);
    for (int i = 0; i < count; ++i) EXPECT_TRUE(names[i].id != 7 && names[i].id != 59);
    EnsureTestApp();
    EXPECT_EQ(RegisterProgramCursors(), 60);
}

TEST_F(Shell, DroppedFilesOpenInDropOrderAndLongPathsArriveWhole) {
    const std::string longPath = "/no/" + std::string(300, 'a') + ".svk";
    PushScriptedMessageBoxAnswer(1);
    PushScriptedMessageBoxAnswer(1);
    PushScriptedMessageBoxAnswer(1);
    SendDropFiles(main_, {"/no/first.svk", longPath, "/no/third.svk"});
    test::Pump();
    ASSERT_EQ(ShownMessageBoxes().size(), 3u);
    EXPECT_EQ(ShownMessageBoxes()[0].text.rfind("/no/first.svk\n", 0), 0u);
    EXPECT_EQ(ShownMessageBoxes()[1].text.rfind(longPath + "\n", 0), 0u);
    EXPECT_EQ(ShownMessageBoxes()[2].text.rfind("/no/third.svk\n", 0), 0u);
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);
    TCopyDataStruct data;
    data.dwData = kHandOffTag;
    data.cbData = uint32_t(longPath.size());
    data.lpData = longPath.data();
    TMessage msg;
    msg.Msg = WM_COPYDATA;
    msg.LParam = reinterpret_cast<intptr_t>(&data);
    main_->Dispatch(msg);
    test::Pump();
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text.rfind(longPath + "\n", 0), 0u);
}

TEST(CommandLine, RelativePathsAreTakenInTheFolderTheyWereGivenIn) {
    EXPECT_EQ(WholePath("page.svk", "/home/u/work"), "/home/u/work/page.svk");
    EXPECT_EQ(WholePath("./a/page.svk", "/home/u/work/"), "/home/u/work/a/page.svk");
    EXPECT_EQ(WholePath("/abs/page.svk", "/home/u"), "/abs/page.svk");
    EXPECT_EQ(WholePath("", "/home/u"), "");
}

namespace {
uint32_t g_now = 0;
uint32_t FakeClock() {
    return g_now;
}
}  // namespace

TEST_F(Shell, CancelInTheProgressWindowStopsALongOperation) {
    SetProgressWindowClockForTesting(&FakeClock);
    g_now = 1000;
    ProgressBegin(true);
    TFormProgress* window = FormProgress();
    ASSERT_NE(window, nullptr);
    TProgressCallback callback = GetProgramProgress();
    TProgressInfo info;
    info.kind = 0;
    info.percent = 10;
    EXPECT_TRUE(callback(info));
    EXPECT_FALSE(window->Visible());  // a cancellable operation shows nothing in its first second
    int steps = 0;
    bool goOn = true;
    for (int i = 0; i < 100 && goOn; ++i) {
        g_now += 500;
        info.percent = 10 + i;
        goOn = callback(info);
        ++steps;
        if (i == 3) {
            EXPECT_TRUE(window->Visible());
            EXPECT_TRUE(window->BitBtnCancel->Enabled());
            window->BitBtnCancel->Click();
        }
    }
    EXPECT_FALSE(goOn);
    EXPECT_EQ(steps, 5);
    ProgressEnd();
    EXPECT_FALSE(window->Visible());
    // A kind-1 report with a total of 0 counts the total as 1; the next operation may go on again.
    ProgressBegin(false);
    EXPECT_TRUE(window->Visible());  // not cancellable: shown at once
    EXPECT_FALSE(window->BitBtnCancel->Enabled());
    info.kind = 1;
    info.step = 3;
    info.total = 0;
    EXPECT_TRUE(callback(info));
    EXPECT_EQ(window->StatusBar->SimpleText().substr(0, 6), "3/1 : ");
    ProgressEnd();
    // The hidden window keeps no line of the work that ended (it would stay in the old language).
    EXPECT_EQ(window->StatusBar->SimpleText(), "");
    // Reports from work that began no operation (a long undo step) never show the window, which
    // nothing would hide again.
    info.kind = 0;
    for (int i = 0; i < 4; ++i) {
        g_now += 800;
        info.percent = 20 * i;
        EXPECT_TRUE(callback(info));
    }
    EXPECT_FALSE(window->Visible());
    SetProgressWindowClockForTesting(nullptr);
}

TEST(RecentList, KeepsDistinctEntriesMostRecentFirst) {
    CConfigFile store;
    store.SetStr("Config", "MRUFiles0", "a");
    store.SetStr("Config", "MRUFiles2", "c");
    store.SetStr("Config", "MRUFiles3", "a");
    CMRU mru;
    mru.Init(&store, 16, "Config", "MRUFiles");
    mru.Load();
    ASSERT_EQ(mru.count, 2);
    EXPECT_EQ(mru.GetItem(1), "c");
    for (int i = 0; i < 16; ++i) mru.AddItem("f" + std::to_string(i));
    EXPECT_EQ(mru.count, 16);
    EXPECT_EQ(mru.GetItem(0), "f15");
    EXPECT_FALSE(mru.Contains("a"));  // the oldest fell off
    EXPECT_FALSE(mru.AddItem("f10"));
    EXPECT_EQ(mru.GetItem(0), "f10");
    EXPECT_EQ(mru.GetItem(1), "f15");
    EXPECT_FALSE(mru.AddItem(""));
    EXPECT_TRUE(mru.AddItem("F10"));  // another case is another entry
    EXPECT_FALSE(mru.MoveToFront(-1));
    EXPECT_FALSE(mru.MoveToFront(16));
}

}  // namespace
