/*
 * Shows one of two pages, brushes or patterns, each with a list drawn straight onto the window
 * under its own panel, and passes the chosen brush to the paint state. Both lists share one scroll
 * bar, so selection and scroll position are stored per set and put back when the set returns. Most
 * events end in FormResize, which lays out the current page, or RedrawView, which paints it and
 * refreshes the labels. The views exist only between FormCreate and OnDestroy, and two flags,
 * switching and refilling, hold back drawing while the controls are half changed.
 */
#include "panels/brushes/form_brush.h"

#include "brush/brush_script.h"
#include "document/manga_control.h"
#include "document/tool_state.h"
#include "panels/brushes/brush_install.h"
#include "panels/brushes/form_brush_texts.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/fs_file.h"
#include "platform/gdi_canvas.h"
#include "platform/input_cursors.h"
#include "platform/services_drop_files.h"
#include "platform/services_screen.h"
#include "support/config_file.h"
#include "support/file_services.h"
#include "support/manga_system.h"
#include "support/message_catalogue.h"
#include "support/number_text.h"
#include "support/path_text.h"
#include "widgets/message_box.h"
#include "widgets/place_control.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/tool_window_placement.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

TFormBrush* FormBrush = nullptr;

namespace {

constexpr const char* kBrushWindowSection = "BrushWindow";

// Entry i names set i, and the combo index is used directly as an index into the six lists, so the
// order must stay. Clearing loses the selected index; the caller has to put it back.
void FillSetCombo(TComboBox* combo, int32_t kind) {
    combo->Items().Clear();
    for (int32_t i = 0; i < 6; ++i) combo->Items().Add(HostSetComboLabel(kind, i));
}

}  // namespace

