/*
 * Builds the main window, reads and saves the program's settings, and opens, fits and closes its
 * document windows. A path from the command line, a file drop, the open dialog or a second program
 * start goes to TMainForm::OpenDocument; the opening then asks the main window, through the
 * COpenHost methods, for a document and a child window to show it in. DocumentWindowHost and
 * ObjectDialogHost hold pointers and callbacks into this object, so FormCreate fills them and the
 * destructor resets them. Settings copied into the document host by value are renewed only by
 * SyncDocumentWindowHost. The GetActive methods look up the front window on each call and answer
 * null without one.
 */
#include "app/main_form.h"

#include "commands/select_menu_commands.h"
#include "document/event_flags.h"
#include "panels/brushes/brush_install.h"
#include "panels/brushes/brush_panels.h"
#include "panels/brushes/form_brush.h"
#include "panels/layers/layer_panels.h"
#include "panels/layers/object_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/default_cursor_picture.h"
#include "app/program_cursors.h"
#include "app/progress_window.h"
#include "app/settings_folder.h"
#include "document/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document_objects/object_dialog_host.h"
#include "document_window/document_window_host.h"
#include "document_window/mdi_child.h"
#include "formats/native/document_locks.h"
#include "formats/native/document_save.h"
#include "formats/native/form_open_preview_gfx.h"
#include "formats/native/new_document.h"
#include "formats/native/view_fit.h"
#include "image/picture_size_note.h"
#include "image/progress_display.h"
#include "image/time_ms.h"
#include "platform/app_post.h"
#include "platform/app_single_instance.h"
#include "platform/forms_image.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/forms_timer.h"
#include "platform/fs_file.h"
#include "platform/fs_path.h"
#include "platform/gdi_canvas.h"
#include "platform/gdi_device_context.h"
#include "platform/services_drop_files.h"
#include "script/script_windows.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/tablet.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// Set by the constructor, before any child control exists, and cleared by the destructor.
TMainForm* g_mainForm = nullptr;
// Read once, in FormCreate, so a test has to set it before the form is created; empty means the
// program's own folder.
std::string g_programFolderForTesting;
uint32_t (*g_clock)() = nullptr;

// Number of the catalogue text shown in status panel 0 while no tablet is open; FormCreate sets it
// and RefreshStatusTexts makes it again after a language switch.
constexpr uint8_t kMessageNoTablet = 28;

}  // namespace

TMainForm* MainForm() {
    return g_mainForm;
}

void TMainForm::SetProgramFolderForTesting(const std::string& folder) {
    g_programFolderForTesting = folder;
}

void TMainForm::SetClockForTesting(uint32_t (*clock)()) {
    g_clock = clock;
}

uint32_t TMainForm::Now() {
    return g_clock ? g_clock() : GetTimeMs();
}

