// The main window: the multiple-document frame with the menu bar, a status bar and four timers.
// It owns the application-wide state (settings record, the two settings stores and their files,
// recent lists, paint state, pen tablet, snap model), opens document windows, routes every command
// to the active one and turns the event flags that documents answer into refreshes of the windows.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/mru.h"
#include "app/tool_windows.h"
#include "commands/command_host.h"
#include "formats/images/avi_encoder.h"
#include "formats/native/document_open.h"
#include "image/class_array.h"
#include "image/image_view.h"
#include "platform/app_application.h"
#include "platform/forms_form.h"
#include "support/config_file.h"
#include "support/manga_system.h"
#include "vector/font_list.h"
#include "vector/manga_align.h"

namespace platform {
class TImage;
class TMainMenu;
class TMenuItem;
class TStatusBar;
class TTimer;
}  // namespace platform

namespace tavu {

class CMangaControl;
class CMangaLayer;
class CMangaUndo;
class CMangaVector;
class CMangaView;
class CTablet;
class TMDIChild;

// The settings folder's files and folders.
constexpr const char* kConfigFileName = "config.xml";
constexpr const char* kLabelFileName = "label.xml";
constexpr const char* kShortcutFileName = "shortcut.xml";

class TMainForm : public platform::TForm, public COpenHost {
public:
    platform::TMainMenu* MainMenu;
    platform::TStatusBar* StatusBar;
    platform::TTimer* TimerWatch;
    platform::TTimer* TimerTablet;
    platform::TTimer* TimerAnt;
    platform::TTimer* TimerCapture;
    // Hidden: the pointer drawn into screen recordings.
    platform::TImage* ImageDefaultCursor;

    CMangaSystem system;
    CMRU mruFiles;
    CMRU mruScripts;
    // The script the next run executes (Shift-JIS); empty until one is chosen.
    std::string CurrentScriptPath;
    CMRU mruFolders;
    // The snap and guide record every document refers to.
    CMangaAlign align;
    // The installed fonts, Shift-JIS faces first.
    CFontList fontList;

    std::string settingsFolder;
    std::string templateFolder;
    std::string configPath;
    std::string labelPath;
    CConfigFile config;
    CConfigFile labels;

    CTablet* tablet = nullptr;
    CMangaControl* paintState = nullptr;
    int32_t tabletMode = 0;
    int32_t tailMode = 0;
    bool penSwitched = false;
    bool firstActivation = true;
    // No config.xml was read at start: the tool windows take their default places.
    bool firstStart = false;
    // The watch timer waits for the window manager's frames of the main window and the tool
    // windows (it adds them a little after the windows are shown, later on a busy machine), from
    // frameWaitStart (Now()) for at most kFrameWaitMs: the tool windows laid out at a first start are
    // laid out again with them; and the windows that size themselves to what they show take the
    // windows stacked under them along (FollowStoredToolWindowSizes), the stacks having been stored
    // with the frames' sizes, once they have come or the wait is over.
    static constexpr uint32_t kFrameWaitMs = 30000;
    bool frameLayoutPending = false;
    bool stackFollowPending = false;
    // The windows are brought onto the screen again once their frames have come, which may take
    // them past its edges (BringWindowsOnScreen).
    bool screenFitPending = false;
    uint32_t frameWaitStart = 0;
    bool toolWindowsShown = true;
    uint32_t lastToolToggle = 0;
    uint32_t lastShortcutTime = 0;
    // The serial number of the document window the previous watch tick saw in front (0 for none);
    // a window opened after another closed may take its address, never its number.
    static constexpr uint64_t kNotWatchedYet = ~uint64_t(0);
    uint64_t lastActiveWindow = kNotWatchedYet;

    // "MainWindow" settings of the main window itself.
    int32_t childLeft = 0, childTop = 0, childWidth = 550, childHeight = 550;
    int32_t lastOpenIndex = 0;
    std::string lastOpenFile;
    std::string lastSaveFile;
    int32_t jpegQuality = 80;
    bool thumbSave = false;
    bool thumbFolder = true;
    std::string thumbFolderName = "_thumb_";
    int32_t thumbWidth = 256;
    bool textSave = false;
    bool autoBackup = false;
    std::string autoBackupFolderName = "_backup_";
    bool naviHighQuality = false;
    bool fileLock = false;
    std::string fileLockUser = "UserName";
    std::string recentFonts[10];
    bool tabHide[10] = {true, true, true, true, true, true, true, true, true, true};
    std::string layerNames[14];
    std::string brushSetLabels[6];
    std::string patternSetLabels[6];
    std::string paletteSetLabels[6];
    // The document named on the command line, made whole; the program start opens it before the main
    // window shows (OpenCommandLineDocument), and a first activation that comes before finds it open.
    std::string commandLinePath;
    // The tool windows that are part of the program, and what they do for the main window.
    TToolWindowHooks toolHooks;