// Builds the controls of both pages and wires the events last. The views do not exist yet, so
// FormResize and RedrawView return early if a control triggers them before FormCreate has run.
TFormBrush::TFormBrush() : TToolWindow("TFormBrush", TBorderStyle::SizeToolWin, kBrushWindowSection, true) {
    FormBrush = this;
    SetCaption(Sjis(u8"ブラシ"));
    SetFont(Sjis(u8"ＭＳ Ｐゴシック"), 12);
    SetClientSize(183, 440);

    StatusBar = new TStatusBar(this, "StatusBar");
    StatusBar->SetAlign(TAlign::Bottom);
    StatusBar->SetHeight(19);
    StatusBar->SetSimplePanel(true);
    MainMenuBrush = new TMainMenu(this, "MainMenuBrush");
    BrushItem = new TMenuItem(MainMenuBrush->Items(), "BrushItem", Sjis(u8"ブラシ(&B)"));
    for (auto [name, caption] : {std::pair{"BrushAddItem", u8"追加(&A)..."}, std::pair{"BrushCopyItem", u8"複製(&C)"},
                                 std::pair{"BrushMoveItem", u8"移動(&M)"}, std::pair{"BrushDeleteItem", u8"削除(&D)..."},
                                 std::pair{"N1", u8"-"}, std::pair{"BrushPropertyItem", u8"プロパティ(&P)..."}}) {
        new TMenuItem(BrushItem, name, Sjis(caption));
    }
    CreateBrushMenus();
    TextureItem = new TMenuItem(MainMenuBrush->Items(), "TextureItem", Sjis(u8"パターン(&P)"));
    ViewBrushItem = new TMenuItem(MainMenuBrush->Items(), "ViewBrushItem", Sjis(u8"表示(&V)"));
    ViewBrushNormalItem = new TMenuItem(ViewBrushItem, "ViewBrushNormalItem", Sjis(u8"通常表示(&N)"));
    ViewBrushListItem = new TMenuItem(ViewBrushItem, "ViewBrushListItem", Sjis(u8"リスト表示(&L)"));
    new TMenuItem(ViewBrushItem, "N3", "-");
    ViewBrushPreviewItem = new TMenuItem(ViewBrushItem, "ViewBrushPreviewItem", Sjis(u8"プレビュー表示(&P)"));
    ViewPatternItem = new TMenuItem(MainMenuBrush->Items(), "ViewPatternItem", Sjis(u8"表示(&H)"));
    CreatePatternMenus();

    PanelBrush = new TPanel(this, "PanelBrush");
    PanelBrush->SetAlign(TAlign::Top);
    PanelBrush->SetHeight(80);
    PanelBrush->SetBevelOuter(TBevelCut::None);
    LabelBrushName = Place(new TLabel(PanelBrush, "LabelBrushName"), 8, 6, 100, 13);
    LabelBrushName->SetCaption("LabelBrush");
    ComboBoxBrush = Place(new TComboBox(PanelBrush, "ComboBoxBrush"), 110, 3, 73, 21);
    ComboBoxBrush->SetAnchors(akTop | akRight);
    ComboBoxBrush->SetTabStop(false);
    for (const char* item : {"--", "A", "B", "C", "D", "E"}) ComboBoxBrush->Items().Add(item);
    PaintBoxBrush = Place(new TPaintBox(PanelBrush, "PaintBoxBrush"), 6, 24, 169, 51);
    PaintBoxBrush->SetAnchors(akLeft | akTop | akRight | akBottom);
    PanelTexture = new TPanel(this, "PanelTexture");
    PanelTexture->SetAlign(TAlign::Top);
    PanelTexture->SetHeight(100);
    PanelTexture->SetBevelOuter(TBevelCut::None);
    LabelTextureName = Place(new TLabel(PanelTexture, "LabelTextureName"), 8, 6, 100, 13);
    LabelTextureName->SetCaption("LabelTexture");
    ComboBoxTexture = Place(new TComboBox(PanelTexture, "ComboBoxTexture"), 108, 1, 73, 21);
    ComboBoxTexture->SetAnchors(akTop | akRight);
    ComboBoxTexture->SetTabStop(false);
    for (const char* item : {"--", "A", "B", "C", "D", "E"}) ComboBoxTexture->Items().Add(item);
    PaintBoxTexture = Place(new TPaintBox(PanelTexture, "PaintBoxTexture"), 6, 24, 169, 71);
    ScrollBarY = new TScrollBar(this, "ScrollBarY", true);
    ScrollBarY->SetAlign(TAlign::Right);
    ScrollBarY->SetWidth(17);
    ScrollBarY->SetEnabled(false);
    ScrollBarY->SetTabStop(false);

    OnCreate = [this](TObject* s) { FormCreate(s); };
    // Once the views are gone, the null tests in the handlers turn late events into no-ops.
    OnDestroy = [this](TObject*) {
        brushView.reset();
        patternView.reset();
    };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnPaint = [this](TObject*) { RedrawView(); };
    OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseDown(s, b, sh, x, y); };
    OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FormMouseMove(s, sh, x, y); };
    OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FormMouseUp(s, b, sh, x, y); };
    ForwardKeys(BrushPanelRoutes());
    ForwardWheel(BrushPanelRoutes());
    ScrollBarY->OnChange = [this](TObject*) { RedrawView(); };
    // Keeps the stored position in step with the user's scrolling. SaveBrushListPosition ignores
    // the call while the pattern page is showing.
    ScrollBarY->OnScroll = [this](TObject*, TScrollCode, int&) {
        SaveBrushListPosition();
        SavePatternListPosition();
    };
    ComboBoxBrush->OnSelect = [this](TObject* s) { ComboBoxBrushSelect(s); };
    ComboBoxTexture->OnSelect = [this](TObject* s) { ComboBoxTextureSelect(s); };
    PaintBoxBrush->OnPaint = [this](TObject*) { RedrawView(); };
    PaintBoxBrush->OnMouseMove = [this](TObject*, TShiftState, int, int) { UpdatePreviewCursor(); };
    ViewBrushItem->OnClick = [this](TObject* s) { ViewBrushItemClick(s); };
    ViewBrushNormalItem->OnClick = [this](TObject* s) { ViewBrushNormalItemClick(s); };
    ViewBrushListItem->OnClick = [this](TObject* s) { ViewBrushListItemClick(s); };
    ViewBrushPreviewItem->OnClick = [this](TObject* s) { ViewBrushPreviewItemClick(s); };
}

