// The pattern page of the brush window: the screen-tone sets of the pattern library, their list
// view and preview box, the pattern and view menus, dropped pictures, and the road to the paste
// dialog. The library's files are changed first; the list follows what the files became.
#include "brush/default_patterns.h"
#include "brush/pattern_library.h"
#include "document/manga_engine.h"
#include "image/progress_display.h"
#include "panels/brushes/brush_bitmap.h"
#include "panels/brushes/form_brush.h"
#include "panels/brushes/form_texture_name.h"
#include "panels/brushes/form_texture_property.h"
#include "panels/brushes/panel_host.h"
#include "panels/brushes/panel_text.h"
#include "panels/brushes/pattern_picture.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_form.h"
#include "platform/forms_label.h"
#include "platform/forms_menus.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_scroll_bar.h"
#include "platform/forms_status_bar.h"
#include "platform/input_cursors.h"
#include "platform/services_drop_files.h"
#include "platform/services_file_dialog.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"
#include "widgets/desktop_open.h"
#include "widgets/message_box.h"
#include "widgets/scroll_bar_range.h"
#include "widgets/wait_cursor.h"

namespace tavu {

using namespace platform;

namespace {

// An empty message shows no box, so callers can pass on whatever text the library gave them.
void Report(TForm* owner, const std::string& message, uint8_t icon) {
    if (!message.empty()) ShowMessageBox(owner, message, icon, kMessageButtonsOk);
}

}  // namespace

// Fills the pattern and view menus, whose parent items must already exist. The parents get
// handlers as well: TextureItemClick and ViewPatternItemClick bring the enabled and ticked states
// up to date.
void TFormBrush::CreatePatternMenus() {
    auto item = [&](TMenuItem* parent, const char* name, const char8_t* caption) {
        return new TMenuItem(parent, name, Sjis(caption));
    };
    TextureAddFileItem = item(TextureItem, "TextureAddFileItem", u8"ファイルから追加(&F)...");
    TextureAddDocumentItem = item(TextureItem, "TextureAddDocumentItem", u8"編集中のファイルを追加(&C)");
    TextureMoveItem = item(TextureItem, "TextureMoveItem", u8"移動(&M)");
    // These captions are only a start; UpdatePatternMoveMenu replaces them each time
    // TextureItemClick runs.
    const char* setNames[6] = {"--", "A", "B", "C", "D", "E"};
    for (int32_t i = 0; i < 6; ++i) {
        const std::string name = "TextureMove" + std::to_string(i) + "Item";
        TextureMoveItems[i] = new TMenuItem(TextureMoveItem, name, setNames[i]);
    }
    using Handler = void (TFormBrush::*)(TObject*);
    // Entry i has to belong to set i, because UpdatePatternMoveMenu labels and disables the items
    // by the same number.
    const Handler moves[6] = {&TFormBrush::TextureMove0ItemClick, &TFormBrush::TextureMove1ItemClick,
                              &TFormBrush::TextureMove2ItemClick, &TFormBrush::TextureMove3ItemClick,
                              &TFormBrush::TextureMove4ItemClick, &TFormBrush::TextureMove5ItemClick};
    // Each closure copies its handler. A reference into the local array would dangle once this
    // method returns.
    for (int32_t i = 0; i < 6; ++i)
        TextureMoveItems[i]->OnClick = [this, handler = moves[i]](TObject* s) { (this->*handler)(s); };
    item(TextureItem, "N4", u8"-");
    TextureNameItem = item(TextureItem, "TextureNameItem", u8"名前の変更(&N)...");
    TextureFolderItem = item(TextureItem, "TextureFolderItem", u8"フォルダを開く(&O)...");
    item(TextureItem, "N5", u8"-");
    TextureDeleteItem = item(TextureItem, "TextureDeleteItem", u8"削除(&D)...");
    ViewPatternNormalItem = item(ViewPatternItem, "ViewPatternNormalItem", u8"通常表示(&N)");
    ViewPatternListItem = item(ViewPatternItem, "ViewPatternListItem", u8"リスト表示(&L)");
    ViewPatternCatalogueItem = item(ViewPatternItem, "ViewPatternCatalogueItem", u8"一覧表示(&C)");
    item(ViewPatternItem, "N6", u8"-");
    ViewPatternPreviewItem = item(ViewPatternItem, "ViewPatternPreviewItem", u8"プレビュー表示(&P)");

    TextureItem->OnClick = [this](TObject* s) { TextureItemClick(s); };
    TextureAddFileItem->OnClick = [this](TObject* s) { TextureAddFileItemClick(s); };
    TextureAddDocumentItem->OnClick = [this](TObject* s) { TextureAddDocumentItemClick(s); };
    TextureNameItem->OnClick = [this](TObject* s) { TextureNameItemClick(s); };
    TextureFolderItem->OnClick = [this](TObject* s) { TextureFolderItemClick(s); };
    TextureDeleteItem->OnClick = [this](TObject* s) { TextureDeleteItemClick(s); };
    ViewPatternItem->OnClick = [this](TObject* s) { ViewPatternItemClick(s); };
    ViewPatternNormalItem->OnClick = [this](TObject* s) { ViewPatternNormalItemClick(s); };
    ViewPatternListItem->OnClick = [this](TObject* s) { ViewPatternListItemClick(s); };
    ViewPatternCatalogueItem->OnClick = [this](TObject* s) { ViewPatternCatalogueItemClick(s); };
    ViewPatternPreviewItem->OnClick = [this](TObject* s) { ViewPatternPreviewItemClick(s); };
}

// The modes are 0 for normal, 1 for list and 2 for catalogue; ViewPatternItemClick ticks the
// entries by the same numbers.
void TFormBrush::ViewPatternNormalItemClick(TObject*) {
    if (patternView) patternView->SetViewMode(0);
    FormResize(this);
}

void TFormBrush::ViewPatternListItemClick(TObject*) {
    if (patternView) patternView->SetViewMode(1);
    FormResize(this);
}

void TFormBrush::ViewPatternCatalogueItemClick(TObject*) {
    if (patternView) patternView->SetViewMode(2);
    FormResize(this);
}

void TFormBrush::ViewPatternPreviewItemClick(TObject*) {
    patternPreview = !patternPreview;
    ApplyPatternPreview();
}

void TFormBrush::PaintBoxTextureMouseMove(TObject*, TShiftState, int, int) { UpdatePatternPreviewCursor(); }

// Any button on the preview starts a paste of the selected pattern; without a selection the click
// does nothing.
void TFormBrush::PaintBoxTextureMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (patternView && patternView->selected >= 0) PastePattern(this);
}

