// The nineteen filter items in menu order, with the depths of the active layer they act on.
#include "app/filter_menu_table.h"

namespace tavu {

// The rows are built on the first call and live until the program ends, so callers may keep the
// reference. Values are matched to the struct's fields by position: the order is 32, 8, 1, then
// the selection flag, and swapping two columns would still compile.
const std::vector<TFilterMenuRow>& FilterMenuRows() {
    static const std::vector<TFilterMenuRow> rows = {
        // item                        32     8      1      without selection
        {"FilterColorLevelItem",       true,  true,  false, false},
        {"FilterColorTonecurveItem",   true,  true,  false, false},
        {"FilterColorChannelItem",     true,  false, false, false},
        {"FilterColorHSVItem",         true,  false, false, false},
        {"FilterColorBalanceItem",     true,  false, false, false},
        {"FilterColorMonoYItem",       true,  false, false, false},
        {"FilterColorMonoRGBItem",     true,  false, false, false},
        {"FilterColorPosterItem",      true,  true,  false, false},
        {"FilterColorReductionItem",   true,  false, false, true},
        {"FilterBlurGaussItem",        true,  true,  false, false},
        {"FilterBlurMotionItem",       true,  true,  false, false},
        {"FilterBlurRadialItem",       true,  true,  false, false},
        {"FilterPixelMosaicItem",      true,  true,  false, false},
        {"FilterPixelNoiseItem",       true,  true,  true,  false},
        {"FilterDrawConcentItem",      true,  true,  true,  false},
        {"FilterDrawRyusenItem",       true,  true,  true,  false},
        {"FilterDrawUniItem",          true,  true,  true,  false},
        {"FilterDrawCloudItem",        true,  true,  false, false},
        {"FilterDrawSandItem",         true,  true,  false, false},
    };
    return rows;
}

// A selection matters for 32-bit layers alone. FilterColorReductionItem on kind 2 gives true &&
// !(true && false), so true with nothing selected, and false once something is.
// FilterPixelNoiseItem on kind 0 returns on1, true either way. Kind 3 and any unknown number end
// in the default, so nothing is offered.
bool FilterOffered(const TFilterMenuRow& row, uint8_t layerKind, bool hasSelection) {
    switch (layerKind) {
        case 0: return row.on1;
        case 1: return row.on8;
        case 2: return row.on32 && !(row.withoutSelection && hasSelection);
        default: return false;
    }
}

}  // namespace tavu