// The view mode changes how the list is laid out, so size, picture and scroll range are all worked
// out again through FormResize.
void TFormBrush::ViewBrushNormalItemClick(TObject*) {
    brushView->SetViewMode(0);
    FormResize(this);
}

void TFormBrush::ViewBrushListItemClick(TObject*) {
    brushView->SetViewMode(1);
    FormResize(this);
}

void TFormBrush::ViewBrushPreviewItemClick(TObject*) {
    brushPreview = !brushPreview;
    ApplyBrushPreview();
}

// The global pointer is cleared only if it still names this window, since a window built later
// would have replaced it.
TFormBrush::~TFormBrush() {
    if (FormBrush == this) FormBrush = nullptr;
    // Destroying the components resizes the window; nothing of it may be drawn any more.
    OnResize = nullptr;
    OnPaint = nullptr;
    DestroyComponents();
}

// The order matters: the views come first because restoring the settings changes them, then the
// sets are loaded, then a brush is selected, and the closing FormResize lays out the finished
// state. Without a stored placement the window goes to its default position and keeps the default
// view settings.
void TFormBrush::FormCreate(TObject*) {
    page = 0;
    refilling = false;
    brushPreview = patternPreview = true;
    switching = false;
    SetImeEnabled(false);
    PanelTexture->Hide();
    TextureItem->SetVisible(false);
    ViewPatternItem->SetVisible(false);
    brushView = std::make_unique<CMangaBrushListView>();
    brushView->Attach(ScrollBarY, PanelBrush->Height(), &brushSets.lists[0]);
    brushView->SetViewMode(1);
    patternView = std::make_unique<CMangaTextureView>();
    patternView->Bind(ScrollBarY, PanelTexture->Height(), &patterns);
    const CConfigFile* config = BrushPanelHost().config;
    if (RestorePlacement(config)) {
        int32_t mode = 0;
        if (config->GetNum(kBrushWindowSection, "BrushViewMode", mode)) brushView->SetViewMode(mode);
        bool preview = true;
        // The panel is built 80 pixels high, which suits the default of true, so the height is
        // applied only when a stored value is found.
        if (config->GetBool(kBrushWindowSection, "BrushPreview", preview)) {
            brushPreview = preview;
            ApplyBrushPreview();
        }
        config->GetBool(kBrushWindowSection, "PatternPreview", patternPreview);
        if (config->GetNum(kBrushWindowSection, "PatternViewMode", mode)) patternView->SetViewMode(mode);
    } else {
        ResetPosition();
    }
    for (BrushSetSelection& p : brushPositions) p = BrushSetSelection();
    AssignBrushScriptFolder(GetBrushScriptFolder());
    const std::string& folder = BrushPanelHost().settingsFolder;
    if (!folder.empty()) {
        for (const std::string& sub : {GetBrushScriptFolder(), GetBrushBitmapFolder()})
            if (!IsExistingFolder(sub)) MakeFolder(sub);
    }
    // Reached with no settings folder as well as after a failed load, so the first set is filled
    // in either case.
    if (!LoadBrushSets()) CreateDefaultBrushSet(&brushSets.lists[0], BrushPanelHost().localeLanguage == "JPN");
    brushView->SelectBrush(0);
    // All brushes share one tip picture, which ApplyCurrentBrush refills for the brush in use. The
    // pointers can be set only after loading, when the lists hold their brushes.
    for (CBrushList& list : brushSets.lists)
        for (CBrushInfo& brush : list) brush.tipBitmap = &brushBitmap;
    CreatePatternLibrary();
    ComboBoxBrush->SetItemIndex(0);
    ComboBoxTexture->SetMessageHook(this, kHookWheel | kHookKeyDown | kHookKeyUp);
    ComboBoxBrush->SetMessageHook(this, kHookWheel | kHookKeyDown | kHookKeyUp);
    // Without this the window gets no WM_DROPFILES message and Dispatch has nothing to do.
    SetAcceptFiles(true);
    FormResize(this);
}

