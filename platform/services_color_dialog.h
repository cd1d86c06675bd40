// The colour chooser with 16 custom colours shared by every call and kept while the program runs
// (black at start, never saved). Colours are 0x00BBGGRR words.
#pragma once

#include <cstdint>

namespace platform {

class TForm;

// Preselects colorref; true and the chosen colour when the user confirms, false and colorref unchanged
// otherwise.
bool ChooseColorDialog(TForm* owner, uint32_t& colorref);
uint32_t CustomColor(int index);
void SetCustomColor(int index, uint32_t colorref);

// Tests: the next dialog answers this instead of showing; customIndex >= 0 also stores the colour as
// that custom colour, as a user defining one does.
struct TScriptedColorAnswer {
    bool ok = false;
    uint32_t colorref = 0;
    int customIndex = -1;
};
void PushScriptedColorAnswer(const TScriptedColorAnswer& answer);

}  // namespace platform
