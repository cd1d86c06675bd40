// The brush window: the brushes of the six brush sets, of which the chosen one becomes the brush of
// the paint state. Its two pages share the client area: the brush page (set combo box, preview of
// the selected brush, the brush list) and the pattern page (the screen-tone sets); the page follows
// the current tool. The brush sets are read at creation and written when the program closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "panels/brushes/brush_bitmap.h"
#include "panels/brushes/brush_list_view.h"
#include "panels/brushes/brush_sets.h"
#include "panels/brushes/texture_view.h"
#include "platform/forms_form.h"
#include "widgets/tool_window.h"

namespace platform {
class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TScrollBar;
class TStatusBar;
}  // namespace platform

namespace tavu {

struct BrushSetSelection {
    int32_t selected = 0;
    int32_t scroll = 0;
};

class TFormBrush : public TToolWindow {
public:
    TFormBrush();
    ~TFormBrush() override;

    platform::TStatusBar* StatusBar;
    platform::TMainMenu* MainMenuBrush;
    platform::TMenuItem* BrushItem;
    platform::TMenuItem* TextureItem;
    platform::TMenuItem* ViewBrushItem;
    platform::TMenuItem* ViewBrushNormalItem;
    platform::TMenuItem* ViewBrushListItem;
    platform::TMenuItem* ViewBrushPreviewItem;
    platform::TMenuItem* ViewPatternItem;
    platform::TPanel* PanelBrush;
    platform::TLabel* LabelBrushName;
    platform::TComboBox* ComboBoxBrush;
    platform::TPaintBox* PaintBoxBrush;
    platform::TPanel* PanelTexture;
    platform::TLabel* LabelTextureName;
    platform::TComboBox* ComboBoxTexture;
    platform::TPaintBox* PaintBoxTexture;
    platform::TScrollBar* ScrollBarY;

    int32_t page = 0;
    bool refilling = false;
    bool switching = false;
    bool brushPreview = true;
    bool patternPreview = true;
    std::unique_ptr<CMangaBrushListView> brushView;
    CBrushSets brushSets;
    BrushSetSelection brushPositions[6];
    CMangaBrushBitmap brushBitmap;
    bool rightButton = false;
    // The tip picture of the current brush that did not load, so that it cannot paint as defined; the
    // status bar says so while no brush is hovered.
    std::string brushNotice;
    bool pointerInside = false;

    void FormCreate(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                       int x, int y);
    void FormMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    void FormMouseUp(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                     int x, int y);
    void ComboBoxBrushSelect(platform::TObject* sender);
    void ViewBrushItemClick(platform::TObject* sender);
    void ViewBrushNormalItemClick(platform::TObject* sender);
    void ViewBrushListItemClick(platform::TObject* sender);
    void ViewBrushPreviewItemClick(platform::TObject* sender);
    void Dispatch(platform::TMessage& message) override;

    // --- the brush menu (form_brush_commands.cpp)
    platform::TMenuItem* BrushMoveItems[6] = {};
    void CreateBrushMenus();
    void BrushItemClick(platform::TObject* sender);
    void BrushAddItemClick(platform::TObject* sender);
    void BrushMove0ItemClick(platform::TObject*) { MoveBrushToSet(0); }
    void BrushMove1ItemClick(platform::TObject*) { MoveBrushToSet(1); }
    void BrushMove2ItemClick(platform::TObject*) { MoveBrushToSet(2); }
    void BrushMove3ItemClick(platform::TObject*) { MoveBrushToSet(3); }
    void BrushMove4ItemClick(platform::TObject*) { MoveBrushToSet(4); }
    void BrushMove5ItemClick(platform::TObject*) { MoveBrushToSet(5); }
    void BrushPropertyItemClick(platform::TObject* sender);
    void UpdateBrushMoveMenu();
    // Offers the brush in the design dialog and appends it to the current set on OK.
    bool AddBrush(const CBrushInfo& brush);
    void BrushCopyItemClick(platform::TObject* sender);
    void MoveBrushToSet(int32_t set);
    void BrushDeleteItemClick(platform::TObject* sender);
    bool EditSelectedBrush();
    CBrushInfo* GetSelectedBrush();