// No separator is put before the subfolder name, so settingsFolder has to end with one.
std::string TFormBrush::GetBrushScriptFolder() const { return BrushPanelHost().settingsFolder + "bs" + kPathSeparator; }
std::string TFormBrush::GetBrushBitmapFolder() const { return BrushPanelHost().settingsFolder + "bb" + kPathSeparator; }

// False also means that there is no settings folder; FormCreate answers both cases with the
// default set.
bool TFormBrush::LoadBrushSets() {
    const std::string& folder = BrushPanelHost().settingsFolder;
    if (folder.empty()) return false;
    return brushSets.Load(folder);
}

// With no settings folder there is nowhere to write, and that counts as success. On failure the
// user has already seen one message listing each path that could not be written, so a caller
// getting false need not report it again.
bool TFormBrush::SaveBrushSets() {
    const std::string& folder = BrushPanelHost().settingsFolder;
    if (folder.empty()) return true;
    std::vector<std::string> failed;
    if (brushSets.Save(folder, &failed)) return true;
    std::string text = InLanguage(kBrushSetsNotSaved) + "\n";
    for (const std::string& path : failed) text += "\n" + path;
    ShowMessageBox(this, text, kMessageIconWarning, kMessageButtonsOk);
    return false;
}

// The window is 212 by 220. Above the object window its bottom edge meets that window's top.
// Beside the palettes it leaves a gap of 2 pixels and lines up the bottom edges: a palette at left
// 1000, top 300 and height 400 gives left 786 and top 480, so both end at 700. With neither shown,
// the present corner is kept.
void TFormBrush::ResetPosition() {
    int left = Left(), top = Top();
    if (TForm* object = ShownForm("TFormObject")) {
        left = object->Left();
        top = object->Top() - 220;
    } else if (TForm* palette = ShownForm("TFormPalette")) {  // without the object window: beside the palettes
        left = palette->Left() - 214;
        top = palette->Top() + palette->Height() - 220;
    }
    SetBounds(left, top, 212, 220);
    ShowPlaced();
}

// The view modes fall back to fixed values when the views are already gone, so saving also works
// after OnDestroy.
void TFormBrush::SavePlacement() {
    CConfigFile* config = BrushPanelHost().config;
    StorePlacement(config);
    if (!config) return;
    config->SetNum(kBrushWindowSection, "BrushViewMode", brushView ? brushView->GetViewMode() : 1);
    config->SetNum(kBrushWindowSection, "PatternViewMode", patternView ? patternView->GetViewMode() : 0);
    config->SetBool(kBrushWindowSection, "BrushPreview", brushPreview);
    config->SetBool(kBrushWindowSection, "PatternPreview", patternPreview);
}

// With nothing selected the combo index is -1; that and anything else out of range becomes set 0,
// so CurrentList can index without a check.
int32_t TFormBrush::CurrentSet() const {
    const int i = ComboBoxBrush->ItemIndex();
    return i >= 0 && i < 6 ? i : 0;
}

CBrushList& TFormBrush::CurrentList() { return brushSets.lists[CurrentSet()]; }

// Selection tools and brush tool 2 use patterns, other brush tools use brushes. Pen mode overrides
// this: with selectPen on, even a selection tool gets the brush page. Any other tool leaves the
// page as it is, and a missing system counts as pen mode off.
void TFormBrush::FollowCurrentTool() {
    const TToolState& tool = GetCurrentTool();
    CMangaSystem* system = BrushPanelHost().system;
    const bool penMode = system && system->selectPen;
    if ((tool.group == TToolState::kSelect || (tool.group == TToolState::kBrush && tool.brushTool == 2)) && !penMode)
        SetPage(1);
    else if (tool.group == TToolState::kBrush || penMode)
        SetPage(0);
}