// Makes the controls, menus and handlers only. Nothing is read from disk here: settings, tablet
// and the host records wait for FormCreate, which runs through OnCreate, so until then paintState
// and tablet are null.
TMainForm::TMainForm() : TForm("TMainForm", TFormStyle::MDIForm) {
    g_mainForm = this;
    SetCaption("Sorvel");
    SetClientSize(609, 433);
    SetColor(0x808080);
    MainMenu = new TMainMenu(this, "MainMenu");
    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->AddPanel(250);
    StatusBar->AddPanel(200);
    StatusBar->SetAutoHint(true);
    TimerWatch = new TTimer(this, "TimerWatch", 50);
    TimerTablet = new TTimer(this, "TimerTablet", 100);
    TimerAnt = new TTimer(this, "TimerAnt", 200);
    TimerCapture = new TTimer(this, "TimerCapture", 5000);
    TimerWatch->OnTimer = [this](TObject* s) { TimerWatchTimer(s); };
    TimerTablet->OnTimer = [this](TObject* s) { TimerTabletTimer(s); };
    TimerAnt->OnTimer = [this](TObject* s) { TimerAntTimer(s); };
    TimerCapture->OnTimer = [this](TObject* s) { TimerCaptureTimer(s); };
    // The arrow is drawn in code and kept in a hidden image, because FormCreate later copies it
    // from this image's canvas into pointerPicture. The picture must therefore be set before
    // OnCreate runs.
    ImageDefaultCursor = new TImage(this, "ImageDefaultCursor");
    {
        CImage32 arrow;
        DrawDefaultCursorPicture(&arrow);
        ImageDefaultCursor->SetAutoSize(true);
        ImageDefaultCursor->SetPicture(arrow.pixels, arrow.width, arrow.height);
        ImageDefaultCursor->SetVisible(false);
    }
    BuildMenus();
    AttachHandlers();
    firstActivation = true;
    tablet = nullptr;
    toolWindowsShown = true;
    lastToolToggle = 0;
    lastShortcutTime = 0;
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnActivate = [this](TObject* s) { FormActivate(s); };
    OnDblClick = [this](TObject* s) { FormDblClick(s); };
    OnKeyDown = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnKeyUp = [this](TObject* s, uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
}

TMainForm::~TMainForm() {
    // The document windows go first: they refer to the settings record and the paint state.
    while (MDIChildCount() > 0) {
        // Index 0 is taken anew on each pass, because the list shrinks as windows go; the loop
        // ends only when each released window has left it.
        TForm* child = MDIChildren(0);
        Application().ReleaseForm(child);
        delete child;
    }
    // FormClose has normally deleted the tablet and nulled the pointer already, and deleting null
    // does nothing. This covers a form destroyed without being closed.
    delete tablet;
    tablet = nullptr;
    delete paintState;
    paintState = nullptr;
    // Cleared only when it still names this form, so destroying an older form does not hide a
    // newer one.
    if (g_mainForm == this) g_mainForm = nullptr;
    // Both hosts hold lambdas that capture this form and pointers to its members; empty records
    // keep later callers from reaching freed memory.
    DocumentWindowHost() = TDocumentWindowHost();
    ObjectDialogHost() = TObjectDialogHost();
}

// The order matters. The settings folder gives the file paths, the files must be read before the
// recent lists and settings load from them, and the paint state and tablet must exist before their
// pointers go into the document host.
void TMainForm::FormCreate(TObject*) {
    Application().OnMessage = [this](TMsg& msg, bool& handled) { ApplicationMessage(msg, handled); };
    Application().OnRestore = [this](TObject* s) { ApplicationRestore(s); };
    SetMessageBoxCaption("Sorvel");
    if (auto dc = GetWindowDC(this)) fontList.Enumerate(dc.get(), true);
    SetAcceptFiles(true);

    const std::string programFolder =
        g_programFolderForTesting.empty() ? Application().ProgramFolder() : g_programFolderForTesting;
    settingsFolder = FindSettingsFolder(programFolder);
    // File names are joined to settingsFolder with no separator between, so the folder has to end
    // in one already.
    configPath = settingsFolder + kConfigFileName;
    firstStart = ReadSettingsFileIsFirstStart(&config, configPath);
    labelPath = settingsFolder + kLabelFileName;
    // The labels' file is read, and set aside when refused, as the settings file is.
    ReadSettingsFileIsFirstStart(&labels, labelPath);
    templateFolder = settingsFolder + "template";
    // The folder is tested and made under its bare name; the separator is added only afterwards,
    // so that file names can be appended directly.
    if (!IsExistingFolder(templateFolder)) MakeFolder(templateFolder);
    templateFolder += kPathSeparator;

    // This differs from 0, the value for no window, so the first watch tick cannot mistake the
    // start for an unchanged state.
    lastActiveWindow = kNotWatchedYet;
    // The three recent lists are tied to config and load from it, so they come after the settings
    // file was read. FormClose saves them back before config itself is written.
    mruFiles.Init(&config, 16, "Config", "MRUFiles");
    mruFiles.Load();
    mruScripts.Init(&config, 5, "Config", "ScriptFiles");
    mruScripts.Load();
    mruFolders.Init(&config, 8, "Config", "MRUFolders");
    mruFolders.Load();

    paintState = new CMangaControl();
    RegisterProgramCursors();
    pointerPicture.CopyFromDC(ImageDefaultCursor->Canvas()->Handle(), 12, 21);

    // The object is kept even when no tablet answers. Other code therefore has to test
    // tablet->open as well as the pointer: here a closed tablet gives the status text and a
    // disabled menu item.
    tablet = new CTablet();
    tablet->LoadWintab(this, 0);
    if (!tablet->open) {
        StatusBar->SetPanelText(0, GetMessageText(kMessageNoTablet));
        if (TMenuItem* item = Item("FileTabletItem")) item->SetEnabled(false);
    }

    LoadMainSettings();
    LoadSetLabels();
    LoadShortcutSettings(settingsFolder);
    UpdateViewMenuShortcuts();

    // Most of these fields are addresses of members, not copies, so a change to system or align is
    // seen by the document windows at once. They stay valid until the destructor resets the host.
    TDocumentWindowHost& host = DocumentWindowHost();
    host.settings = &system;
    host.paintState = paintState;
    host.align = &align;
    host.tablet = tablet;
    host.settingsFolder = settingsFolder;
    host.applyEventFlags = [this](uint32_t flags) { ApplyEventFlags(flags); };
    host.progressVisible = [] { return IsProgressVisible(); };
    host.setMainStatus = [this](int panel, const std::string& text) {
        // An unchanged text is not set again, which spares the status bar needless updates when
        // this is called often.
        if (StatusBar->PanelText(panel) != text) StatusBar->SetPanelText(panel, text);
    };
    host.documentSaved = [this](const std::string& path) {
        mruFiles.AddItem(path);
        // The folder is what stands before the last separator, without it: with / as separator,
        // /art/page/one.png adds /art/page. A bare file name adds no folder.
        const size_t slash = path.find_last_of(kPathSeparator);
        if (slash != std::string::npos) mruFolders.AddItem(path.substr(0, slash));
        ResizeCanvasWindows();
    };
    // This copies settings by value, so it must come after LoadMainSettings has filled the
    // members.
    SyncDocumentWindowHost();
    host.undo = [this] { EditUndoItemClick(this); };
    host.redo = [this] { EditRedoItemClick(this); };

    TObjectDialogHost& objects = ObjectDialogHost();
    objects.config = &config;
    objects.fonts = &fontList;
    objects.recentFont = [this](int index) {
        // Valid indexes are 0 to 9, the size of recentFonts; anything else gives an empty name
        // instead of reading past the array.
        return index >= 0 && index < 10 ? recentFonts[index] : std::string();
    };
    objects.activeDocument = [this]() -> CMangaEngine* {
        TMDIChild* child = GetActiveChild();
        return child ? child->document : nullptr;
    };
    objects.redrawDocument = [this] {
        if (TMDIChild* child = GetActiveChild()) {
            child->view.RefreshViewCaches(true, 0, -1);
            child->FormResize(nullptr);
        }
    };
}

void TMainForm::FormClose(TObject*, TCloseAction&) {
    // Every timer stops before anything is saved or released, the capture timer too.
    TimerWatch->SetEnabled(false);
    TimerAnt->SetEnabled(false);
    TimerTablet->SetEnabled(false);
    TimerCapture->SetEnabled(false);
    // A running recording is ended before the settings are saved and the tablet is released; its
    // timers have been stopped above, so no tick can add a frame meanwhile.
    StopRecording();
    SaveMainSettings();
    SaveSetLabels();
    // The lists go into config in memory here; they reach the disk only with config.Save below, so
    // these calls must stay ahead of it.
    mruFiles.Save();
    mruScripts.Save();
    mruFolders.Save();
    if (TFormScriptManage* manager = FormScriptManage()) {
        manager->SaveSettings();
        manager->Hide();
    }
    if (!config.Save(configPath) || !labels.Save(labelPath)) {
        ShowMessageBox(this, GetMessageText(12) + "\n\n" + configPath, kMessageIconWarning, kMessageButtonsOk);
    }
    SaveShortcutSettings(settingsFolder, this);
    RemoveOwnLocks(settingsFolder);
    // The document host and the controller of each document window hold this pointer too. All
    // these copies are nulled below before control returns to the message loop, since the windows
    // outlive the tablet.
    delete tablet;
    tablet = nullptr;
    DocumentWindowHost().tablet = nullptr;
    // The document windows take keys until the program has ended (the release of the keys that
    // quit it among them), and their controllers read the tablet as they choose the cursor.
    for (int i = 0; i < MDIChildCount(); ++i)
        if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i))) child->event.tablet = nullptr;
    if (TMDIChild* child = GetActiveChild()) {
        if (child->WindowState() == TWindowState::Maximized) child->SetWindowState(TWindowState::Normal);
    }
}