// Sets up the preview box, forgets the remembered positions of all sets and opens set 0.
// PaintBoxTexture, ComboBoxTexture and PanelTexture must exist by then.
void TFormBrush::CreatePatternLibrary() {
    PaintBoxTexture->SetAnchors(akLeft | akTop | akRight);
    PaintBoxTexture->OnPaint = [this](TObject*) { RedrawView(); };
    PaintBoxTexture->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
        PaintBoxTextureMouseMove(s, sh, x, y);
    };
    PaintBoxTexture->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        PaintBoxTextureMouseDown(s, b, sh, x, y);
    };
    const std::string& folder = BrushPanelHost().settingsFolder;
    for (BrushSetSelection& p : patternPositions) p = BrushSetSelection();
    // The default patterns are installed before set 0 is loaded, so that its list can include
    // them. Without a settings folder, or when the set folders cannot be made, this step is
    // skipped.
    if (!folder.empty() && CreatePatternFolders(folder)) InstallDefaultPatterns(GetPatternSetFolder(0));
    LoadPatternSet(0);
    ComboBoxTexture->SetItemIndex(0);
    ApplyPatternPreview();
}

// The tavu:: prefix is needed, because inside the class the bare name finds this member and hides
// the free function.
std::string TFormBrush::GetPatternSetFolder(int32_t set) const {
    return tavu::GetPatternSetFolder(BrushPanelHost().settingsFolder, set);
}

// Any index outside 0 to 5, such as -1 for no selection, falls back to set 0. Methods for which
// that would pick the wrong set, such as TextureDeleteItemClick, read the combo box themselves and
// stop.
int32_t TFormBrush::CurrentPatternSet() const {
    const int i = ComboBoxTexture->ItemIndex();
    return i >= 0 && i < 6 ? i : 0;
}

// The wait cursor lasts until the method returns. Callers that report no reason leave why out.
bool TFormBrush::LoadPatternImage(CImage32* image, const std::string& path, std::string* why) {
    CWaitCursorScope wait;
    return ReadPatternPicture(path, image, why);
}

