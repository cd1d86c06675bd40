// The stroke analysis window: the strokes the active document window drew most recently, one row
// each (pressure along the stroke, pen tilt and direction), with a menu that sets how long a pause
// starts a new list and clears the list.
#pragma once

#include <cstdint>
#include <memory>

#include "panels/brushes/view_stroke.h"
#include "platform/forms_form.h"

namespace platform {
class TMainMenu;
class TMenuItem;
class TScrollBar;
class TStatusBar;
}  // namespace platform

namespace tavu {

class CStrokeAnalyzer;

class TFormStrokeAnalyze : public platform::TForm {
public:
    TFormStrokeAnalyze();
    ~TFormStrokeAnalyze() override;

    platform::TStatusBar* StatusBar;
    platform::TScrollBar* ScrollBarY;
    platform::TMainMenu* MainMenu;
    platform::TMenuItem* AnalyzerItem;
    platform::TMenuItem* AnalyzeTimeItem;
    platform::TMenuItem* AnalyzeHoldItem;
    platform::TMenuItem* Analyze30Item;
    platform::TMenuItem* Analyze10Item;
    platform::TMenuItem* Analyze3Item;
    platform::TMenuItem* Analyze1Item;
    platform::TMenuItem* AnalyzeClearItem;
    platform::TMenuItem* AnalyzeExportItem;
    platform::TMenuItem* ViewItem;

    // The rows; owned, made when the window is created.
    std::unique_ptr<CMangaViewStroke> view;

    void FormCreate(platform::TObject* sender);
    void FormDestroy(platform::TObject* sender);
    void FormResize(platform::TObject* sender);
    void FormPaint(platform::TObject* sender);
    void ScrollBarYScroll(platform::TObject* sender);
    void FormMouseWheelDown(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                            bool& handled);
    void FormMouseWheelUp(platform::TObject* sender, platform::TShiftState shift, platform::TPoint pos,
                          bool& handled);
    void AnalyzeClearItemClick(platform::TObject* sender);
    void AnalyzerItemClick(platform::TObject* sender);
    void AnalyzeHoldItemClick(platform::TObject* sender);
    void Analyze30ItemClick(platform::TObject* sender);
    void Analyze10ItemClick(platform::TObject* sender);
    void Analyze3ItemClick(platform::TObject* sender);
    void Analyze1ItemClick(platform::TObject* sender);
    void UncheckTimeItems();

    void Redraw();
    void PlaceDefault();
    void SavePlacement();

private:
    void SetHoldTime(uint32_t ms);
};

extern TFormStrokeAnalyze* FormStrokeAnalyze;

// The analyser of the active document window, or null.
CStrokeAnalyzer* HostActiveStrokeAnalyzer();

}  // namespace tavu
