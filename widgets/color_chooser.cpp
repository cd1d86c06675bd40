#include "widgets/color_chooser.h"

#include "platform/services_color_dialog.h"

namespace tavu {

bool ChooseColorDialog(platform::TForm* owner, uint32_t flags, uint32_t& colour) {
    // The chooser always opens with its custom part and any colour allowed; the flags say nothing more.
    (void)flags;
    uint32_t chosen = colour & 0xFFFFFF;
    if (!platform::ChooseColorDialog(owner, chosen)) return false;
    colour = chosen;
    return true;
}

}  // namespace tavu