// Refills patterns from one set and selects the first entry. It neither changes the combo box nor
// calls FormResize, so callers keep the two in step and lay the window out afterwards.
void TFormBrush::LoadPatternSet(int32_t set) {
    if (!patternView) return;
    CWaitCursorScope wait;
    if (BrushPanelHost().settingsFolder.empty()) {
        // Without a settings folder there is no library, and the entries of the last set must not
        // stay in the list.
        patterns.clear();
    } else {
        // The library calls back for each picture it needs. The callback passes no place for a
        // reason, so a picture that fails to load gives no message here.
        tavu::LoadPatternSet(
            BrushPanelHost().settingsFolder, set,
            [this](const std::string& path, CImage32* image) { return LoadPatternImage(image, path); }, &patterns);
    }
    StatusBar->SetSimpleText("");
    // This also runs for an empty list, so code that indexes patterns has to check the selection
    // against its size.
    patternView->Select(0);
}

// Reads the current set again after its files have changed, which moves the selection back to the
// first entry.
void TFormBrush::ReloadPatternSet() { LoadPatternSet(CurrentPatternSet()); }

// Remembers the selection and scroll position under the set's index, for ComboBoxTextureSelect to
// restore. It does nothing unless page is 1 and one of the six sets is chosen.
void TFormBrush::SavePatternListPosition() {
    if (page != 1 || !patternView) return;
    const int i = ComboBoxTexture->ItemIndex();
    if (i < 0 || i > 5) return;
    patternPositions[i] = {patternView->selected, ScrollBarY->Position()};
}

// Opens the chosen set where it was left. LoadPatternSet selects entry 0, so the remembered
// selection has to be set after it, and the scroll position follows FormResize, once the new list
// is laid out.
void TFormBrush::ComboBoxTextureSelect(TObject*) {
    const int i = ComboBoxTexture->ItemIndex();
    if (i < 0 || i > 5 || !patternView) return;
    LoadPatternSet(i);
    patternView->Select(patternPositions[i].selected);
    FormResize(this);
    SetScrollBarPosition(ScrollBarY, patternPositions[i].scroll);
    UpdatePatternPreviewCursor();
}

// Delete, rename and move need at least one pattern. Adding the open document reads it from its
// file, so a document still called "Untitled" is not offered.
void TFormBrush::TextureItemClick(TObject*) {
    const bool any = !patterns.empty();
    TextureDeleteItem->SetEnabled(any);
    TextureNameItem->SetEnabled(any);
    TextureMoveItem->SetEnabled(any);
    CMangaEngine* doc = HostActiveDocument();
    TextureAddDocumentItem->SetEnabled(doc && doc->GetName() != "Untitled");
    UpdatePatternMoveMenu();
}

// The current set is disabled as a target, since the pattern is already there. With no set
// selected the index is -1 and all six stay enabled. Labels come from the host's callback if it
// gives one.
void TFormBrush::UpdatePatternMoveMenu() {
    const int32_t current = ComboBoxTexture->ItemIndex();
    for (int32_t i = 0; i < 6; ++i) {
        TextureMoveItems[i]->SetEnabled(i != current);
        TextureMoveItems[i]->SetCaption(BrushPanelHost().setLabel ? BrushPanelHost().setLabel(kPatternSets, i)
                                                                   : HostSetComboLabel(kPatternSets, i));
    }
}

// The last step for files chosen, documents added and pictures dropped. The library stores the
// file and extends patterns itself; on failure its message is shown, as information for a
// duplicate and as a warning otherwise.
void TFormBrush::AddPatternImage(const CImage32& image, const std::string& path) {
    std::string message;
    const TPatternResult result =
        tavu::AddPatternImage(BrushPanelHost().settingsFolder, CurrentPatternSet(), image, path, &patterns, &message);
    if (result != TPatternResult::Done) {
        Report(this, message, result == TPatternResult::Duplicate ? kMessageIconInformation : kMessageIconWarning);
        return;
    }
    // The new pattern stands at the end of the list: with 5 patterns it has index 4.
    if (patternView) patternView->Select(int32_t(patterns.size()) - 1);
    if (FormTextureProperty) FormTextureProperty->patternPath.clear();
}