    // --- screen recording
    bool recording = false;
    CAVIEncoder aviEncoder;
    // The area as copied from the screen, and the frame at the output size when it is reduced.
    CImageView captureImage;
    CImage32 reducedImage;
    int32_t recordX0 = 0, recordY0 = 0;
    int32_t recordWidth = 0, recordHeight = 0;  // the output size
    int32_t recordFps = 8;
    int32_t recordSizeMode = 0;  // 0 as it is, 1 halved, 2 quartered
    std::string recordFileName;
    int32_t pointerX = 0, pointerY = 0;
    // The arrow drawn at the pointer in each frame; its pure blue is left out.
    CImage32 pointerPicture;
    // The millisecond clock of the recording's timing and load figure (tests give their own).
    std::function<uint32_t()> recordingClock;
    // A recording stops once its file grows past this many megabytes.
    double recordingLimitMb = 1800.0;

    TMainForm();
    ~TMainForm() override;

    // The program's folder in which settings live when "config.xml" lies there; the program's own
    // folder unless a test gives another.
    static void SetProgramFolderForTesting(const std::string& folder);
    // Tests: the millisecond clock of the key guards (a key command's repeat, the keys polled without
    // a document, the Tab toggle); null restores the program's clock.
    static void SetClockForTesting(uint32_t (*clock)());
    static uint32_t Now();

    void FormCreate(platform::TObject* sender);
    void FormClose(platform::TObject* sender, platform::TCloseAction& action);
    void FormActivate(platform::TObject* sender);
    // Opens the command-line document, once: at the first activation or at the first appearance on
    // the screen, whichever comes first.
    void OpenCommandLineDocument();
    void FormDblClick(platform::TObject* sender);
    void Dispatch(platform::TMessage& message) override;
    void WMCopyData(platform::TMessage& message);
    void WMDropFiles(platform::TMessage& message);

    void ResetChildPlacement();
    void UpdateViewMenuShortcuts();
    void LoadMainSettings();
    void SaveMainSettings();
    void LoadSetLabels();
    void SaveSetLabels();

    // --- the active document
    TMDIChild* GetActiveChild() const;
    TMDIChild* GetReadyChild() const;
    CMangaView* GetActiveCanvasView() const;
    CMangaUndo* GetActiveUndo() const;
    CMangaLayer* GetActiveLayer() const;
    class_array2<CMangaVector, 1024>* GetActiveVectorObjects() const;
    CMangaVector* GetActiveVectorObject() const;
    TMDIChild* CreateChild(const std::string& caption);
    // A new window holding the document, shown and set up as a new or opened one is (the caches of
    // its view, the set-up steps); when memory runs out on the way the window goes again and the
    // exception goes on, so that no half-made window stays.
    TMDIChild* ShowNewDocument(std::unique_ptr<CMangaEngine> document, const std::string& caption,
                               const std::function<void(TMDIChild*)>& setUp);
    // Closes a window without asking to save: it holds only what a failed command made.
    static void DiscardDocumentWindow(TMDIChild* child);
    void ResizeCanvasWindows();
    void ApplyEventFlags(uint32_t flags);
    // A new untitled document of that size and depth (layer kind 0, 1 or 2) on a white page in a new
    // window.
    TMDIChild* NewDocument(int32_t width, int32_t height, uint8_t kind, int32_t dpi);
    // File > New: the new-image dialog, then a document from its size page or its template.
    void FileNewItemClick(platform::TObject* sender);
    // A new untitled document window, made active: width x height at dpi (600 when not positive) with
    // a first layer of kind (0 1 bit, 1 8 bits, 2 32 bits, 3 vector), a coloured background
    // rectangle when asked, and a comic page for paper types 0 to 3. Null when it could not be made.
    TMDIChild* NewDocumentWithStyle(int32_t width, int32_t height, int32_t dpi, int32_t kind, bool coloured,
                                    uint32_t colour, int32_t paperType);
    // Fits (when "FitZoom" asks), centres and marks the window ready.
    void PrepareDocumentWindow(TMDIChild* window);
    void AttachOpenedDocument(TMDIChild* window, const std::string& path, bool addToRecent);
    // Opens a document file in a new window; reports a file that cannot be opened.
    bool OpenDocument(const std::string& path, bool addToRecent);
    // The open dialog in a folder (empty: the folder of the last opened file); every chosen file
    // is opened.
    bool ShowOpenDialog(const std::string& folder);
    // The document windows' view of the settings that saving needs, after they changed.
    void SyncDocumentWindowHost();

