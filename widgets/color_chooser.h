// The colour chooser every colour-editing dialog opens: the given colour preselected and 16 custom
// colours shared by every call and kept until the program ends (black at start, never saved).
#pragma once

#include <cstdint>

namespace platform {
class TForm;
}

namespace tavu {

// The dialog's option flags; every caller passes both, so the custom colours are shown at once.
constexpr uint32_t kChooseColorFullOpen = 0x002;
constexpr uint32_t kChooseColorAnyColor = 0x100;

// colour is a 0x00BBGGRR word (its low 24 bits are preselected). True and the chosen colour when the
// user confirms; false, with colour untouched, when the user cancels or the dialog fails.
bool ChooseColorDialog(platform::TForm* owner, uint32_t flags, uint32_t& colour);

}  // namespace tavu