// Cancelling the file dialog changes nothing. After a choice, the preview, the layout and the
// remembered position are all refreshed, the position last so that it records the list after
// FormResize.
void TFormBrush::AddPatternFromFile() {
    TFileDialog dialog;
    dialog.filter = GetMessageText(19) + " (*.bmp;*.png;*.tga;*.jpg;*.psd)|*.bmp;*.png;*.tga;*.jpeg;*.jpg;*.psd";
    if (!dialog.Execute(this)) return;
    const std::string path = dialog.fileName;
    CImage32 image;
    if (LoadPatternImage(&image, path)) AddPatternImage(image, path);
    if (patternView) patternView->UpdatePreview();
    FormResize(this);
    SavePatternListPosition();
}

// The document's name is used as the path of a file to read, so changes that are not saved yet do
// not get into the pattern.
void TFormBrush::TextureAddDocumentItemClick(TObject*) {
    CMangaEngine* doc = HostActiveDocument();
    if (!doc) return;
    const std::string path = doc->GetName();
    CImage32 image;
    std::string why;
    if (LoadPatternImage(&image, path, &why))
        AddPatternImage(image, path);
    else
        Report(this, GetMessageText(22) + "\n\n" + GetPathFileName(path) + (why.empty() ? "" : "\n\n" + why),
               kMessageIconWarning);
    if (patternView) patternView->UpdatePreview();
    FormResize(this);
    SavePatternListPosition();
}

// Uses the combo index directly, because the fallback in CurrentPatternSet could delete from a set
// that was not chosen. The user confirms by pattern name before the file is touched.
void TFormBrush::TextureDeleteItemClick(TObject*) {
    const int32_t set = ComboBoxTexture->ItemIndex();
    const int32_t s = patternView ? patternView->selected : -1;
    if (set < 0 || set > 5 || s < 0 || s >= int32_t(patterns.size())) return;
    const std::string question = GetMessageText(21) + "\n\n" + patterns[size_t(s)].name;
    if (ShowMessageBox(this, question, kMessageIconInformation, kMessageButtonsOkCancel) != kMessageAnswerOk) return;
    std::string message;
    if (DeletePattern(BrushPanelHost().settingsFolder, set, s, &patterns, &message) != TPatternResult::Done) {
        Report(this, message, kMessageIconWarning);
        return;
    }
    // Deleting the last entry leaves the selection one past the end: of 5 patterns, removing index
    // 4 leaves 4 entries, so the selection returns to 0. Further up, the index stays and now means
    // the pattern that followed.
    if (patternView->selected >= int32_t(patterns.size())) patternView->Select(0);
    FormResize(this);
    SavePatternListPosition();
}

void TFormBrush::TextureNameItemClick(TObject*) {
    const int32_t s = patternView ? patternView->selected : -1;
    if (s < 0 || s >= int32_t(patterns.size()) || !FormTextureName) return;
    const std::string path = patterns[size_t(s)].path, name = GetPathFileName(path);
    const std::string ext = GetPathExtension(name);
    // Cuts the extension off by its length, so that the two parts passed on make up the file name
    // again.
    FormTextureName->Prepare(name.substr(0, name.size() - ext.size()), ext, path);
    if (FormTextureName->ShowModal() != mrOk) return;
    std::string message;
    const TPatternResult result =
        RenamePattern(BrushPanelHost().settingsFolder, CurrentPatternSet(), path, FormTextureName->Name(), &message);
    if (result != TPatternResult::Done) {
        Report(this, message, kMessageIconWarning);
        return;
    }
    // RenamePattern is not given the list, so the set has to be read again to show the new name.
    // The selection goes back to the first entry.
    ReloadPatternSet();
    FormResize(this);
    UpdatePatternPreviewCursor();
}

void TFormBrush::TextureFolderItemClick(TObject*) {
    OpenFolderWithDesktop(this, GetPatternSetFolder(CurrentPatternSet()));
}

// Sends the selected pattern to another set. The current set is then read again, and the first
// entry, selected by that, is saved as the set's position. If the move fails, the list stays as it
// is.
void TFormBrush::MovePatternToSet(int32_t set) {
    const int32_t s = patternView ? patternView->selected : -1;
    if (s < 0 || s >= int32_t(patterns.size())) return;
    std::string message;
    const TPatternResult result =
        tavu::MovePatternToSet(BrushPanelHost().settingsFolder, CurrentPatternSet(), s, set, patterns, &message);
    if (result != TPatternResult::Done) {
        Report(this, message, kMessageIconWarning);
        return;
    }
    ReloadPatternSet();
    FormResize(this);
    SavePatternListPosition();
}

