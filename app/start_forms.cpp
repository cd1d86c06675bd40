/*
 * Builds the program's windows at start and wires them to the main window. CreateStartForms makes
 * the main window first, fills the hosts and callbacks the panels use to reach it, then walks a
 * table of class names and makes or connects one window per name. The callbacks hold the main
 * window's pointer and look up the active document window at each call, so they follow the user's
 * choice and must cope with no document being open. The table's last name makes a hidden form
 * whose OnCreate finishes the start: it places the windows, applies the language and starts the
 * timers, so it needs the others to exist already.
 */
#include "app/filter_dialogs_connect.h"
#include "app/start_forms.h"

#include <string>

#include "app/about_box.h"
#include "app/command_guard.h"
#include "app/display_list.h"
#include "app/english_windows.h"
#include "app/form_analyze.h"
#include "app/form_sleep_psd.h"
#include "app/layer_panel_connect.h"
#include "app/main_form.h"
#include "app/main_form_hooks.h"
#include "app/object_panel_connect.h"
#include "app/progress_window.h"
#include "app/settings_folder.h"
#include "commands/canvas_dialogs.h"
#include "commands/grid_dialog.h"
#include "commands/panel_division_dialog.h"
#include "commands/selection_dialogs.h"
#include "document/manga_engine.h"
#include "document_objects/form_object_img.h"
#include "document_objects/form_object_text.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "formats/images/form_capture.h"
#include "formats/images/form_export.h"
#include "formats/images/form_movie.h"
#include "formats/images/form_open_radiance.h"
#include "formats/images/form_print_out.h"
#include "formats/images/form_psd_option.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/form_align.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_brush_control.h"
#include "panels/brushes/form_brush_design.h"
#include "panels/brushes/form_color.h"
#include "panels/brushes/form_control.h"
#include "panels/brushes/form_material.h"
#include "panels/brushes/form_palette.h"
#include "panels/brushes/form_resource.h"
#include "panels/brushes/form_stroke_analyze.h"
#include "panels/brushes/form_texture_name.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/brushes/form_toolbar.h"
#include "panels/brushes/panel_host.h"
#include "panels/layers/form_homo.h"
#include "panels/layers/form_snap_name.h"
#include "platform/app_application.h"
#include "platform/forms_menus.h"
#include "platform/forms_timer.h"
#include "platform/services_screen.h"
#include "platform/user_locale.h"
#include "script/script_windows.h"
#include "settings/form_new.h"
#include "shortcuts/form_env.h"
#include "shortcuts/form_tab.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "support/tablet.h"
#include "view/render_document.h"
#include "widgets/message_box.h"
#include "widgets/tool_window.h"