void TMainForm::FormActivate(TObject*) {
    OpenCommandLineDocument();
}

void TMainForm::OpenCommandLineDocument() {
    if (!firstActivation) return;
    // Cleared before the opening, which shows windows and may activate this form again; a nested
    // call then returns at once instead of opening the file twice. The one chance is used up even
    // when there is no path or the file does not exist.
    firstActivation = false;
    if (!commandLinePath.empty() && PathExists(commandLinePath)) OpenDocument(commandLinePath, true);
}

void TMainForm::FormDblClick(TObject*) {
    ShowOpenDialog(std::string());
}

void TMainForm::Dispatch(TMessage& message) {
    if (message.Msg == WM_COPYDATA) WMCopyData(message);
    else if (message.Msg == WM_DROPFILES) WMDropFiles(message);
}

// Takes a path handed over by a second start of the program; data under another tag is ignored.
// The path is copied into a string because the sender's buffer need not last beyond this message,
// while the opening runs later. Missing or empty data gives an empty path, which OpenDocument
// turns down.
void TMainForm::WMCopyData(TMessage& message) {
    const auto* data = reinterpret_cast<const TCopyDataStruct*>(message.LParam);
    if (!data || data->dwData != kHandOffTag) return;
    // The path is taken whole, up to its first zero byte: a cut path could name another file.
    std::string path;
    if (data->lpData && data->cbData) {
        const char* bytes = static_cast<const char*>(data->lpData);
        // The search for the zero byte stops at cbData, so the data need not be terminated. With
        // cbData 10 and the bytes ab.png, a zero and xyz, the path is the 6 characters ab.png;
        // with no zero, all 10 are taken.
        path.assign(bytes, strnlen(bytes, data->cbData));
    }
    // Opened from the loop, so the second start is answered at once and never waits behind a
    // message the opening shows.
    PostToLoop([this, path] { OpenDocument(path, true); });
}