// Swaps panels and menus only on a real change, but lays the page out again in either case.
void TFormBrush::SetPage(int32_t newPage) {
    if (newPage != page) {
        // Showing and hiding panels can trigger repaints while page still holds the old value;
        // RedrawView stays out until the swap is done.
        switching = true;
        PanelBrush->SetVisible(newPage == 0);
        PanelTexture->SetVisible(newPage == 1);
        BrushItem->SetVisible(newPage == 0);
        TextureItem->SetVisible(newPage == 1);
        ViewBrushItem->SetVisible(newPage == 0);
        ViewPatternItem->SetVisible(newPage == 1);
        switching = false;
        page = newPage;
        UpdateCaption();
    }
    FormResize(this);
}

void TFormBrush::UpdateCaption() {
    SetCaption(GetMessageText(page == 0 ? 47 : 68));
    // The old text may name an item of the page just left.
    StatusBar->SetSimpleText("");
}

// The list gets what the scroll bar, status bar and page panel leave over. A client area of 183 by
// 440 with the preview on gives 183 - 17 = 166 by 440 - (19 + 80) = 341. The view's top is set as
// well, because the list is drawn on the window itself and must start below the panel.
void TFormBrush::FormResize(TObject*) {
    if (!brushView || refilling) return;
    if (page == 0) {
        const int w = ClientWidth() - ScrollBarY->Width();
        const int h = ClientHeight() - (StatusBar->Height() + PanelBrush->Height());
        brushView->top = PanelBrush->Height();
        brushView->Resize(w, h, PaintBoxBrush->Width(), PaintBoxBrush->Height());
        if (brushPreview) brushView->DrawSelectedPreview();
        RedrawView();
        brushView->UpdateScrollBar();
    } else if (patternView) {
        const int w = ClientWidth() - ScrollBarY->Width();
        const int h = ClientHeight() - (StatusBar->Height() + PanelTexture->Height());
        patternView->top = PanelTexture->Height();
        patternView->Resize(w, h, PaintBoxTexture->Width(), PaintBoxTexture->Height());
        RedrawView();
        patternView->UpdateScrollBar();
    }
}

// At 24 pixels the panel still holds the name and the combo box, which ends at 3 + 21 = 24, while
// the preview box starting at 24 is cut off. The list moves up by the 56 pixels gained.
void TFormBrush::ApplyBrushPreview() {
    PanelBrush->SetHeight(brushPreview ? 80 : 24);
    if (brushView) {
        brushView->top = PanelBrush->Height();
        brushView->previewEnabled = brushPreview;
    }
    FormResize(this);
}

// The pattern page takes all dropped files, the brush page only the first. The extension is
// lowered before the comparison so that .BS counts as a script too; any other file is handed on as
// a brush picture.
void TFormBrush::Dispatch(TMessage& message) {
    if (message.Msg != WM_DROPFILES) return;
    const std::vector<std::string> files = DroppedFileNames(reinterpret_cast<const TDropFiles*>(message.WParam));
    if (files.empty()) return;
    if (page == 1) {
        DropPatternFiles(files);
        return;
    }
    std::string ext = GetPathExtension(files[0]);
    StringToLower(&ext);
    if (ext == ".bs")
        InstallBrushScript(this, files[0]);
    else
        InstallBrushBitmap(this, files[0]);
}

// Ticks are set when the menu is opened, so code that changes the view mode or the preview need
// not touch the menu.
void TFormBrush::ViewBrushItemClick(TObject*) {
    ViewBrushNormalItem->SetChecked(brushView && brushView->GetViewMode() == 0);
    ViewBrushListItem->SetChecked(brushView && brushView->GetViewMode() == 1);
    ViewBrushPreviewItem->SetChecked(brushPreview);
}