    // What opening a file asks of the main window.
    std::unique_ptr<CMangaEngine> MakeDocument() override;
    bool ShowDocument(std::unique_ptr<CMangaEngine> document, const std::string& name, bool recent) override;
    std::vector<const CMangaEngine*> GetOpenDocuments() override;
    const CFontList* GetFontList() override { return &fontList; }
    TLockSettings GetLockSettings() override;
    platform::TForm* GetForm() override { return this; }
    void SetLastOpenFile(const std::string& path) override { lastOpenFile = path; }
    void ProgressBegin() override;
    void ProgressEnd() override;
    int64_t DocumentWindowBytes() override;
    void RefreshAfterCommand();
    bool ReinitTablet();

    // --- timers and application messages
    void TimerWatchTimer(platform::TObject* sender);
    void TimerTabletTimer(platform::TObject* sender);
    void TimerAntTimer(platform::TObject* sender);
    void TimerCaptureTimer(platform::TObject* sender);
    void ApplicationMessage(platform::TMsg& msg, bool& handled);
    void ApplicationRestore(platform::TObject* sender);
    void StartTimers();

    // --- keys
    void FormKeyDown(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    void FormKeyUp(platform::TObject* sender, uint16_t& key, platform::TShiftState shift);
    // A key of the main window or a tool window, handled as in the active document window.
    void ForwardKeyDown(uint16_t key);
    void ForwardKeyUp(uint16_t key);
    // Runs the shortcut commands whose keys are down: tools, colours, brushes, snap modes,
    // interpolation and Ctrl+numpad 0.
    void HandleShortcuts();
    // The watch timer's turn: the shortcuts while no document window is open.
    void PollShortcuts();
    // The active window is one of the program's main, document or tool windows.
    bool IsApplicationActive() const;
    // A press of Tab without Ctrl while the main, a document or a tool window has the keyboard (and
    // no text field of it): hides or brings back the tool windows. Answers whether it did.
    bool TabKeyDown(const platform::TMsg& msg);
    // A progress window is up or the active document is busy.
    bool IsCommandRefused() const;
    // The layer window shows a hovered layer on the canvas: keys wait until it ends.
    bool IsLayerHighlighted() const;

    // --- menus
    platform::TMenuItem* Item(const std::string& name) const;
    // Runs the item as the user's choice does (its menu's rule first); false when it is disabled.
    bool ChooseMenuItem(const std::string& name);
    void FileItemClick(platform::TObject* sender);
    void EditItemClick(platform::TObject* sender);
    void SelectItemClick(platform::TObject* sender);
    void FilterItemClick(platform::TObject* sender);
    void ViewItemClick(platform::TObject* sender);
    void WindowItemClick(platform::TObject* sender);
    void EditUndoItemClick(platform::TObject* sender);
    void EditRedoItemClick(platform::TObject* sender);
    void FillSelection();
    void FillPattern();
    void ClearSelection();
    void SelectAllItemClick(platform::TObject* sender);
    void SelectClearItemClick(platform::TObject* sender);
    void SelectInverseItemClick(platform::TObject* sender);
    // The File, Edit and Select menus' handlers (main_file_menu.cpp, main_edit_menu.cpp,
    // main_select_menu.cpp).
    void FileNewClipItemClick(platform::TObject* sender);
    void FileOpenItemClick(platform::TObject* sender);
    void FileCloseItemClick(platform::TObject* sender);
    void FileSaveItemClick(platform::TObject* sender);
    void FileSaveAsItemClick(platform::TObject* sender);
    void FileRasterNewItemClick(platform::TObject* sender);
    void FileRasterCopyItemClick(platform::TObject* sender);
    void FilePrintSetItemClick(platform::TObject* sender);
    void FilePrintItemClick(platform::TObject* sender);
    void FileTwainItemClick(platform::TObject* sender);
    void FileCaptureDeviceItemClick(platform::TObject* sender);
    // Screen recording and desktop capture (main_form_recording.cpp).
    void FileMovieBeginItemClick(platform::TObject* sender);
    void FileMovieEndItemClick(platform::TObject* sender);
    void FileCaptureDesktopItemClick(platform::TObject* sender);
    // Writes a frame when one is due (the watch timer and the idle handler call it while recording).
    void RecordingTick();
    void RecordingIdle(platform::TObject* sender, bool& done);
    void StopRecording();
    // The area from the screen with the pointer drawn in, at the output size.
    CImage32* CaptureRecordingFrame();
    void FilePSDItemClick(platform::TObject* sender);
    void FileTabletInitItemClick(platform::TObject* sender);
    void FileTabletMode0ItemClick(platform::TObject* sender);
    void FileTabletMode1ItemClick(platform::TObject* sender);
    void FileTabletMouseItemClick(platform::TObject* sender);
    void FileEnvItemClick(platform::TObject* sender);
    void FileQuitItemClick(platform::TObject* sender);
    bool ReopenRecentFile(int32_t index);
    bool OpenRecentFolder(int32_t index);
    bool SaveIntoRecentFolder(int32_t index);
    void EditCutItemClick(platform::TObject* sender);
    void EditCopyItemClick(platform::TObject* sender);
    void EditCopyCombinedItemClick(platform::TObject* sender);
    void EditPasteItemClick(platform::TObject* sender);
    void EditFillItemClick(platform::TObject* sender);
    void EditFillPatternItemClick(platform::TObject* sender);
    void EditClearItemClick(platform::TObject* sender);
    void EditSelectCutItemClick(platform::TObject* sender);
    void EditResampleItemClick(platform::TObject* sender);
    void EditResizeItemClick(platform::TObject* sender);
    void EditRotateRightItemClick(platform::TObject* sender);
    void EditRotateLeftItemClick(platform::TObject* sender);
    void EditRotate180ItemClick(platform::TObject* sender);
    void EditRotateMirrorItemClick(platform::TObject* sender);
    void EditRotateUpsideItemClick(platform::TObject* sender);
    void EditLayerCombineItemClick(platform::TObject* sender);
    void EditDraftDeleteItemClick(platform::TObject* sender);
    // Some text object of the document names a face that is not installed.
    bool DocumentLacksFonts(CMangaEngine* document) const;
    void SelectExtendItemClick(platform::TObject* sender);
    void SelectShrinkItemClick(platform::TObject* sender);
    void SelectGaussItemClick(platform::TObject* sender);
    void SelectRectItemClick(platform::TObject* sender);
    void SelectConvertItemClick(platform::TObject* sender);
    void SelectConvertAddItemClick(platform::TObject* sender);
    void SelectTransformItemClick(platform::TObject* sender);
    void SelectBorderItemClick(platform::TObject* sender);
    void SelectAntsItemClick(platform::TObject* sender);
    void SelectColorItemClick(platform::TObject* sender);
    void SelectSettingItemClick(platform::TObject* sender);
    // Starts the free transform of the selected pixels in the active document window.
    void BeginTransform();
    // Ends a free transform in progress, asking first when it changed anything; false only when the
    // user cancels (the transform then goes on).
    bool ResolvePendingTransform();
    // The Snap menu (main_form_snap.cpp): the active document's saved guides.
    void AttachSnapMenu();
    void SnapItemClick(platform::TObject* sender);
    // The Snap menu's list of the guides of the document in front, named in the interface's
    // language; empty and hidden without a document.
    void UpdateSnapList();
    void SnapAddItemClick(platform::TObject* sender);
    void ApplySnapGuide(int32_t index);
    // The canvas, transform and clipboard commands: their host, their items and their opening rules.
    void AttachCanvasCommands();

    // --- View menu
    void ViewZoomInItemClick(platform::TObject* sender);
    void ViewZoomOutItemClick(platform::TObject* sender);
    void ViewFitWindowItemClick(platform::TObject* sender);
    void ViewZoom100ItemClick(platform::TObject* sender);
    void ViewZoom12ItemClick(platform::TObject* sender);
    void ViewZoom25ItemClick(platform::TObject* sender);
    void ViewZoom33ItemClick(platform::TObject* sender);
    void ViewZoom50ItemClick(platform::TObject* sender);
    void ViewZoom66ItemClick(platform::TObject* sender);
    void ViewZoom100bItemClick(platform::TObject* sender);
    void ViewZoom150ItemClick(platform::TObject* sender);
    void ViewZoom200ItemClick(platform::TObject* sender);
    void ViewZoom300ItemClick(platform::TObject* sender);
    void ViewZoomFitItemClick(platform::TObject* sender);
    void ViewMirrorItemClick(platform::TObject* sender);
    void ViewRotEndItemClick(platform::TObject* sender);
    void ViewAllEndItemClick(platform::TObject* sender);
    void ViewOldItemClick(platform::TObject* sender);
    void ViewNewItemClick(platform::TObject* sender);
    void ViewRulerItemClick(platform::TObject* sender);
    void ViewGridItemClick(platform::TObject* sender);
    void ViewPixelGridItemClick(platform::TObject* sender);
    void ViewGridSetItemClick(platform::TObject* sender);
    void ViewAAItemClick(platform::TObject* sender);
    void ViewBrushsizeItemClick(platform::TObject* sender);
    void ViewCheckerItemClick(platform::TObject* sender);
    void ViewEmphasisItemClick(platform::TObject* sender);
    void ViewLayerPreviewItemClick(platform::TObject* sender);
    // The active document window at that zoom factor.
    void SetFixedZoom(double zoom);
    // 0 toggles the mirror, 1 ends the rotation, 2 ends rotation and mirror.
    void ResetViewOrientation(int32_t kind);
    // 0 vector display first, 1 bitmap display first; every window keeps its centre point.
    void SetViewMode(uint8_t mode);

    // --- Filter menu
    void FilterColorMonoYItemClick(platform::TObject* sender);
    void FilterColorMonoRGBItemClick(platform::TObject* sender);
    void FilterDrawCloudItemClick(platform::TObject* sender);
    void FilterDrawSandItemClick(platform::TObject* sender);
    void FilterColorLevelItemClick(platform::TObject* sender);
    void FilterColorTonecurveItemClick(platform::TObject* sender);
    void FilterColorChannelItemClick(platform::TObject* sender);
    void FilterColorPosterItemClick(platform::TObject* sender);
    void FilterColorHSVItemClick(platform::TObject* sender);
    void FilterColorBalanceItemClick(platform::TObject* sender);
    void FilterColorReductionItemClick(platform::TObject* sender);
    void FilterBlurGaussItemClick(platform::TObject* sender);
    void FilterPixelMosaicItemClick(platform::TObject* sender);
    void FilterBlurMotionItemClick(platform::TObject* sender);
    void FilterBlurRadialItemClick(platform::TObject* sender);
    void FilterPixelNoiseItemClick(platform::TObject* sender);
    void FilterDrawConcentItemClick(platform::TObject* sender);
    void FilterDrawUniItemClick(platform::TObject* sender);
    void FilterDrawRyusenItemClick(platform::TObject* sender);
    // Greys the active 32-bit layer (under the selection when there is one): 0 by luminance, 1 by
    // the mean of red, green and blue.
    void ApplyMonochrome(int32_t kind);

    // --- Script menu (main_script_menu.cpp)
    void ScriptItemClick(platform::TObject* sender);
    void ScriptExecuteItemClick(platform::TObject* sender);
    void ScriptSelectItemClick(platform::TObject* sender);
    void ScriptIOItemClick(platform::TObject* sender);
    void ScriptProgressItemClick(platform::TObject* sender);
    void ScriptAboutItemClick(platform::TObject* sender);
    void ScriptManageItemClick(platform::TObject* sender);
    // Runs CurrentScriptPath against the active document and reports what went wrong; a second
    // run while one is in progress is refused.
    void RunScript();
    // Asks whether to run the chosen script; runs it on Yes.
    void ConfirmAndRunScript();
    // Recent script i becomes the current script and runs after the question; false when there
    // is no entry i.
    bool RunRecentScript(int32_t i);

    // --- Window and Help menus
    void WindowNaviItemClick(platform::TObject* sender);
    void WindowLayerItemClick(platform::TObject* sender);
    void WindowObjectItemClick(platform::TObject* sender);
    void WindowBrushItemClick(platform::TObject* sender);
    void WindowBrushControlItemClick(platform::TObject* sender);
    void WindowColorItemClick(platform::TObject* sender);
    void WindowPaletteItemClick(platform::TObject* sender);
    void WindowPerformItemClick(platform::TObject* sender);
    void WindowStrokeItemClick(platform::TObject* sender);
    void WindowTabItemClick(platform::TObject* sender);
    void WindowTabSettingItemClick(platform::TObject* sender);
    void WindowInitItemClick(platform::TObject* sender);
    // Every tool window and the document window's size back to their default places.
    void ResetToolWindowPositions();
    // The tool windows in columns at the right edge, none over another, and the place of new
    // document windows in what they leave.
    void ArrangeToolWindows();
    // Whether the main window and every shown tool window have their frames from the window manager.
    bool StartWindowsFramed() const;
    // The tool windows laid out again once the frames have come (their sizes may have changed with
    // them), and a document window that stands where new ones went before, at its start, going where
    // they go now: it came before the frames did.
    void ArrangeToolWindowsWithFrames();
    // The main window and the shown tool windows brought onto the screen as the program starts
    // (framed: once their frames have come): each moved onto it, the main window also made smaller
    // where the screen is; where that puts a tool window over another or over the main window's
    // title and menu bar, the tool windows are laid out afresh.
    void BringWindowsOnScreen(bool framed);
    void WindowCanvasFixItemClick(platform::TObject* sender);
    void MDIChildItem0Click(platform::TObject* sender);
    void MDIChildItem1Click(platform::TObject* sender);
    void MDIChildItem2Click(platform::TObject* sender);
    void MDIChildItem3Click(platform::TObject* sender);
    void MDIChildItem4Click(platform::TObject* sender);
    void HelpVersionItemClick(platform::TObject* sender);
    void HelpFolderItemClick(platform::TObject* sender);
    void HelpJapaneseItemClick(platform::TObject* sender);
    void HelpEnglishItemClick(platform::TObject* sender);
    void HelpSaveLangItemClick(platform::TObject* sender);
    // Lists a tool window for the Window menu and the Tab key.
    void RegisterToolWindow(TToolWindowSlot slot, platform::TForm* form, bool* visibleFlag,
                            std::function<void()> resetPosition = nullptr);
    // Hides the tool windows that Tab hides, or brings back those the user wants shown; a second
    // toggle within 300 ms is ignored.
    void ToggleToolWindows();
    // Gives the focus to the i-th document window (0 to 4), restoring it when minimised.
    void ActivateChildWindow(int32_t index);
    // y, or the first line below the main window's menu bar when y is above it.
    int32_t ClampBelowMenuBar(int32_t y) const;
    // Every text back to Japanese; the menu offers no way back, a fresh start does.
    void SelectJapanese();
    // The interface in English for the rest of the run.
    void SelectEnglish();
    void RegisterEnglishCaptions();
    // The texts the status bars show, made again in the language in force (after a switch).
    void RefreshStatusTexts();

private:
    void BuildMenus();
    void AttachFileMenu();
    void AttachEditMenu();
    void AttachSelectMenu();
    // The document window's key-down runs the dispatcher after its own handler.
    void RouteDocumentKeys(TMDIChild* child);
    void AttachHandlers();
    void Bind(const std::string& name, std::function<void()> handler);
    // Disables the items of a menu whose commands are not part of the program yet.
    void DisableUnbuilt(platform::TMenuItem* menu);
    bool IsTransforming() const;
    void RunOnActive(const std::function<void(TMDIChild&)>& action);
    void AttachViewMenu();
    void AttachFilterMenu();
    void AttachWindowMenu();
    void AttachScriptMenu();
    bool ShowPreferences();

    std::unique_ptr<CCommandHost> commandHost_;
    std::map<std::string, platform::TMenuItem*> items_;
    std::set<std::string> built_;
    uint32_t keyCommandTime_ = 0;
    int32_t antPhase_ = 0;
    bool stoppingRecording_ = false;
};

// The one main window, or null.
TMainForm* MainForm();

}  // namespace tavu
