// The View, Filter, Window and Help menus driven as a user drives them: each menu opened over a table
// of document states, the fixed zooms, the filters by layer depth, the Tab key hiding and restoring
// the tool windows, and the switch to English.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/filter_menu_table.h"
#include "app/main_menu_table.h"
#include "app/shell_fixture.h"
#include "document/manga_layer.h"
#include "document/manga_undo.h"
#include "image/progress_display.h"
#include "image/runtime_info.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_toolbar.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/input_key_state.h"
#include "platform/services_message_box.h"
#include "shortcuts/shortcut_commands.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "view/view_info.h"
#include "widgets/message_box.h"
#include "widgets/tool_window.h"

using namespace tavu;
using namespace platform;

namespace {

constexpr int kVkTab = 0x09;

// Item states and check marks are worked out when a menu opens, so the tests open the menu before
// reading them. The main window, its settings and the tool windows are shared with other tests,
// which is why several tests end by putting back what they changed.
class MenuStates : public ShellFixture {
protected:
    // Clicks the tool's icon in the tool palette.
    static void ChooseTool(int32_t tool) {
        // The palette is a grid filled row by row, so the remainder gives the column and the
        // quotient the row. With four columns, tool 6 is in column 2 of row 1, and the click lands
        // two and a half icons across and one and a half down.
        TFormToolbar* tools = FormToolbar;
        test::Click(tools, (tool % tools->columns) * TFormToolbar::kIconWidth + TFormToolbar::kIconWidth / 2,
                    (tool / tools->columns) * TFormToolbar::kIconHeight + TFormToolbar::kIconHeight / 2);
        test::Pump();
    }
    // Opens the menu before asking, because an item keeps the state of the last opening until
    // then. Callers rely on this side effect too: captions and marks of the same menu are up to
    // date after the call.
    bool Enabled(const char* menu, const char* item) {
        test::OpenMenu(main_->Item(menu));
        return main_->Item(item)->Enabled();
    }
    // The active document with its only layer of that kind (0 1-bit, 1 8-bit, 2 32-bit, 3 vector).
    TMDIChild* WindowWithLayer(uint8_t kind) {
        TMDIChild* child = NewWindow();
        // The wanted layer is added before the others are deleted, and its pointer, not its index,
        // tells it from them, since indexes shift as layers go.
        CMangaEngine* doc = child->document;
        int32_t index = 0;
        CMangaLayer* layer = kind == 0   ? doc->AddLayer1(&index)
                             : kind == 1 ? doc->AddLayer8(&index)
                             : kind == 2 ? doc->AddLayer32(&index)
                                         : doc->AddVectorLayer(&index);
        // The new page's own layers go: the document holds that one layer only.
        for (int32_t i = doc->GetLayerCount() - 1; i >= 0; --i) {
            // The loop runs from the top down because deleting a layer moves the ones above it
            // down by one. The indexes still to be visited keep their meaning, and no layer is
            // skipped.
            if (doc->GetLayerAt(i) != layer) doc->DeleteLayer(i);
        }
        // The remaining layer now has index 0. It is made active explicitly, because the deletions
        // may have taken away the layer that was active.
        doc->SetActiveLayer(0);
        EXPECT_EQ(doc->GetActiveLayer()->kind, kind);
        return child;
    }
    // A toggle of the tool windows is ignored within 300 ms of the last one. Moving the test clock
    // by exactly 300 is enough to get past that, without a real wait.
    static void WaitPastToggleGuard() { AdvanceClock(300); }
    // Slots without a form are passed over, so the result holds existing, visible windows in slot
    // order.
    std::vector<TForm*> ShownToolWindows() const {
        std::vector<TForm*> shown;
        for (const TToolWindowEntry& w : main_->toolHooks.windows)
            if (w.form && w.form->Visible()) shown.push_back(w.form);
        return shown;
    }
    // Compares every pair of shown windows once, as j starts after i.
    void ExpectToolWindowsApart() const {
        const std::vector<TForm*> shown = ShownToolWindows();
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const TForm* a = shown[i];
                const TForm* b = shown[j];
                // The strict comparisons let windows touch: one at left 0 with width 100 and
                // another at left 100 do not overlap, because 100 < 100 is false. A shared pixel
                // column and row are needed for a failure.
                const bool overlap = a->Left() < b->Left() + b->Width() &&
                                     b->Left() < a->Left() + a->Width() && a->Top() < b->Top() + b->Height() &&
                                     b->Top() < a->Top() + a->Height();
                EXPECT_FALSE(overlap) << a->ClassName() << " and " << b->ClassName();
            }
    }
    // Going back to Japanese puts every caption back, as the other tests of this program expect it.
    void BackToJapanese(const std::map<std::string, std::string>& captions) {
        // Called directly, since the menu offers no way back: both language items are greyed once
        // English is on. The captions passed in must have been recorded before the switch.
        main_->SelectJapanese();
        EXPECT_EQ(GetRuntimeInfo().language, 0);
        for (const auto& [name, caption] : captions) EXPECT_EQ(main_->Item(name)->Caption(), caption) << name;
        EXPECT_TRUE(main_->Item("HelpJapaneseItem")->Checked());
        EXPECT_TRUE(main_->Item("HelpEnglishItem")->Enabled());
        EXPECT_FALSE(main_->Item("HelpEnglishItem")->Checked());
    }
};

