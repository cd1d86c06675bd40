// The performance analysis window: once a second it lists the timing counters of the brush engine
// and the image core by name, then starts a new period by resetting both blocks. It is made hidden
// and the main window offers no way to show it; its timer runs all the same.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/forms_form.h"

namespace platform {
class TPageControl;
class TStatusBar;
class TStringGrid;
class TTabSheet;
class TTimer;
}  // namespace platform

namespace tavu {

class CConfigFile;

class TFormAnalyze : public platform::TForm {
public:
    // Placement is read from and written to config (may be null).
    explicit TFormAnalyze(CConfigFile* config);
    ~TFormAnalyze() override;

    platform::TPageControl* PageControl;
    platform::TTabSheet* TabSheetClock;
    platform::TStringGrid* StringGrid;
    platform::TStatusBar* StatusBar;
    platform::TTimer* Timer;

    // The millisecond clock the rates are measured with.
    std::function<uint32_t()> clock;

    void FormCreate(platform::TObject* sender);
    void TimerTimer(platform::TObject* sender);
    // The bottom-left corner of the primary screen's work area.
    void PlaceDefault();
    void SavePlacement();

private:
    CConfigFile* config_;
};

}  // namespace tavu