void TMainForm::WMDropFiles(TMessage& message) {
    const auto* drop = reinterpret_cast<const TDropFiles*>(message.WParam);
    if (!drop) return;
    // Each file in drop order, whole; one that cannot be opened does not stop the others.
    for (const std::string& name : DroppedFileNames(drop)) OpenDocument(name, true);
}

// Restores the members' initial values. New windows see them only after SyncDocumentWindowHost,
// which CreateChild and OpenDocument call themselves.
void TMainForm::ResetChildPlacement() {
    childLeft = 0;
    childTop = 0;
    childWidth = 550;
    childHeight = 550;
}

// --- the active document

TMDIChild* TMainForm::GetActiveChild() const {
    // The cast gives null both when no child is active and when the active child is of another
    // type, so callers need a single test.
    return dynamic_cast<TMDIChild*>(ActiveMDIChild());
}

// Narrower than GetActiveChild: a window is shown before its view is fitted, and viewReady is set
// only by PrepareDocumentWindow. Use this where the view's zoom and position must already be
// valid.
TMDIChild* TMainForm::GetReadyChild() const {
    TMDIChild* child = GetActiveChild();
    return child && child->viewReady ? child : nullptr;
}

CMangaView* TMainForm::GetActiveCanvasView() const {
    TMDIChild* child = GetActiveChild();
    return child ? &child->view : nullptr;
}