// The filter items the program can run; the others stay disabled whatever the layer.
const std::set<std::string> kBuiltFilters = {
    "FilterColorMonoYItem",   "FilterColorMonoRGBItem", "FilterDrawCloudItem",    "FilterDrawSandItem",
    "FilterColorLevelItem",   "FilterColorTonecurveItem", "FilterColorChannelItem", "FilterColorPosterItem",
    "FilterColorHSVItem",     "FilterColorBalanceItem", "FilterColorReductionItem", "FilterBlurGaussItem",
    "FilterPixelMosaicItem",  "FilterDrawConcentItem",  "FilterDrawUniItem",      "FilterDrawRyusenItem",
    "FilterBlurMotionItem",   "FilterBlurRadialItem",   "FilterPixelNoiseItem"};

// Checks the table by itself, with no window or document, so a failure here points at the rows and
// not at the menu code.
TEST(FilterDepthTable, OffersEachFilterAtTheDepthsItActsOn) {
    // The names are gathered in a set, so the comparisons below do not depend on the order of the
    // rows.
    auto offered = [](uint8_t kind, bool selection) {
        std::set<std::string> names;
        for (const TFilterMenuRow& row : FilterMenuRows()) {
            if (FilterOffered(row, kind, selection)) names.insert(row.item);
        }
        return names;
    };
    EXPECT_EQ(FilterMenuRows().size(), 19u);
    // Equal to the row count above, which also shows that no item name appears twice: a duplicate
    // would make the set smaller than 19.
    EXPECT_EQ(offered(2, false).size(), 19u);
    const std::set<std::string> eight = {"FilterColorLevelItem",  "FilterColorTonecurveItem", "FilterColorPosterItem",
                                         "FilterBlurGaussItem",   "FilterBlurMotionItem",     "FilterBlurRadialItem",
                                         "FilterPixelMosaicItem", "FilterPixelNoiseItem",     "FilterDrawConcentItem",
                                         "FilterDrawRyusenItem",  "FilterDrawUniItem",        "FilterDrawCloudItem",
                                         "FilterDrawSandItem"};
    // Thirteen of the nineteen remain. The six that drop out are the two monochrome filters,
    // channel, HSV, balance and colour reduction.
    EXPECT_EQ(offered(1, false), eight);
    // A selection changes nothing here, because the one filter it takes away, colour reduction, is
    // already absent at 8 bits.
    EXPECT_EQ(offered(1, true), eight);
    const std::set<std::string> one = {"FilterPixelNoiseItem", "FilterDrawConcentItem", "FilterDrawRyusenItem",
                                       "FilterDrawUniItem"};
    EXPECT_EQ(offered(0, false), one);
    EXPECT_TRUE(offered(3, false).empty());
    std::set<std::string> withSelection = offered(2, false);
    withSelection.erase("FilterColorReductionItem");
    EXPECT_EQ(offered(2, true), withSelection) << "a selection takes away colour reduction only";
}

// Runs one table of states through the real menu and compares each filter item with what the depth
// table, the list of built filters and the lock together allow.
TEST_F(MenuStates, FilterMenuFollowsTheLayerDepthLockAndDocument) {
    struct TCase {
        const char* state;
        int kind;  // -1 no document, 4 a document without layers
        bool selection;
        bool locked;
    };
    const TCase cases[] = {{"no document", -1, false, false}, {"32-bit", 2, false, false},
                           {"32-bit selected", 2, true, false}, {"8-bit", 1, false, false},
                           {"1-bit", 0, false, false},        {"vector", 3, false, false},
                           {"32-bit locked", 2, false, true},   {"8-bit locked", 1, false, true},
                           {"no layers", 4, false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.state);
        TMDIChild* child = nullptr;
        if (c.kind == 4) {
            child = NewWindow();
            while (child->document->GetLayerCount() > 0) child->document->DeleteLayer(0);
            // With its last layer deleted the document has a null active layer, so opening the
            // menu must cope with that and grey the filters.
            ASSERT_EQ(child->document->GetActiveLayer(), nullptr);
        } else if (c.kind >= 0) {
            child = WindowWithLayer(uint8_t(c.kind));
            if (c.selection) {
                // Goes through the menu so that the selection is made on the active document,
                // which is the window just opened.
                ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
            }
            // Locked last, after the layer has been set up and any selection made. The menu is
            // opened afterwards, so it sees the lock.
            child->document->GetActiveLayer()->prop.locked = c.locked;
        }
        test::OpenMenu(main_->Item("FilterItem"));
        for (const TFilterMenuRow& row : FilterMenuRows()) {
            // The range test comes first for a reason: kinds -1 and 4 stand for no layer at all,
            // and the short circuit keeps them from being cast to uint8_t and looked up, where -1
            // would become 255.
            const bool expected = c.kind >= 0 && c.kind <= 3 && !c.locked && kBuiltFilters.count(row.item) &&
                                  FilterOffered(row, uint8_t(c.kind), c.selection);
            EXPECT_EQ(main_->Item(row.item)->Enabled(), expected) << row.item;
        }
        // Run by hand so that the next state starts from a cleaned-up fixture. The test framework
        // calls it again after the body, so it has to stand being run twice in a row.
        TearDown();
    }
}