// Ticks the entry of the current mode; without a pattern view the normal entry is ticked.
void TFormBrush::ViewPatternItemClick(TObject*) {
    const int32_t mode = patternView ? patternView->GetViewMode() : 0;
    ViewPatternNormalItem->SetChecked(mode == 0);
    ViewPatternListItem->SetChecked(mode == 1);
    ViewPatternCatalogueItem->SetChecked(mode == 2);
    ViewPatternPreviewItem->SetChecked(patternPreview);
}

// The panel is 24 high without the preview and 80 with it; the box takes 51 from row 24 and so
// ends at 75. The width is kept at 1 or more however narrow the panel gets. The panel's height is
// set first, because the top of the list is read from it.
void TFormBrush::ApplyPatternPreview() {
    PanelTexture->SetHeight(patternPreview ? 80 : 24);
    PaintBoxTexture->SetBounds(6, 24, std::max(1, PanelTexture->Width() - 12), 51);
    PaintBoxTexture->SetVisible(patternPreview);
    if (patternView) patternView->top = PanelTexture->Height();
    FormResize(this);
}

// Makes the same test as PaintBoxTextureMouseDown, so the hand appears just where a click would
// start a paste.
void TFormBrush::UpdatePatternPreviewCursor() {
    const bool selected = patternView && patternView->selected >= 0;
    PaintBoxTexture->SetCursor(selected ? crHandPoint : crNo);
}

// Acts on what the pattern view reports: 1 refreshes all that depends on the selection, 2 starts a
// paste, and any other value just redraws. The pattern view must exist for action 1.
void TFormBrush::HandlePatternViewResult(const TViewAction& result) {
    if (result.action == 1) {
        patternView->UpdatePreview();
        RedrawView();
        UpdateLabels();
        UpdatePatternPreviewCursor();
    } else if (result.action == 2) {
        PastePattern(this);
    } else {
        RedrawView();
    }
}

// Two or more files show a progress display, fewer only a wait cursor. The same flag picks the
// start and the end, so that each is closed by its own counterpart. A picture that fails to load
// is passed over and the rest go on.
void TFormBrush::DropPatternFiles(const std::vector<std::string>& files) {
    const bool many = files.size() >= 2;
    int32_t cursor = 0;
    if (many)
        ProgressBegin(false);
    else
        cursor = BeginWaitCursor();
    CImage32 picture;
    for (size_t i = 0; i < files.size(); ++i) {
        // Reported before each file is read, so 4 files count from 0 to 3.
        if (many) ReportProgressStep(GetProgramProgress(), int32_t(i), int32_t(files.size()));
        if (LoadPatternImage(&picture, files[i])) AddPatternImage(picture, files[i]);
    }
    if (many)
        ProgressEnd();
    else
        RestoreCursor(cursor);
    if (patternView) patternView->UpdatePreview();
    FormResize(this);
}

// Loads the selected pattern for the paste dialog, passing the size of that dialog's paint box.
// With no valid selection or no dialog it returns false and leaves why untouched.
bool TFormBrush::LoadPasteSource(std::string* why) {
    const int32_t s = patternView ? patternView->selected : -1;
    if (s < 0 || s >= int32_t(patterns.size()) || !FormTextureProperty) return false;
    return FormTextureProperty->LoadPasteSource(patterns[size_t(s)].path,
                                                FormTextureProperty->PaintBox->Width(),
                                                FormTextureProperty->PaintBox->Height(), why);
}

// Shared by the preview box and the pattern list. The picture has to load before the dialog is
// run; otherwise a warning names the pattern and adds the reason if there is one.
void PastePattern(TFormBrush* window) {
    if (!window || window->patterns.empty() || !window->patternView || window->patternView->selected < 0) return;
    if (!FormTextureProperty) return;
    std::string why;
    if (!window->LoadPasteSource(&why)) {
        const std::string name = window->patterns[size_t(window->patternView->selected)].name;
        ShowMessageBox(window, GetMessageText(22) + "\n\n" + name + (why.empty() ? "" : "\n\n" + why),
                       kMessageIconWarning, kMessageButtonsOk);
        return;
    }
    FormTextureProperty->RunPaste(window);
    // The preview and the window are refreshed once RunPaste has returned.
    window->patternView->UpdatePreview();
    window->RedrawView();
}

}  // namespace tavu
