#include "bench/speed_table.h"

namespace tavu::bench {

const TTableRow kTableRows[] = {
    {"redraw 1920 x 1080, 10 layers, zoom 1, vector-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:0/zoom%:100/deg:0/threads:0", "ratio", 15, false},
    {"redraw 1920 x 1080, 10 layers, zoom 1, bitmap-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:1/zoom%:100/deg:0/threads:0", "ratio", 15, false},
    {"the same at zoom 0.3, vector-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:0/zoom%:30/deg:0/threads:0", "ratio", 15, false},
    {"the same at zoom 0.3, bitmap-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:1/zoom%:30/deg:0/threads:0", "ratio", 15, false},
    {"the same turned 30 degrees, vector-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:0/zoom%:100/deg:30/threads:0", "ratio", 30, false},
    {"the same turned 30 degrees, bitmap-priority", "memcpy of the window",
     "BM_ViewFullRedraw/bitmap:1/zoom%:100/deg:30/threads:0", "ratio", 30, false},
    {"mode 25 onto a translucent page, random pixels", "pixman OVER",
     "BM_PageNormalOntoAnyVersusPixmanOver/layers:0", "time_ratio", 1.5, false},
    {"nearest scaled blit from a tile grid at 25 %, copy", "pixman nearest SRC",
     "BM_BltTilesScaledVsPixman/percent:25/mode:0", "ratio", 1.1, false},
    {"nearest scaled blit from a tile grid at 25 %, mode 25", "pixman nearest OVER",
     "BM_BltTilesScaledVsPixman/percent:25/mode:25", "ratio", 1.1, false},
    {"tile grid to image copy", "memcpy", "BM_TileCopyTileToImage", "ratio", 1.3, false},
    {"TransformFrom turned 30 degrees", "pixman affine bilinear", "BM_TransformTurnedVsPixman", "ratio", 1.0,
     false},
    {"DrawRotated turned 30 degrees", "pixman affine bilinear", "BM_DrawRotatedVsPixman", "ratio", 1.0, false},
    {"airbrush radius 50, dabs per second", "libmypaint, one thread", "BM_StrokeVersusLibMyPaint/Airbrush50",
     "dab_rate_ratio", 1.0, true},
    {"peak memory, 10 half-painted page layers", "10 pixman images of the page",
     "BM_PeakMemoryTenLayersVersusPixman/tiles_only:0", "ratio", 1.0, false},
};

const size_t kTableRowCount = sizeof(kTableRows) / sizeof(kTableRows[0]);

}  // namespace tavu::bench
