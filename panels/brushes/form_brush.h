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
#include "platform/forms_form.h"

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

class TFormBrush : public platform::TForm {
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
    // Why the current brush cannot paint as defined (its tip picture did not load); shown in the status
    // bar while no brush is hovered.
    std::string brushNotice;
    bool visibleFlag = false;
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
    std::string GetBrushScriptFolder() const;
    std::string GetBrushBitmapFolder() const;
    bool LoadBrushBitmap(const std::string& path);
    // The brush list of the set chosen in the combo box (set 0 when none is).
    CBrushList& CurrentList();
    int32_t CurrentSet() const;
};

extern TFormBrush* FormBrush;

}  // namespace tavu