// Draws the list on the window and the preview on its paint box, then brings the labels up to
// date. A paint box without a canvas is skipped.
void TFormBrush::RedrawView() {
    if (!brushView || switching || refilling) return;
    if (page == 0) {
        const TToolState& tool = GetCurrentTool();
        // FollowCurrentTool sends tool 2 to the pattern page unless pen mode is on, so dimming
        // concerns mainly tools 1 and 3.
        const bool dimmed = tool.group == TToolState::kBrush && tool.brushTool >= 1 && tool.brushTool <= 3;
        brushView->Draw(this, dimmed);
        if (brushPreview)
            if (TCanvas* canvas = PaintBoxBrush->Canvas()) brushView->previewImage.BltToDC(canvas->Handle(), 0, 0);
    } else if (patternView) {
        patternView->Draw(this);
        if (patternPreview)
            if (TCanvas* canvas = PaintBoxTexture->Canvas()) patternView->previewImage.BltToDC(canvas->Handle(), 0, 0);
    }
    UpdateLabels();
}

// Stored selections and hover positions can lie outside the present list, so each index is checked
// before use; a selection that does not fit empties the name label.
void TFormBrush::UpdateLabels() {
    if (page != 0 || !brushView) {
        const int32_t s = patternView ? patternView->selected : -1;
        LabelTextureName->SetCaption(s >= 0 && s < int32_t(patterns.size()) ? patterns[size_t(s)].name : "");
        const int32_t h = patternView ? patternView->hovered : -1;
        // With nothing hovered the text stays as it is; TrackPointerLeave clears it when the
        // pointer goes out.
        if (h >= 0 && h < int32_t(patterns.size())) StatusBar->SetSimpleText(patterns[size_t(h)].name);
        return;
    }
    const CBrushList& list = CurrentList();
    if (list.empty()) {
        LabelBrushName->SetCaption("");
        StatusBar->SetSimpleText("");
        return;
    }
    const int32_t s = brushView->selected;
    if (s < 0 || s >= int32_t(list.size())) {
        LabelBrushName->SetCaption("");
    } else {
        const CBrushInfo& b = list[size_t(s)];
        const std::string size = RealToShortString(b.size, 1), r = RealToShortString(b.R, 1);
        // The two values are compared as printed text, so a difference too small to show gives a
        // single number. Texts 10 and 5 give "(10 / 5 px)", two texts of 10 give "(10 px)".
        LabelBrushName->SetCaption(size != r ? b.name + " (" + size + " / " + r + " px)" : b.name + " (" + size + " px)");
    }
    const int32_t h = brushView->hover;
    // The notice about a picture that failed to load appears only while no brush is hovered. In
    // view mode 1 a hovered brush leaves the text unchanged.
    if (h == -1)
        StatusBar->SetSimpleText(brushNotice.empty() ? std::string()
                                                     : InLanguage(kBrushPictureNotLoaded) + brushNotice);
    else if (brushView->GetViewMode() == 0 && h < int32_t(list.size()))
        StatusBar->SetSimpleText(list[size_t(h)].name);
}

// A click is dropped if a pending transform is not resolved, so no brush or pattern changes
// underneath it. The position is saved after the view has handled the click, so the stored
// selection is the new one.
void TFormBrush::FormMouseDown(TObject*, TMouseButton button, TShiftState, int x, int y) {
    if (!brushView || !HostResolvePendingTransform()) return;
    rightButton = button == mbRight;
    if (page == 0) {
        CWaitCursorScope wait;
        HandleBrushViewResult(brushView->MouseDown(x, y, rightButton ? 1 : 0));
        SaveBrushListPosition();
    } else if (patternView) {
        const TViewAction result = patternView->MouseDown(x, y, rightButton);
        SavePatternListPosition();
        HandlePatternViewResult(result);
        return;
    }
    RedrawView();
}