// Walks the View menu through four situations in turn: no document, a plain one, a mirrored one,
// and one without layers, which then also has an operation running.
TEST_F(MenuStates, ViewMenuZoomsAnyOpenDocumentAndKeepsAwayWhileAnOperationRuns) {
    const char* const zoomItems[] = {"ViewZoomInItem", "ViewZoomOutItem", "ViewFitWindowItem", "ViewConstItem",
                                     "ViewMirrorItem"};
    for (const char* item : zoomItems) EXPECT_FALSE(Enabled("ViewItem", item)) << item;
    // The ruler item is available without a document, unlike the zooms.
    EXPECT_TRUE(Enabled("ViewItem", "ViewRulerItem"));

    TMDIChild* child = NewWindow();
    for (const char* item : zoomItems) EXPECT_TRUE(Enabled("ViewItem", item)) << item;
    // A fresh view is neither rotated nor mirrored, so there is nothing for these two items to
    // undo.
    EXPECT_FALSE(Enabled("ViewItem", "ViewRotEndItem"));
    EXPECT_FALSE(Enabled("ViewItem", "ViewAllEndItem"));
    // Mirrored only: the mirror is undone by "rotation and mirror", not by "rotation".
    ASSERT_TRUE(main_->ChooseMenuItem("ViewMirrorItem"));
    EXPECT_TRUE(child->view.info->IsMirrored());
    EXPECT_TRUE(Enabled("ViewItem", "ViewAllEndItem"));
    EXPECT_FALSE(Enabled("ViewItem", "ViewRotEndItem"));
    EXPECT_TRUE(main_->Item("ViewMirrorItem")->Checked());
    ASSERT_TRUE(main_->ChooseMenuItem("ViewAllEndItem"));
    // This covers rotation as well as mirroring, so the view is back to its plain state before the
    // next step.
    EXPECT_FALSE(child->view.info->IsTransformed());

    // A document without layers still has a view to zoom.
    while (child->document->GetLayerCount() > 0) child->document->DeleteLayer(0);
    EXPECT_TRUE(Enabled("ViewItem", "ViewZoomInItem"));

    // Between this call and ProgressEnd the checks are EXPECT and not ASSERT: an ASSERT that
    // failed would leave the test early, with the operation still marked as running for whatever
    // comes next.
    ProgressBegin(false);
    for (const char* item : zoomItems) EXPECT_FALSE(Enabled("ViewItem", item)) << item;
    const double zoom = child->view.info->zoom;
    // Greying is not relied on alone. The command must also report that it did not run, and the
    // zoom must be the very same number as before.
    EXPECT_FALSE(main_->ChooseMenuItem("ViewZoom200Item"));
    EXPECT_EQ(child->view.info->zoom, zoom);
    ProgressEnd();
}

// The zooms are compared exactly as doubles, so a rounded factor such as 0.33 or 0.67 fails.
TEST_F(MenuStates, FixedZoomsAreExactThirds) {
    TMDIChild* child = NewWindow();
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom33Item"));
    EXPECT_EQ(child->view.info->zoom, 1.0 / 3.0);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom66Item"));
    EXPECT_EQ(child->view.info->zoom, 2.0 / 3.0);
    // The 12 in the item's name is short for 12.5 percent, that is one eighth, and not 0.12.
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom12Item"));
    EXPECT_EQ(child->view.info->zoom, 0.125);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom300Item"));
    EXPECT_EQ(child->view.info->zoom, 3.0);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoom100bItem"));
    EXPECT_EQ(child->view.info->zoom, 1.0);
}