// The undo store is a member of the window, not a separate object, so the pointer must not be kept
// past the window's life.
CMangaUndo* TMainForm::GetActiveUndo() const {
    TMDIChild* child = GetActiveChild();
    return child ? &child->undo : nullptr;
}

CMangaLayer* TMainForm::GetActiveLayer() const {
    TMDIChild* child = GetActiveChild();
    if (!child || !child->document) return nullptr;
    // The index is checked before the layer is fetched, as the document may have no valid active
    // layer. With 3 layers, 0 to 2 pass, while -1 and 3 give null.
    const int32_t index = child->document->GetActiveLayerIndex();
    if (index < 0 || index >= child->document->GetLayerCount()) return nullptr;
    return child->document->GetActiveLayer();
}

class_array2<CMangaVector, 1024>* TMainForm::GetActiveVectorObjects() const {
    CMangaLayer* layer = GetActiveLayer();
    // Layers of other kinds have the objects member too, but it is offered for vector layers only;
    // null thus also means that the active layer is not a vector one.
    return layer && layer->kind == CMangaLayer::kKindVector ? &layer->objects : nullptr;
}

CMangaVector* TMainForm::GetActiveVectorObject() const {
    auto* objects = GetActiveVectorObjects();
    // An empty list and a current index outside it both give null, so GetCurrent is called only
    // when there is an object to return.
    if (!objects || objects->Count() < 1) return nullptr;
    const int32_t index = objects->GetCurrentIndex();
    if (index < 0 || index >= objects->Count()) return nullptr;
    return objects->GetCurrent();
}

// Returns a visible window that has no document yet; the caller has to set one and then prepare
// the view. The host is synchronised first because the new window takes its place and size from
// it, and the keys are routed before Show so that no key arrives unrouted.
TMDIChild* TMainForm::CreateChild(const std::string& caption) {
    SyncDocumentWindowHost();
    TMDIChild* child = Application().CreateForm<TMDIChild>();
    RouteDocumentKeys(child);
    child->SetCaption(caption);
    child->Show();
    child->BringToFront();
    return child;
}

void TMainForm::ResizeCanvasWindows() {
    if (TMDIChild* child = GetActiveChild()) child->FormResize(nullptr);
}

// Each bit is tested on its own, so one call can bring several refreshes. The canvas steps need a
// document window; the panels get the flags even without one, so that they can follow the last
// window's closing.
void TMainForm::ApplyEventFlags(uint32_t flags) {
    if (flags == 0) return;
    TMDIChild* child = GetActiveChild();
    if (child) {
        if (flags & kEventCanvasRedraw) child->RedrawCanvas();
        if (flags & kEventCanvasLayout) child->FormResize(nullptr);
        if (flags & kEventViewLayout) {
            // Ranges come before positions, because a scroll position has meaning only within its
            // range.
            child->view.UpdateScrollRanges();
            child->view.UpdateScrollPositions();
        }
    }
    if (child) ApplyLayerPanelCanvasFlags(flags);
    if (flags & kEventColorRange) ShowColorRangeWindow();
    // The brush, colour and tool windows take their bits, the layer and navigator windows theirs.
    ApplyBrushPanelFlags(flags);
    ApplyLayerPanelFlags(flags);
    ApplyObjectPanelFlags(flags);
}

void TMainForm::PrepareDocumentWindow(TMDIChild* window) {
    if (!window || !window->document) return;
    // The fit takes the size of the view; the window is drawn once it is fitted.
    window->ResizeView();
    FitViewAfterOpen(&window->view, system.fitZoom != 0);
    window->view.RefreshViewCaches(true, 0, -1);
    // Set only after the fit and the caches, so GetReadyChild never hands out a window whose view
    // is still unfitted through this path.
    window->viewReady = true;
    window->FormResize(nullptr);
}