void TFormBrush::FormMouseMove(TObject*, TShiftState, int x, int y) {
    if (!brushView) return;
    if (page == 0)
        brushView->MouseMove(x, y, 0);
    else if (patternView)
        patternView->MouseMove(x, y);
    RedrawView();
    UpdateLabels();
}

void TFormBrush::FormMouseUp(TObject*, TMouseButton, TShiftState, int x, int y) {
    if (!brushView) return;
    if (page == 0) {
        // Read before MouseUp, which may end the drag. Only a drag that altered the list marks the
        // set as changed; selecting a brush does not.
        const bool moving = brushView->dragging;
        const TBrushListEvent result = brushView->MouseUp(x, y, 0);
        if (moving && result.changed) brushSets.changed[CurrentSet()] = true;
        HandleBrushViewResult(result);
    }
    RedrawView();
}

// Changing the brush may evaluate a script and load a picture, hence the wait cursor. An unchanged
// result needs no work, since both mouse handlers redraw afterwards.
void TFormBrush::HandleBrushViewResult(const TBrushListEvent& result) {
    if (!result.changed) return;
    CWaitCursorScope wait;
    ApplyCurrentBrush();
    RedrawView();
    UpdateLabels();
}

// Compares the pointer with the list area and acts only on the step from inside to outside, so
// hover and status text are cleared once and not on each call.
void TFormBrush::TrackPointerLeave() {
    if (!brushView) return;
    const TPoint p = ScreenToClient(GetCursorPos());
    // SetPage shows one panel at a time, so the sum is the height of the visible one, which is
    // where the list begins.
    const int top = (PanelBrush->Visible() ? PanelBrush->Height() : 0) + (PanelTexture->Visible() ? PanelTexture->Height() : 0);
    const CImage32& list = page == 0 || !patternView ? static_cast<const CImage32&>(brushView->listImage)
                                                     : static_cast<const CImage32&>(patternView->listImage);
    const bool inside = p.x >= 0 && p.y >= top && p.x < list.width && p.y < top + list.height;
    if (pointerInside && !inside) {
        brushView->SetHover(-1);
        if (patternView) patternView->SetHover(-1);
        StatusBar->SetSimpleText("");
        RedrawView();
    }
    pointerInside = inside;
}

// The scroll bar is shared with the pattern view; without the page test a pattern scroll position
// would be stored for a brush set.
void TFormBrush::SaveBrushListPosition() {
    if (page != 0 || !brushView) return;
    const int i = ComboBoxBrush->ItemIndex();
    if (i < 0 || i > 5) return;
    brushPositions[i] = {brushView->selected, ScrollBarY->Position()};
}

// Switches the view to the chosen set and brings back its last selection and scroll position.
void TFormBrush::ComboBoxBrushSelect(TObject*) {
    const int i = ComboBoxBrush->ItemIndex();
    if (i < 0 || i > 5 || !brushView) return;
    brushView->Attach(ScrollBarY, PanelBrush->Height(), &brushSets.lists[i]);
    brushView->SelectBrush(brushPositions[i].selected);
    ApplyCurrentBrush();
    UpdateLabels();
    UpdatePreviewCursor();
    FormResize(this);
    // Comes last because FormResize has just set the scroll range for the new list; earlier, the
    // position would be measured against the range of the previous set.
    SetScrollBarPosition(ScrollBarY, brushPositions[i].scroll);
}

// The hand appears over the preview only when a brush of the current set is selected; an empty set
// or a stale index gives the refusing cursor.
void TFormBrush::UpdatePreviewCursor() {
    const bool selected = brushView && brushView->selected >= 0 && brushView->selected < int32_t(CurrentList().size());
    PaintBoxBrush->SetCursor(selected ? crHandPoint : crNo);
}