TEST_F(MenuStates, DisplayPriorityDisablesAntiAliasingButKeepsItsMarkAndKeepsTheCentre) {
    // The setting behind the mark is switched on first, so that the mark can be seen to survive
    // while its item is greyed.
    main_->system.rotAA = 1;
    ASSERT_TRUE(main_->ChooseMenuItem("ViewOldItem"));  // from vector priority
    TMDIChild* child = NewWindow();
    double x0 = 0, y0 = 0;
    // The centre is taken in canvas coordinates, which stay comparable when the display mode
    // changes how the view is drawn.
    child->view.GetCenterCanvasPoint(&x0, &y0);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewNewItem"));
    EXPECT_EQ(main_->system.newView, 1);
    test::OpenMenu(main_->Item("ViewItem"));
    EXPECT_FALSE(main_->Item("ViewAAItem")->Enabled());
    EXPECT_TRUE(main_->Item("ViewAAItem")->Checked());
    EXPECT_TRUE(main_->Item("ViewNewItem")->Checked());
    double x1 = 0, y1 = 0;
    child->view.GetCenterCanvasPoint(&x1, &y1);
    // One canvas pixel of tolerance leaves room for rounding when the view is set up again.
    EXPECT_NEAR(x1, x0, 1.0);
    EXPECT_NEAR(y1, y0, 1.0);
    ASSERT_TRUE(main_->ChooseMenuItem("ViewOldItem"));
    EXPECT_TRUE(Enabled("ViewItem", "ViewAAItem"));
}