    // --- the pattern page (form_brush_patterns.cpp)
    platform::TMenuItem* TextureAddFileItem = nullptr;
    platform::TMenuItem* TextureAddDocumentItem = nullptr;
    platform::TMenuItem* TextureMoveItem = nullptr;
    platform::TMenuItem* TextureMoveItems[6] = {};
    platform::TMenuItem* TextureNameItem = nullptr;
    platform::TMenuItem* TextureFolderItem = nullptr;
    platform::TMenuItem* TextureDeleteItem = nullptr;
    platform::TMenuItem* ViewPatternNormalItem = nullptr;
    platform::TMenuItem* ViewPatternListItem = nullptr;
    platform::TMenuItem* ViewPatternCatalogueItem = nullptr;
    platform::TMenuItem* ViewPatternPreviewItem = nullptr;
    std::vector<CTextureInfo> patterns;
    std::unique_ptr<CMangaTextureView> patternView;
    BrushSetSelection patternPositions[6];

    void CreatePatternMenus();
    void CreatePatternLibrary();
    void PaintBoxTextureMouseDown(platform::TObject* sender, platform::TMouseButton button, platform::TShiftState shift,
                                  int x, int y);
    void PaintBoxTextureMouseMove(platform::TObject* sender, platform::TShiftState shift, int x, int y);
    std::string GetPatternSetFolder(int32_t set) const;
    int32_t CurrentPatternSet() const;
    void LoadPatternSet(int32_t set);
    void ReloadPatternSet();
    void SavePatternListPosition();
    void ComboBoxTextureSelect(platform::TObject* sender);
    void TextureItemClick(platform::TObject* sender);
    void UpdatePatternMoveMenu();
    bool LoadPatternImage(CImage32* image, const std::string& path, std::string* why = nullptr);
    void AddPatternImage(const CImage32& image, const std::string& path);
    void AddPatternFromFile();
    void TextureAddFileItemClick(platform::TObject*) { AddPatternFromFile(); }
    void TextureMove0ItemClick(platform::TObject*) { MovePatternToSet(0); }
    void TextureMove1ItemClick(platform::TObject*) { MovePatternToSet(1); }
    void TextureMove2ItemClick(platform::TObject*) { MovePatternToSet(2); }
    void TextureMove3ItemClick(platform::TObject*) { MovePatternToSet(3); }
    void TextureMove4ItemClick(platform::TObject*) { MovePatternToSet(4); }
    void TextureMove5ItemClick(platform::TObject*) { MovePatternToSet(5); }
    void TextureAddDocumentItemClick(platform::TObject* sender);
    void TextureDeleteItemClick(platform::TObject* sender);
    void TextureNameItemClick(platform::TObject* sender);
    void TextureFolderItemClick(platform::TObject* sender);
    void MovePatternToSet(int32_t set);
    void ViewPatternItemClick(platform::TObject* sender);
    void ViewPatternNormalItemClick(platform::TObject* sender);
    void ViewPatternListItemClick(platform::TObject* sender);
    void ViewPatternCatalogueItemClick(platform::TObject* sender);
    void ViewPatternPreviewItemClick(platform::TObject* sender);
    void ApplyPatternPreview();
    void UpdatePatternPreviewCursor();
    void HandlePatternViewResult(const TViewAction& result);
    void DropPatternFiles(const std::vector<std::string>& files);
    // The selected pattern made the paste source of the paste dialog; false when it cannot be read,
    // with its reader's reason in *why (when given).
    bool LoadPasteSource(std::string* why = nullptr);

    void RedrawView();
    void FollowCurrentTool();
    void SetPage(int32_t newPage);
    void UpdateCaption();
    void ResetPosition();
    void SavePlacement();
    // Writes the six brush sets (a set's file deleted when it is empty); a failure is shown.
    bool SaveBrushSets();
    bool LoadBrushSets();
    void TrackPointerLeave();
    // Makes the selected brush of the current set the paint state's brush, and lets the brush size
    // window, the snap model, the canvas and the tool options follow.
    void ApplyCurrentBrush();
    void UpdateLabels();
    void UpdateSetCombos();
    void SelectNextBrush();
    void SelectPreviousBrush();
    void ApplyBrushPreview();
    void SaveBrushListPosition();
    void HandleBrushViewResult(const TBrushListEvent& result);
    // The preview box shows the no-entry cursor without a selected brush and the hand with one.
    void UpdatePreviewCursor();
    std::string GetBrushScriptFolder() const;
    std::string GetBrushBitmapFolder() const;
    // The tip picture of a bitmap brush; false, with the reason its reader gave in *why (when
    // given), when it cannot be read.
    bool LoadBrushBitmap(const std::string& path, std::string* why = nullptr);
    // The brush list of the set chosen in the combo box (set 0 when none is).
    CBrushList& CurrentList();
    int32_t CurrentSet() const;
};

extern TFormBrush* FormBrush;

// Pastes the selected screen tone of the brush window into the active layer through the paste
// dialog (the Edit menu's pattern fill, a second press on the selected pattern, the preview box).
void PastePattern(TFormBrush* window);

}  // namespace tavu