// Refills both combo boxes with the present set names and keeps their selections. The refilling
// flag stops layout and drawing meanwhile, since CurrentSet would read a cleared combo as set 0.
void TFormBrush::UpdateSetCombos() {
    refilling = true;
    const int brushIndex = ComboBoxBrush->ItemIndex();
    FillSetCombo(ComboBoxBrush, kBrushSets);
    ComboBoxBrush->SetItemIndex(brushIndex);
    const int textureIndex = ComboBoxTexture->ItemIndex();
    FillSetCombo(ComboBoxTexture, kPatternSets);
    ComboBoxTexture->SetItemIndex(textureIndex);
    refilling = false;
}

// Stops at the end instead of wrapping: with 5 brushes and index 4 selected, 5 is cut back to 4.
// With nothing selected it starts at 0.
void TFormBrush::SelectNextBrush() {
    if (!brushView) return;
    int32_t index = brushView->selected + 1;
    const int32_t n = int32_t(CurrentList().size());
    if (index >= n) index = n - 1;
    if (brushView->selected == -1) index = 0;
    brushView->SelectBrush(index);
    SaveBrushListPosition();
    ApplyCurrentBrush();
    RedrawView();
}

void TFormBrush::SelectPreviousBrush() {
    if (!brushView) return;
    // Index 0 stays at 0, and no selection gives max(-2, 0) = 0.
    brushView->SelectBrush(std::max(brushView->selected - 1, 0));
    SaveBrushListPosition();
    ApplyCurrentBrush();
    RedrawView();
}

// The file is read into a local picture first, so a failure leaves brushBitmap as it was; the
// caller decides whether to clear it.
bool TFormBrush::LoadBrushBitmap(const std::string& path, std::string* why) {
    CWaitCursorScope wait;
    CImage32 picture;
    if (!LoadPictureFile(path, EPictureUse::kBrushTip, &picture, why)) return false;
    brushBitmap.SetFromImage(picture);
    return true;
}

// Hands the selected brush to the paint state and then tells the parts that depend on it. Does
// nothing when no set is chosen or there is no paint state.
void TFormBrush::ApplyCurrentBrush() {
    if (ComboBoxBrush->ItemIndex() < 0 || !brushView) return;
    CMangaControl* paint = HostPaintState();
    if (!paint) return;
    CBrushList& list = CurrentList();
    const int32_t s = brushView->selected;
    // Cleared first, so a failure of an earlier brush does not stay in the status bar.
    brushNotice.clear();
    if (!list.empty() && s >= 0 && s < int32_t(list.size())) {
        CBrushInfo& brush = list[size_t(s)];
        // Script parameters are worked out before the brush is handed over, so painting starts
        // from the evaluated values.
        EvaluateScriptParams(&brush, false);
        paint->SetBrushInfo(&brush);
        if (brush.type == CBrushInfo::kBitmap) {
            // A tip picture that does not load must not leave the previous brush's picture in use; the
            // status bar names it and its reader's reason, on one line.
            std::string why;
            if (!LoadBrushBitmap(GetBrushBitmapFolder() + brush.bitmapFile, &why)) {
                brushBitmap.Clear();
                for (char& c : why)
                    if (c == '\n') c = ' ';
                brushNotice = brush.bitmapFile + (why.empty() ? std::string() : "  " + why);
            }
            // Set again here for brushes that joined the list after FormCreate had gone through
            // it.
            brush.tipBitmap = &brushBitmap;
            // The layout pass also redraws the selected brush's preview, which needs the tip
            // picture just loaded.
            FormResize(this);
        }
    } else {
        // With an empty set or no valid selection, painting falls back on the paint state's own
        // first brush.
        paint->SetBrushInfo(&paint->brushes[0]);
    }
    HostToolWindowRequest(TToolWindowRequest::kBrushSizeFollowBrush);
    // The host may leave this callback unset, so it is tested before the call.
    if (BrushPanelHost().resetSnapPoints) BrushPanelHost().resetSnapPoints();
    HostRedrawActiveCanvas();
    HostToolWindowRequest(TToolWindowRequest::kToolOptionsStates);
}

}  // namespace tavu