TEST_F(MenuStates, SwitchesFlipTheSettingsTheCanvasReads) {
    NewWindow();
    // The starting values are kept rather than assumed, as the settings are shared. The test needs
    // each one to change on the first choice and to be exactly as found after the second.
    const uint8_t grid = main_->system.gridShow, checker = main_->system.checkerBG, fit = main_->system.fitZoom;
    ASSERT_TRUE(main_->ChooseMenuItem("ViewGridItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("ViewCheckerItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoomFitItem"));
    EXPECT_NE(main_->system.gridShow, grid);
    EXPECT_NE(main_->system.checkerBG, checker);
    EXPECT_NE(main_->system.fitZoom, fit);
    test::OpenMenu(main_->Item("ViewItem"));
    EXPECT_EQ(main_->Item("ViewGridItem")->Checked(), main_->system.gridShow != 0);
    EXPECT_EQ(main_->Item("ViewCheckerItem")->Checked(), main_->system.checkerBG != 0);
    // Choosing the same items again is both the second half of the check and the clean-up.
    ASSERT_TRUE(main_->ChooseMenuItem("ViewGridItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("ViewCheckerItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("ViewZoomFitItem"));
    EXPECT_EQ(main_->system.gridShow, grid);
    EXPECT_EQ(main_->system.checkerBG, checker);
    EXPECT_EQ(main_->system.fitZoom, fit);
}

// Three neighbouring pixels stand for three cases: opaque and fully selected, opaque and half
// selected, and fully transparent with a colour still stored.
TEST_F(MenuStates, MonochromeGreysUnderTheSelectionAndOneUndoTakesItBack) {
    TMDIChild* child = NewWindow();
    CMangaLayer* layer = child->document->GetActiveLayer();
    layer->tiles32.SetPixel(10, 10, 0xffff0000u);
    layer->tiles32.SetPixel(11, 10, 0xffff0000u);
    layer->tiles32.SetPixel(12, 10, 0x00ff0000u);
    ASSERT_TRUE(main_->ChooseMenuItem("SelectAllItem"));
    // Select All gives an even mask, and then one pixel of it is lowered to 128, about half of
    // 255. The other two pixels stay fully selected.
    CImageTile8& mask = child->document->GetActiveSelect()->mask;
    mask.SetPixel(11, 10, 128);
    ASSERT_TRUE(main_->ChooseMenuItem("FilterColorMonoYItem"));
    // Red weighs 0.299 in the luminance, so 255 gives 76.2, kept as 76 or 0x4c in all three
    // channels.
    EXPECT_EQ(layer->tiles32.GetPixel(10, 10), 0xff4c4c4cu) << "red by luminance is 76";
    // The grey is mixed with the original by 128/255: red goes from 255 towards 76 and ends at 165
    // (0xa5), while green and blue go from 0 towards 76 and end at 38 (0x26). Alpha is untouched.
    EXPECT_EQ(layer->tiles32.GetPixel(11, 10), 0xffa52626u) << "half-selected red mixes to (165, 38, 38)";
    EXPECT_EQ(layer->tiles32.GetPixel(12, 10), 0x00ff0000u) << "transparent pixels keep their colour";
    ASSERT_TRUE(main_->ChooseMenuItem("EditUndoItem"));
    EXPECT_EQ(layer->tiles32.GetPixel(10, 10), 0xffff0000u);
    EXPECT_EQ(layer->tiles32.GetPixel(11, 10), 0xffff0000u);

    // The undo has made the pixels red again, so the second filter starts from the same colour,
    // this time with no selection in the document.
    ASSERT_TRUE(main_->ChooseMenuItem("SelectClearItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("FilterColorMonoRGBItem"));
    // The plain mean of 255, 0 and 0 is 85, or 0x55, which tells this filter from the luminance
    // one.
    EXPECT_EQ(layer->tiles32.GetPixel(10, 10), 0xff555555u) << "red by the mean is 85";
}

TEST_F(MenuStates, WindowMenuShowsAndHidesTheToolWindowsThatExist) {
    test::OpenMenu(main_->Item("WindowItem"));
    for (const char* item : {"WindowBrushItem", "WindowBrushControlItem", "WindowColorItem", "WindowPaletteItem",
                             "WindowNaviItem", "WindowLayerItem", "WindowObjectItem", "WindowStrokeItem"}) {
        EXPECT_TRUE(main_->Item(item)->Enabled()) << item;
    }
    EXPECT_FALSE(main_->Item("WindowPerformItem")->Visible());
    EXPECT_FALSE(main_->Item("WindowCanvasFixItem")->Enabled()) << "no document window";

    // Either starting state will do, as the checks below are made against it. The second click
    // brings the window back to it.
    const bool shown = FormColor->Visible();
    ASSERT_TRUE(main_->ChooseMenuItem("WindowColorItem"));
    EXPECT_NE(FormColor->Visible(), shown);
    // The remembered flag has to move together with the window, since the Tab key uses the flag to
    // decide what to bring back.
    EXPECT_EQ(FormColor->visibleFlag, FormColor->Visible());
    EXPECT_EQ(main_->Item("WindowColorItem")->Checked(), shown) << "checked by the state before the click";
    test::OpenMenu(main_->Item("WindowItem"));
    EXPECT_EQ(main_->Item("WindowColorItem")->Checked(), FormColor->Visible());
    ASSERT_TRUE(main_->ChooseMenuItem("WindowColorItem"));
    EXPECT_EQ(FormColor->Visible(), shown);

    // Documents are listed by name, the active one checked; a maximised one cannot fix the placement.
    TMDIChild* first = NewWindow();
    TMDIChild* second = NewWindow();
    ASSERT_NE(first, second);
    test::OpenMenu(main_->Item("WindowItem"));
    EXPECT_TRUE(main_->Item("MDIChildSepalate")->Visible());
    // The document items count from 0, so two open documents use items 0 and 1, and item 2 stays
    // hidden.
    EXPECT_TRUE(main_->Item("MDIChildItem1")->Visible());
    EXPECT_FALSE(main_->Item("MDIChildItem2")->Visible());
    // The number shown is one more than the item's index, and the ampersand makes it the access
    // key.
    EXPECT_EQ(main_->Item("MDIChildItem0")->Caption().substr(0, 3), "&1 ");
    second->SetWindowState(TWindowState::Maximized);
    EXPECT_FALSE(Enabled("WindowItem", "WindowCanvasFixItem"));
    second->SetWindowState(TWindowState::Normal);
}

TEST_F(MenuStates, ResetPositionsLaysTheToolWindowsOutSideBySideAndNewDocumentsBesideThem) {
    // The reset command asks for confirmation, so the answer has to be queued before the command
    // is chosen.
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
    const std::vector<TForm*> shown = ShownToolWindows();
    // Starts at the main window's right edge and works down to the smallest left edge among the
    // shown tool windows.
    int32_t leftmost = main_->Left() + main_->Width();
    for (const TForm* form : shown) leftmost = std::min(leftmost, form->Left());
    // Without enough windows shown, the check for overlaps would pass with nothing to compare.
    ASSERT_GE(shown.size(), 8u);
    ExpectToolWindowsApart();
    // A new document window fills the workspace up to the tool windows.
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    // Taken in screen coordinates, to be comparable with the positions of the tool windows.
    const TPoint corner = child->ClientToScreen(TPoint{0, 0});
    // Together with the next check this brackets the right edge. With the leftmost tool window at
    // 1500, the client area must end before 1500, while its left edge plus the whole window width
    // must pass 1480, so no wide gap is left.
    EXPECT_LT(corner.x + child->ClientWidth(), leftmost);
    EXPECT_GT(corner.x + child->Width(), leftmost - 20);
    // The workspace is the client height less the status bar; four pixels are allowed for its
    // borders.
    EXPECT_GE(child->Height(), main_->ClientHeight() - main_->StatusBar->Height() - 4);
}

// A first start lays the tool windows out again once the window manager's frames have come; a
// document window opened before (one named at start) that stands where new windows went then goes
// where they go now, its page fitted to it again, as if it had been opened then. One the user has
// moved stays where it is.
TEST_F(MenuStates, ADocumentWindowOpenedBeforeTheFramesCameFollowsTheLayoutMadeWithThem) {
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
    // New windows must fit their page, or the zoom would not depend on the window's height and the
    // comparison at the end would show nothing.
    main_->system.fitZoom = 1;
    // The settled layout is the reference: the routine run below has to come back to these bounds
    // from a disturbed height.
    const int32_t left = main_->childLeft, top = main_->childTop, width = main_->childWidth,
                  height = main_->childHeight;
    // Where the page's middle shows in its window, and at what zoom.
    struct TView {
        double x = 0, y = 0, zoom = 0;
        // Compares the doubles exactly, which is intended: the view of a window that was moved
        // must not be recalculated at all.
        bool operator==(const TView&) const = default;
    };
    const auto ViewOf = [](TMDIChild* child) {
        TView v;
        // Follows one fixed page point, (200, 1500) for the 400 by 3000 page used here, so a
        // scroll shows up as well as a zoom.
        child->view.CanvasToWindow(child->document->width / 2, child->document->height / 2, &v.x, &v.y);
        v.zoom = child->view.info->zoom;
        return v;
    };
    // The undo history and the modified mark are cleared first, so that the window closes as an
    // unchanged document.
    const auto Close = [](TMDIChild* child) {
        child->undo.Clear();
        child->document->modified = false;
        child->Close();
        test::Pump();
    };
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved by the user" : "where new windows went");
        // Laid out with a main window whose frame had not come: the workspace was taller.
        main_->childHeight = height + 60;
        main_->SyncDocumentWindowHost();
        // The page is far taller than wide, so its fit is set by the window's height. An area 900
        // high would give a zoom of about 0.30 and one 960 high about 0.32, so the 60 extra pixels
        // show in the zoom.
        TMDIChild* child = NewWindow(400, 3000);
        ASSERT_NE(child, nullptr);
        ASSERT_EQ(child->Height(), height + 60);
        // The size is kept and the place alone changes. That is enough for the window to count as
        // moved by the user.
        if (moved) child->SetBounds(30, 20, child->Width(), child->Height());
        const TView before = ViewOf(child);
        main_->ArrangeToolWindowsWithFrames();
        test::Pump();
        EXPECT_EQ(main_->childHeight, height);
        EXPECT_EQ(main_->childWidth, width);
        const TView after = ViewOf(child);
        if (moved) {
            EXPECT_EQ(child->Top(), 20);
            EXPECT_EQ(child->Height(), height + 60);
            EXPECT_TRUE(after == before);
            Close(child);
            continue;
        }
        EXPECT_EQ(child->Left(), left);
        EXPECT_EQ(child->Top(), top);
        EXPECT_EQ(child->Width(), width);
        EXPECT_EQ(child->Height(), height);
        Close(child);
        // As a window opened now shows the page.
        TMDIChild* fresh = NewWindow(400, 3000);
        ASSERT_NE(fresh, nullptr);
        const TView now = ViewOf(fresh);
        EXPECT_EQ(after.zoom, now.zoom);
        EXPECT_EQ(after.x, now.x);
        EXPECT_EQ(after.y, now.y);
        Close(fresh);
    }
}

// The tool options window is as tall as the chosen tool's options and the brush size window as the
// chosen brush's. Growing, each keeps the window stacked under it clear: that window moves down with
// its bottom edge, and back up with it when the window shrinks again.
TEST_F(MenuStates, AToolWindowGrowingWithWhatItShowsKeepsTheWindowUnderItClear) {
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
    const auto chooseTool = [this](int32_t tool) {
        ChooseTool(tool);
        EXPECT_EQ(FormToolbar->CurrentToolIndex(), tool);
    };
    // The brush list's 20-pixel rows under its panel; the factory set's first row is the pen.
    const auto chooseBrush = [](int row) {
        // Aims at the middle of a row: row 3 is clicked 70 pixels below the panel's lower edge.
        test::Click(FormBrush, 30, FormBrush->PanelBrush->Height() + 20 * row + 10);
        test::Pump();
    };
    // Stacked means exactly one gap below the bottom edge and sharing some width. A window that
    // merely lies lower or overlaps does not count, and the result is null when there is none.
    const auto stackedUnder = [this](const TForm* window) -> const TForm* {
        for (const TForm* form : ShownToolWindows())
            if (form != window && form->Top() == window->Top() + window->Height() + kToolWindowGap &&
                form->Left() < window->Left() + window->Width() &&
                window->Left() < form->Left() + form->Width())
                return form;
        return nullptr;
    };
    // Both cases start from this state, the brush tool with the pen, and each shrink step returns
    // to it. The second case needs that, as it changes brushes with the brush tool still chosen.
    chooseTool(cmdToolBrush);
    chooseBrush(0);
    const struct {
        TForm* window;
        std::function<void()> grow, shrink;
    } cases[] = {
        // The rectangle frame's options are taller than the pen's.
        {FormControl, [&] { chooseTool(cmdToolFillRectFrame); }, [&] { chooseTool(cmdToolBrush); }},
        // The watercolour has two options, the pen none.
        {FormBrushControl, [&] { chooseBrush(3); }, [&] { chooseBrush(0); }},
    };
    for (const auto& c : cases) {
        const TForm* window = c.window;
        SCOPED_TRACE(window->ClassName());
        const TForm* under = stackedUnder(window);
        ASSERT_NE(under, nullptr) << "no window stacked under it";
        const int32_t height = window->Height(), underTop = under->Top();

        c.grow();
        EXPECT_GT(window->Height(), height);
        // The same window must again be exactly one gap below, so it has moved by as much as the
        // window above it grew.
        EXPECT_EQ(stackedUnder(window), under);
        ExpectToolWindowsApart();

        c.shrink();
        EXPECT_EQ(window->Height(), height);
        // Coming back to the exact starting place shows that repeated growing and shrinking does
        // not make the stack drift.
        EXPECT_EQ(under->Top(), underTop) << under->ClassName();
        ExpectToolWindowsApart();
    }
    // The windows back in their columns for the tests that follow.
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
}

// A window the user put over the tool options, not directly under them, stays where the user left
// it as they grow and shrink with the chosen tool.
TEST_F(MenuStates, AWindowTheUserPutOverTheToolOptionsStaysWhenTheyGrow) {
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
    ChooseTool(cmdToolBrush);
    // Its top is 5 pixels below the top of the tool options, so it lies over them and not one gap
    // under their bottom edge. That is what keeps it out of the stacking rule.
    FormAlign->SetBounds(FormControl->Left() - 100, FormControl->Top() + 5, FormAlign->Width(),
                         FormAlign->Height());
    const int32_t left = FormAlign->Left(), top = FormAlign->Top(), height = FormControl->Height();
    ChooseTool(cmdToolFillRectFrame);
    EXPECT_GT(FormControl->Height(), height);
    EXPECT_EQ(FormAlign->Left(), left);
    EXPECT_EQ(FormAlign->Top(), top);
    ChooseTool(cmdToolBrush);
    EXPECT_EQ(FormAlign->Top(), top);
    PushScriptedMessageBoxAnswer(kMessageAnswerOk);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowInitItem"));
    test::Pump();
}

TEST_F(MenuStates, TabHidesTheToolWindowsAndBringsBackThoseTheUserKeptShown) {
    // An earlier test may have toggled the windows moments ago on the test clock, and the key
    // press below would then be ignored.
    WaitPastToggleGuard();
    FormColor->Show();
    FormColor->visibleFlag = true;
    FormBrush->Hide();
    FormBrush->visibleFlag = true;  // shown before, hidden by hand since: Tab brings it back
    const bool keepBrushControl = main_->tabHide[kToolBrushControl];
    // These flags, indexed by slot, say which windows Tab hides. One is set and one is clear, so
    // both outcomes are seen in a single press.
    main_->tabHide[kToolColor] = true;
    main_->tabHide[kToolBrushControl] = false;
    const bool brushControlShown = FormBrushControl->Visible();

    test::Activate(main_);
    test::KeyDown(main_, kVkTab);
    // The key is noticed by this timer, which looks at the key state, so the test fires it by hand
    // while the key is held down.
    main_->TimerWatch->OnTimer(main_->TimerWatch);
    // A second tick while the key is still down toggles nothing: repeats within 300 ms are ignored.
    main_->TimerWatch->OnTimer(main_->TimerWatch);
    test::KeyUp(main_, kVkTab);
    EXPECT_FALSE(main_->toolWindowsShown);
    EXPECT_FALSE(FormColor->Visible());
    EXPECT_EQ(FormBrushControl->Visible(), brushControlShown) << "its hide flag is clear";
    EXPECT_FALSE(Enabled("WindowItem", "WindowTabSettingItem"));
    // Message 122 is the caption for hiding and 123 takes its place while the windows are hidden.
    // The call above opened the menu, which brought the caption up to date.
    EXPECT_EQ(main_->Item("WindowTabItem")->Caption(), GetMessageText(123));

    AdvanceClock(299);
    // The command may or may not report that it ran; what counts is that the windows are still
    // hidden 299 ms after the toggle.
    EXPECT_FALSE(main_->ChooseMenuItem("WindowTabItem") && main_->toolWindowsShown) << "within 300 ms";
    // This makes exactly 300 ms since the toggle that worked, and that is enough. The attempt at
    // 299 ms was ignored and did not start the wait again.
    AdvanceClock(1);
    ASSERT_TRUE(main_->ChooseMenuItem("WindowTabItem"));
    EXPECT_TRUE(main_->toolWindowsShown);
    EXPECT_TRUE(FormColor->Visible());
    // It was not visible when Tab was pressed, so what comes back follows the remembered flag and
    // not what was on screen at that moment.
    EXPECT_TRUE(FormBrush->Visible());
    EXPECT_TRUE(Enabled("WindowItem", "WindowTabSettingItem"));
    EXPECT_EQ(main_->Item("WindowTabItem")->Caption(), GetMessageText(122));
    main_->tabHide[kToolBrushControl] = keepBrushControl;
}

TEST_F(MenuStates, EnglishChangesEveryMenuCaptionOnceAndForTheRun) {
    // Items whose captions are filled at run time or stay as created.
    auto unchanged = [](const std::string& name) {
        static const std::set<std::string> fixed = {"HelpJapaneseItem", "HelpEnglishItem", "SelectTransformItem",
                                                    "SnapItem", "SnapAddItem", "WindowTabItem"};
        if (fixed.count(name)) return true;
        for (const char* prefix : {"ReOpenItem", "ReOpenFolder", "ReSaveFolder", "MDIChildItem", "ScriptRecent"}) {
            // The position argument 0 makes rfind a test for a prefix. ScriptRecentItem shares the
            // prefix of the recent script entries but has a translated caption, so it is still
            // checked.
            if (name.rfind(prefix, 0) == 0 && name != "ScriptRecentItem") return true;
        }
        // The length of nine admits one character between Snap and Item. SnapItem and SnapAddItem
        // have other lengths and are therefore named in the set above.
        return name.size() == 9 && name.rfind("Snap", 0) == 0;  // Snap0Item to Snap9Item
    };
    std::map<std::string, std::string> before;
    // Recorded while the program is still in Japanese; it serves both for the comparison below and
    // for the way back at the end.
    for (const TMenuRow& row : MainMenuRows()) before[row.name] = main_->Item(row.name)->Caption();
    const TShortCut fitKey = main_->Item("ViewFitWindowItem")->ShortCut();

    EXPECT_TRUE(Enabled("HelpItem", "HelpEnglishItem"));
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    EXPECT_EQ(GetRuntimeInfo().language, 1);
    EXPECT_EQ(GetMessageText(122), "&Hide Windows Temporary\tTab");
    for (const TMenuRow& row : MainMenuRows()) {
        const std::string& caption = main_->Item(row.name)->Caption();
        if (std::string(row.caption) == "-" || unchanged(row.name)) continue;
        // Every caption now reads in ASCII; those that were Japanese changed.
        bool ascii = true;
        // Captions are held in Shift-JIS, where a Japanese character begins with a byte of 0x80 or
        // more. The unsigned type matters: such bytes would be negative in a signed char and pass
        // as ASCII.
        for (unsigned char ch : caption) ascii = ascii && ch < 0x80;
        EXPECT_TRUE(ascii) << row.name << ": " << SjisToUtf8(caption);
        // A caption counts as Japanese by its first byte. One that began in ASCII may stay the
        // same, since some read alike in both languages.
        if (!before[row.name].empty() && (unsigned char)before[row.name][0] >= 0x80) {
            EXPECT_NE(caption, before[row.name]) << row.name;
        }
    }
    EXPECT_EQ(main_->Item("FileItem")->Caption(), "&File");
    EXPECT_EQ(main_->Item("ViewFitWindowItem")->Caption(), "Fit/Adjust to &Window Size\tCtrl+0");
    EXPECT_EQ(main_->Item("ViewFitWindowItem")->ShortCut(), fitKey) << "items keep their keys";
    // Compared as a prefix, as the key text follows the tab character.
    EXPECT_EQ(main_->Item("ViewZoomInItem")->Caption().rfind("Zoom &In\t", 0), 0u);
    EXPECT_EQ(main_->Item("FilterColorMonoYItem")->Caption(), "&Monochrome/Brightness");

    // English is checked; both items are greyed, the switch being one-way.
    test::OpenMenu(main_->Item("HelpItem"));
    EXPECT_FALSE(main_->Item("HelpJapaneseItem")->Enabled());
    EXPECT_FALSE(main_->Item("HelpEnglishItem")->Enabled());
    EXPECT_TRUE(main_->Item("HelpEnglishItem")->Checked());
    EXPECT_FALSE(main_->Item("HelpJapaneseItem")->Checked());

    BackToJapanese(before);
}

TEST_F(MenuStates, ASavedEnglishChoiceSwitchesAtStartOnlyWhenSavingWasAsked) {
    std::map<std::string, std::string> before;
    for (const TMenuRow& row : MainMenuRows()) before[row.name] = main_->Item(row.name)->Caption();
    // The form's create handler applies the saved language at start, so calling it again replays
    // that step without a new program run.
    auto* last = dynamic_cast<TFormLast*>(FindFormByClass("TFormLast"));
    ASSERT_NE(last, nullptr);
    main_->config.SetStr("MainWindow", "Language", "English");
    // English is stored but saving was not asked for, so the stored name must be ignored.
    main_->config.SetBool("MainWindow", "SaveLanguage", false);
    last->FormCreate(last);
    EXPECT_EQ(GetRuntimeInfo().language, 0);
    EXPECT_EQ(main_->Item("FileItem")->Caption(), before["FileItem"]);

    main_->config.SetBool("MainWindow", "SaveLanguage", true);
    last->FormCreate(last);
    EXPECT_EQ(GetRuntimeInfo().language, 1);
    EXPECT_EQ(main_->Item("FileItem")->Caption(), "&File");
    EXPECT_TRUE(main_->Item("HelpSaveLangItem")->Checked());
    // Switching this off is enough to keep a later start in Japanese even though the stored name
    // still says English, as the first half of the test shows. The menu mark is cleared to agree
    // with it.
    main_->config.SetBool("MainWindow", "SaveLanguage", false);
    main_->Item("HelpSaveLangItem")->SetChecked(false);
    BackToJapanese(before);
}

}  // namespace