void TMainForm::AttachOpenedDocument(TMDIChild* window, const std::string& path, bool addToRecent) {
    if (!window) return;
    PrepareDocumentWindow(window);
    // The window in front follows its size; the new one just did.
    if (GetActiveChild() != window) ResizeCanvasWindows();
    if (addToRecent) {
        mruFiles.AddItem(path);
        const size_t slash = path.find_last_of(kPathSeparator);
        mruFolders.AddItem(slash == std::string::npos ? std::string() : path.substr(0, slash));
    }
    // The document's name becomes its full path; ShowDocument updates the caption after this call
    // for that reason.
    if (window->document) window->document->name = path;
}

// False means that no document was opened, not always that something failed: a brush script is
// installed and still answers false. The extension is compared in lower case, so .BS counts too.
bool TMainForm::OpenDocument(const std::string& path, bool addToRecent) {
    if (path.empty()) return false;
    // A brush script handed to the program becomes a brush of the current set, not a document.
    if (LowerExtension(path) == ".bs") {
        tavu::InstallBrushScript(FormBrush, path);
        return false;
    }
    SyncDocumentWindowHost();
    // The qualifier picks the free function, since the member of the same name hides it. That
    // function gets this form as its COpenHost.
    return tavu::OpenDocument(this, path, addToRecent);
}

bool TMainForm::ShowOpenDialog(const std::string& folder) {
    TFormOpenPreviewGFX dialog(this);
    dialog.filter = system.GetOpenFilter();
    // The dialog counts filters from 1, so the initial value 0, meaning none chosen yet, becomes
    // 1.
    dialog.filterIndex = lastOpenIndex > 0 ? lastOpenIndex : 1;
    dialog.multiSelect = true;
    dialog.initialDir = folder;
    if (dialog.initialDir.empty() && !lastOpenFile.empty()) {
        const size_t slash = lastOpenFile.find_last_of(kPathSeparator);
        if (slash != std::string::npos) dialog.initialDir = lastOpenFile.substr(0, slash);
    }
    // Cancelling leaves lastOpenIndex as it was; only an accepted dialog changes the remembered
    // filter.
    if (!dialog.Execute(this)) return false;
    lastOpenIndex = dialog.filterIndex;
    bool any = false;
    // OpenDocument stands left of the || so that it runs for every file. The other way round, the
    // first success would short-circuit the rest: of three chosen files, only one would open.
    for (const std::string& file : dialog.files) any = OpenDocument(file, true) || any;
    return any;
}

// Most values are copied, so a changed thumbWidth, for example, reaches the document windows only
// at the next call. The last save path and the JPEG quality go as pointers instead: both sides
// share one variable, and a change on either is seen at once.
void TMainForm::SyncDocumentWindowHost() {
    TDocumentWindowHost& host = DocumentWindowHost();
    host.childLeft = childLeft;
    host.childTop = childTop;
    host.childWidth = childWidth;
    host.childHeight = childHeight;
    // Every window made here is given its document and drawn once fitted (PrepareDocumentWindow).
    host.drawnOnceReady = true;
    host.saveSettings.autoBackup = autoBackup;
    host.saveSettings.autoBackupFolderName = autoBackupFolderName;
    host.saveSettings.textSave = textSave;
    host.saveSettings.thumbSave = thumbSave;
    host.saveSettings.thumbFolder = thumbFolder;
    host.saveSettings.thumbFolderName = thumbFolderName;
    host.saveSettings.thumbWidth = thumbWidth;
    host.lockSettings = GetLockSettings();
    host.lastSaveFile = &lastSaveFile;
    host.jpegQuality = &jpegQuality;
}

std::unique_ptr<CMangaEngine> TMainForm::MakeDocument() {
    // The document is given the addresses of this form's align and system, so it must not be used
    // after the form is gone.
    return std::make_unique<CMangaEngine>(&align, &system);
}