namespace tavu {

using namespace platform;

namespace {

// The order matters. CreateStartForms skips entry 0, because it makes the main window itself, and
// walks the rest from first to last. TFormLast has to stay at the end: its branch registers the
// brush, colour and tool windows through their global pointers, and its FormCreate lays windows
// out. A name added here without a branch in CreateStartForms, and claimed by none of the panel
// factories, becomes a hidden TFormPending.
const char* const kFormNames[] = {
    "TMainForm",         "TFormProgress",        "TFormResource",        "TAboutBox",
    "TFormNavi",         "TFormLayer",           "TFormObject",          "TFormColor",
    "TFormPalette",      "TFormToolbar",         "TFormAlign",           "TFormControl",
    "TFormBrush",        "TFormBrushControl",    "TFormObjectProperty",  "TFormLayerProperty",
    "TFormGridSet",      "TFormMaterial",        "TFormAnalyze",         "TFormBrushDesign",
    "TFormResize2",      "TFormResample",        "TFormExport",          "TFormObjectText",
    "TFormObjectImg",    "TFormNew",             "TFormRasterizeOption", "TFormPrintOut",
    "TFormSelectMode",   "TFormCapture",         "TFormDither",          "TFormScriptAbout",
    "TFormScriptManage", "TFormScriptNew",       "TFormSelectExtend",    "TFormStrokeAnalyze",
    "TFormObjectFiller", "TFormSelectRange",     "TFormMovie",           "TFormRot",
    "TFormPaletteProp",  "TFormTextureProperty", "TFormLayerHalftone",   "TFormLayerSelect",
    "TFormPSDOption",    "TFormMove",            "TFormZoom",            "TFormObjectAdd",
    "TFormObjectAddPolygon", "TFormObjectComic", "TFormSelectBorder",    "TFormOpenRadiance",
    "TFormObject3D",     "TFormObject3DProperty", "TFormEnv",            "TFormSleepPSD",
    "TFormTextureName",  "TFormTab",             "TFormFilterTest",      "TFormFilterHSV",
    "TFormFilterLevel",  "TFormFilterContrast",  "TFormFilterGauss",     "TFormFilterMosaic",
    "TFormFilterPoster", "TFormFillerProperty",  "TFormFilterBalance",   "TFormFilterChannel",
    "TFormFilterTonecurve", "TFormFilterMotion", "TFormFilterRadial",    "TFormFilterNoise",
    "TFormFilterConcent", "TFormFilterRyusen",   "TFormFilterUni",       "TFormFilterReduction",
    "TFormKomaDiv",      "TFormCustomLayer",     "TFormHomo",            "TFormSnapName",
    "TFormLast"};

// A window of a later part of the program: it exists under its class name and is never shown.
class TFormPending : public TForm {
public:
    explicit TFormPending(const std::string& className) : TForm(className) { SetVisible(false); }
};

// The brush, colour and tool windows reach the main window through their host; the main window's
// close, timers and event flags reach them.
void ConnectBrushPanels(TMainForm* main) {
    // The host is taken by reference, so these assignments fill the shared object and not a local
    // copy. It holds addresses of the main window's own members (config, system, align), which
    // makes it usable only as long as the main window lives.
    TBrushPanelHost& host = BrushPanelHost();
    host.config = &main->config;
    host.settingsFolder = main->settingsFolder;
    host.paintState = main->paintState;
    host.system = &main->system;
    host.align = &main->align;
    // This is set before the loop in CreateStartForms has made the snap window, so FormAlign is
    // tested at each call and a call that comes too early does nothing.
    host.snapFollowTool = [] {
        if (FormAlign) FormAlign->SelectPageForTool();
    };
    // A new brush forgets the reference points of the previous script brush.
    host.resetSnapPoints = [main] { main->align.ResetScriptAnchors(); };
    // Choosing a tool or a brush settles a changed Ctrl+T transform first.
    host.resolvePendingTransform = [main] { return main->ResolvePendingTransform(); };
    host.localeLanguage = GetUserLanguageAbbreviation();
    // Three label arrays share one lookup: a kind that is neither kBrushSets nor kPatternSets
    // reads the palette labels. Each array is read at 0 to 5 only, so set 5 gives the sixth label,
    // while -1 or 6 gives an empty string.
    host.setLabel = [main](int32_t kind, int32_t set) {
        const std::string* labels = kind == kBrushSets ? main->brushSetLabels
                                    : kind == kPatternSets ? main->patternSetLabels
                                                           : main->paletteSetLabels;
        return set >= 0 && set < 6 ? labels[set] : std::string();
    };
    // The four lookups from here on ask for the active child anew at each call and give null when
    // there is none. The view, controller and analyzer are members of that child, so a caller
    // should fetch the pointer again when it needs it and not keep it, since closing the window
    // ends it.
    host.activeDocument = [main]() -> CMangaEngine* {
        TMDIChild* child = main->GetActiveChild();
        return child ? child->document : nullptr;
    };
    host.activeView = [main]() -> CMangaView* {
        TMDIChild* child = main->GetActiveChild();
        return child ? &child->view : nullptr;
    };
    host.activeController = [main]() -> CMangaEvent* {
        TMDIChild* child = main->GetActiveChild();
        return child ? &child->event : nullptr;
    };
    host.activeStrokeAnalyzer = [main]() -> CStrokeAnalyzer* {
        TMDIChild* child = main->GetActiveChild();
        return child ? &child->analyzer : nullptr;
    };
    host.activeCanvasWindow = [main]() -> HWND { return main->GetActiveChild(); };
    host.redrawActiveCanvas = [main] {
        if (TMDIChild* child = main->GetActiveChild()) child->RedrawCanvas();
    };
    // The shift state the panel passes is dropped in both key forwards; the main window receives
    // the key code alone.
    host.forwardKeyDown = [main](uint16_t key, TShiftState) { main->ForwardKeyDown(key); };
    host.forwardKeyUp = [main](uint16_t key, TShiftState) { main->ForwardKeyUp(key); };
    // With no document window open, handled keeps the value the caller gave it, so the caller has
    // to set it before the call.
    host.forwardWheel = [main](bool down, TShiftState shift, TPoint pos, bool& handled) {
        TMDIChild* child = main->GetActiveChild();
        if (!child) return;
        if (down) child->FormMouseWheelDown(child, shift, pos, handled);
        else child->FormMouseWheelUp(child, shift, pos, handled);
    };
    host.clampBelowMenuBar = [main](int32_t y) { return main->ClampBelowMenuBar(y); };
    // The hint is built before the caption and status are updated, so that the update comes after
    // the new text exists.
    host.rebuildToolHint = [main] {
        if (TMDIChild* child = main->GetActiveChild()) {
            child->event.BuildToolHint();
            child->UpdateCaptionAndStatus();
        }
    };
    ConnectBrushToolWindows();
    // These three hooks tie the panels to the main window's life: saving as it closes, pointer
    // tracking on the tablet tick, and on the watch tick a refresh that is skipped unless the
    // active document changed.
    AddCloseWork(main, [] { SaveBrushPanels(); });
    AddTabletTickWork(main, [] { TrackBrushPanelPointers(); });
    AddWatchTickWork(main, [](bool activeChanged) {
        if (activeChanged) BrushPanelsFollowActiveDocument();
    });
}

// The brush, colour and tool windows as the Window menu and the Tab key reach them.
void RegisterBrushToolWindows(TMainForm* main) {
    // Each call dereferences its window's global pointer to take the address of visibleFlag, so
    // all seven windows must exist by now. That is why CreateStartForms calls this from the
    // TFormLast branch and not beside the other connections. The snap window alone also passes a
    // function for its default place.
    main->RegisterToolWindow(kToolBrush, FormBrush, &FormBrush->visibleFlag);
    main->RegisterToolWindow(kToolBrushControl, FormBrushControl, &FormBrushControl->visibleFlag);
    main->RegisterToolWindow(kToolColor, FormColor, &FormColor->visibleFlag);
    main->RegisterToolWindow(kToolPalette, FormPalette, &FormPalette->visibleFlag);
    main->RegisterToolWindow(kToolToolbar, FormToolbar, &FormToolbar->visibleFlag);
    main->RegisterToolWindow(kToolControl, FormControl, &FormControl->visibleFlag);
    main->RegisterToolWindow(kToolAlign, FormAlign, &FormAlign->visibleFlag, [] { FormAlign->PlaceDefault(); });
}

// The new-image dialog reads its kept choices at start and writes them while the main window
// closes, before the settings file is saved.
void ConnectNewImageForm(TMainForm* main) {
    TFormNew& form = NewImageForm();
    form.Setup(&main->config, main->settingsFolder, main->templateFolder);
    AddCloseWork(main, [main] {
        // A failed save doesn't stop the closing work here; the user is told by message 12,
        // followed by the path. With a settings folder of "conf/" the last line of the box reads
        // "conf/style.xml", so the folder has to end in a separator.
        if (!NewImageForm().SaveSettings()) {
            ShowMessageBox(main, GetMessageText(12) + "\n\n" + main->settingsFolder + "style.xml",
                           kMessageIconWarning, kMessageButtonsOk);
        }
    });
}

// The analysis window is hidden as the main window closes and its placement written before the
// settings file is saved, whether it was ever shown or not.
void CreateAnalyzeForm(TMainForm* main) {
    TFormAnalyze* form = Application().CreateForm<TFormAnalyze>(&main->config);
    AddCloseWork(main, [form] {
        form->SetVisible(false);
        form->SavePlacement();
    });
}

// The export settings dialog shows the active document's size.
void ConnectExportForm(TMainForm* main) {
    TFormExport* form = Application().CreateForm<TFormExport>();
    // False means there is no document to measure, and then w and h are left untouched; the caller
    // must test the result before reading them.
    form->activeCanvasSize = [main](int32_t* w, int32_t* h) {
        TMDIChild* child = main->GetActiveChild();
        if (!child || !child->document) return false;
        *w = child->document->width;
        *h = child->document->height;
        return true;
    };
}

// The PSD options find the settings and the active document; their combine choice is written while
// the main window closes. The batch export makes its documents as the main window does.
void ConnectPsdForms(TMainForm* main) {
    TPsdOptionHost& host = PsdOptionHost();
    host.config = &main->config;
    host.activeDocument = [main]() -> const CMangaEngine* {
        TMDIChild* child = main->GetActiveChild();
        return child ? child->document : nullptr;
    };
    // The work is registered before the loop has made the options form, so the form is looked up
    // at closing time and the save is skipped if the lookup gives null.
    AddCloseWork(main, [] {
        if (TFormPSDOption* form = FormPSDOption()) form->SaveSettings();
    });
}

TFormSleepPSD* CreateBatchPsdForm(TMainForm* main) {
    auto* form = Application().CreateForm<TFormSleepPSD>();
    form->makeDocument = [main] { return main->MakeDocument(); };
    form->fontList = [main] { return main->GetFontList(); };
    return form;
}

}  // namespace

// The count comes from the array's size, so adding a name needs no second edit. Passing null for
// count is allowed, and the returned table is static and stays valid for the whole run.
const char* const* StartFormNames(int* count) {
    if (count) *count = int(sizeof kFormNames / sizeof kFormNames[0]);
    return kFormNames;
}

TFormLast::TFormLast() : TForm("TFormLast") {
    SetCaption("FormLast");
    SetClientSize(262, 126);
    SetVisible(false);
    OnCreate = [this](TObject* s) { FormCreate(s); };
}

// Finishes the start once the other windows exist. Without a main window there is nothing to place
// or time, so only the stored sizes are followed. Otherwise the steps run in order: stacks, a
// check that the main window is on a display, tool window places, language, refused settings
// files, and the timers last, so that the pending flags set along the way are in place before the
// first tick.
void TFormLast::FormCreate(TObject*) {
    TMainForm* main = MainForm();
    if (!main) {
        FollowStoredToolWindowSizes();
        return;
    }
    // Every tool window stands at its stored place by now; the stacks follow once the window
    // manager has framed them.
    main->frameWaitStart = main->Now();
    if (main->StartWindowsFramed())
        FollowStoredToolWindowSizes();
    else
        main->stackFollowPending = true;
    CDisplayList displays;
    displays.Refresh();
    // The main window counts as visible when its centre lies on a display. With Left 1920 and
    // Width 800, cx is 2320; if the only display is 1920 wide, the user is asked whether to bring
    // the window back, and any answer but Yes leaves it where it is.
    const int32_t cx = main->Left() + main->Width() / 2;
    const int32_t cy = main->Top() + main->Height() / 2;
    if (!displays.ContainsPoint(cx, cy)) {
        if (ShowMessageBox(nullptr, GetMessageText(7), kMessageIconInformation, kMessageButtonsYesNo) ==
            kMessageAnswerYes) {
            // The window leaves a maximised or minimised state first, so that the bounds set next
            // apply to a normal window. The menu item then resets the tool windows against the new
            // place.
            main->SetWindowState(TWindowState::Normal);
            main->SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
            main->ChooseMenuItem("WindowInitItem");
        }
    }
    // Without saved places the tool windows would stack where each was made; lay them out as
    // Window > reset positions does.
    if (main->firstStart) {
        main->ResetToolWindowPositions();
        // A window manager gives the windows their frames a little after they are shown: the watch
        // timer lays the columns out again with the frames' sizes once they have come.
        main->frameLayoutPending = true;
    } else {
        // The screen may be smaller than the one the places were kept on.
        main->BringWindowsOnScreen(false);
    }
    main->screenFitPending = true;
    // The language is restored only if the setting exists and is true. The menu item is ticked
    // even when no language was stored, and any text other than exactly "English" leaves the
    // language as it is.
    bool saveLanguage = false;
    if (main->config.GetBool("MainWindow", "SaveLanguage", saveLanguage) && saveLanguage) {
        if (TMenuItem* item = main->Item("HelpSaveLangItem")) item->SetChecked(true);
        std::string language;
        if (main->config.GetStr("MainWindow", "Language", language) && language == "English") main->SelectEnglish();
    }
    // Every settings file of the start has been read by now.
    ShowRefusedSettingsFiles(main);
    main->StartTimers();
}

// The script manager, its new-script dialog and the about box, made together.
void ConnectScriptWindows(TMainForm* main) {
    // The windows have to be created before FormScriptManage() is asked for the manager, which is
    // used at once without a null test. Choosing a script and running it are separate callbacks:
    // the first stores the path in the main window, and the second passes no path.
    CreateScriptWindows(&main->config);
    TFormScriptManage* manager = FormScriptManage();
    // The sample scripts go into the settings folder, as the brush panel's starter files do.
    manager->StartAtSamples(main->settingsFolder + "scripts" + kPathSeparator);
    manager->setCurrentScript = [main](const std::string& path) { main->CurrentScriptPath = path; };
    manager->runScript = [main] {
        main->RunScript();
        main->RefreshAfterCommand();
    };
}

TMainForm* CreateStartForms() {
    TApplication& app = Application();
    InstallCommandGuard();
    TMainForm* main = app.CreateForm<TMainForm>();
    // The hosts are filled before the loop makes the panels, so a panel that consults its host
    // while being created finds it ready. Only the main window exists at this point.
    ConnectBrushPanels(main);
    ConnectLayerPanels(main);
    ConnectObjectPanel(main);
    ConnectPsdForms(main);
    ConnectFilterDialogs(main);
    int count = 0;
    const char* const* names = StartFormNames(&count);
    for (int i = 1; i < count; ++i) {
        const std::string name = names[i];
        // The layer and filter factories see each name first and return true for those they make;
        // such a name never reaches the chain below.
        if (CreateLayerPanelForm(name) || CreateFilterDialogForm(name)) continue;
        if (name == "TFormProgress") app.CreateForm<TFormProgress>();
        else if (name == "TFormObjectText") app.CreateForm<TFormObjectText>();
        else if (name == "TFormObjectImg") app.CreateForm<TFormObjectImg>();
        else if (CreateObjectPanelForm(name)) {}
        else if (name == "TFormEnv") app.CreateForm<TFormEnv>();
        else if (name == "TFormTab") app.CreateForm<TFormTab>();
        else if (name == "TFormSelectExtend") SelectExtendForm();
        else if (name == "TFormSelectBorder") SelectBorderForm();
        else if (name == "TFormGridSet") GridSetForm();
        else if (name == "TFormSelectMode") SelectModeForm();
        else if (name == "TFormSelectRange") SelectRangeForm();
        else if (name == "TFormResize2") Resize2Form();
        else if (name == "TFormResample") ResampleForm();
        else if (name == "TFormRasterizeOption") RasterizeOptionForm();
        else if (name == "TFormRot") RotForm();
        else if (name == "TFormKomaDiv") KomaDivForm();
        else if (name == "TFormNew") ConnectNewImageForm(main);
        else if (name == "TAboutBox") app.CreateForm<TAboutBox>();
        else if (name == "TFormResource") app.CreateForm<TFormResource>();
        else if (name == "TFormColor") app.CreateForm<TFormColor>();
        else if (name == "TFormPalette") app.CreateForm<TFormPalette>();
        else if (name == "TFormToolbar") app.CreateForm<TFormToolbar>();
        else if (name == "TFormAlign") app.CreateForm<TFormAlign>();
        else if (name == "TFormSnapName") app.CreateForm<TFormSnapName>();
        else if (name == "TFormControl") app.CreateForm<TFormControl>();
        else if (name == "TFormBrush") app.CreateForm<TFormBrush>();
        else if (name == "TFormBrushControl") app.CreateForm<TFormBrushControl>();
        else if (name == "TFormPaletteProp") app.CreateForm<TFormPaletteProp>();
        else if (name == "TFormMaterial") app.CreateForm<TFormMaterial>();
        else if (name == "TFormStrokeAnalyze") app.CreateForm<TFormStrokeAnalyze>();
        else if (name == "TFormTextureProperty") app.CreateForm<TFormTextureProperty>();
        else if (name == "TFormTextureName") app.CreateForm<TFormTextureName>();
        else if (name == "TFormBrushDesign") app.CreateForm<TFormBrushDesign>();
        else if (name == "TFormHomo") app.CreateForm<TFormHomo>();
        else if (name == "TFormExport") ConnectExportForm(main);
        else if (name == "TFormOpenRadiance") app.CreateForm<TFormOpenRadiance>();
        else if (name == "TFormPSDOption") app.CreateForm<TFormPSDOption>();
        else if (name == "TFormSleepPSD") CreateBatchPsdForm(main);
        else if (name == "TFormAnalyze") CreateAnalyzeForm(main);
        else if (name == "TFormPrintOut") {
            // The print window gets its renderer before the call that brings it up, so the hook is
            // in place from the beginning.
            PrintOutHost().renderDocument = [](CMangaEngine* document, CImage32* target) {
                RenderDocumentImage(document, target);
            };
            PrintOutForm();
        }
        else if (name == "TFormCapture") CaptureForm();
        else if (name == "TFormMovie") MovieForm();
        else if (name == "TFormScriptManage") ConnectScriptWindows(main);
        else if (name == "TFormScriptAbout" || name == "TFormScriptNew") {}
        else if (name == "TFormLast") {
            // Everything the last form relies on is done first: the tool windows are registered,
            // then the brush panels are finished. The tablet flag is false both when there is no
            // tablet object and when there is one that isn't open.
            RegisterBrushToolWindows(main);
            FinishBrushPanels(main->tablet && main->tablet->open);
            // Before the last form, which may switch to English as the program starts.
            RegisterEnglishWindows(main);
            app.CreateForm<TFormLast>();
        }
        else app.CreateForm<TFormPending>(name);
    }
    return main;
}

}  // namespace tavu