TMDIChild* TMainForm::ShowNewDocument(std::unique_ptr<CMangaEngine> document, const std::string& caption,
                                      const std::function<void(TMDIChild*)>& setUp) {
    // The view's caches are as large as the canvas: memory may run out here too.
    const CPictureSizeNote note(document->width, document->height);
    TMDIChild* child = CreateChild(caption);
    try {
        // Ownership passes to the window here, and the unique_ptr is null afterwards; that is why
        // the size note reads width and height before this point.
        child->SetDocument(document.release());
        child->undo.Clear();
        child->view.RefreshViewCaches(true, 0, -1);
        // Runs inside the try, so a failure in the caller's own steps also removes the window.
        setUp(child);
    } catch (...) {
        DiscardDocumentWindow(child);
        throw;
    }
    return child;
}

void TMainForm::DiscardDocumentWindow(TMDIChild* child) {
    child->undo.Clear();
    // With the flag down, Close has no changes to ask about. The document may be null when the
    // failure came before the window had one.
    if (child->document) child->document->modified = false;
    child->Close();
}

bool TMainForm::ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool recent) {
    if (!document) return false;
    // Capturing by reference is sound, because ShowNewDocument calls the function before it
    // returns. The name serves as first caption and as path. A null document answers false, while
    // memory running out leaves as an exception, not as false.
    ShowNewDocument(std::move(document), name, [&](TMDIChild* child) {
        AttachOpenedDocument(child, name, recent);
        child->UpdateCaptionAndStatus();
    });
    return true;
}

// The pointers are borrowed from the windows and hold only until one of them closes; windows
// without a document are left out.
std::vector<const CMangaEngine*> TMainForm::GetOpenDocuments() {
    std::vector<const CMangaEngine*> documents;
    for (int i = 0; i < MDIChildCount(); ++i) {
        if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i)); child && child->document) {
            documents.push_back(child->document);
        }
    }
    return documents;
}

TLockSettings TMainForm::GetLockSettings() {
    TLockSettings locks;
    locks.fileLock = fileLock;
    locks.user = fileLockUser;
    locks.settingsFolder = settingsFolder;
    return locks;
}

void TMainForm::ProgressBegin() {
    tavu::ProgressBegin(false);
}

void TMainForm::ProgressEnd() {
    // The qualifier is essential: a bare ProgressEnd() would find this method and call itself
    // without end.
    tavu::ProgressEnd();
}

int64_t TMainForm::DocumentWindowBytes() {
    // A new document window takes the place new windows are given, or the whole workspace beside
    // a maximised one, as the new one will be.
    if (TMDIChild* active = GetActiveChild(); active && active->WindowState() == TWindowState::Maximized)
        return TMDIChild::FirstShowBytes(active->Width(), active->Height());
    return TMDIChild::FirstShowBytes(childWidth, childHeight);
}

void TMainForm::RefreshStatusTexts() {
    // While a recording runs, panel 0 is left alone, so a language switch does not overwrite what
    // it shows.
    if (tablet && !tablet->open && !recording) StatusBar->SetPanelText(0, GetMessageText(kMessageNoTablet));
    // Each document window's status bar, then the active one's guidance in the main window's.
    TMDIChild* active = GetActiveChild();
    for (int i = 0; i < MDIChildCount(); ++i) {
        auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
        if (child && child != active) child->RemakeStatusTexts();
    }
    if (active) active->RemakeStatusTexts();
}

void TMainForm::RefreshAfterCommand() {
    if (TMDIChild* child = GetActiveChild()) {
        child->event.ResyncKeys();
        child->RedrawCanvas();
    }
}

// True means that the reopening was tried, not that a tablet was found; tablet->open tells that.
// False comes only when there is no tablet object, as after FormClose. Unlike the first opening,
// which passes 0, this one uses the current tabletMode.
bool TMainForm::ReinitTablet() {
    if (!tablet) return false;
    const int32_t cursor = BeginWaitCursor();
    tablet->Reopen(this, tabletMode);
    RestoreCursor(cursor);
    return true;
}

}  // namespace tavu
