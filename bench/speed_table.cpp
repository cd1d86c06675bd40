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
     "BM_PageNormalOntoAnyVersusPixmanOver/layers:0", "time_ratio", 1.5, false,
     "premultiplied source, no division"},
    {"nearest scaled blit from a tile grid at 25 %, copy", "pixman nearest SRC",
     "BM_BltTilesScaledVsPixman/percent:25/mode:0", "ratio", 1.1, false},
    {"nearest scaled blit from a tile grid at 25 %, mode 25", "pixman nearest OVER",
     "BM_BltTilesScaledVsPixman/percent:25/mode:25", "ratio", 1.1, false},
    {"tile grid to image copy", "memcpy", "BM_TileCopyTileToImage", "ratio", 1.2, false},
    {"TransformFrom turned 30 degrees", "pixman affine bilinear", "BM_TransformTurnedVsPixman", "ratio", 1.0,
     false},
    {"DrawRotated turned 30 degrees", "pixman affine bilinear", "BM_DrawRotatedVsPixman", "ratio", 1.0, false},
    {"motion blur 50, 32-bit page, one thread", "libvips conv, one thread", "BM_Motion50/bits:32/threads:1",
     "ratio", 1.0, false},
    {"motion blur 50, 32-bit page, three threads", "libvips conv, 3 threads", "BM_Motion50/bits:32/threads:3",
     "ratio", 1.0, false},
    {"motion blur 50, 8-bit page, one thread", "libvips conv, one thread", "BM_Motion50/bits:8/threads:1", "ratio",
     1.0, false},
    {"motion blur 50, 8-bit page, three threads", "libvips conv, 3 threads", "BM_Motion50/bits:8/threads:3",
     "ratio", 1.0, false},
    {"open an A4 PNG, from the call to the page shown", "libvips decode to memory", "BM_OpenPagePng", "ratio", 1.5,
     false},
    {"open an A4 JPEG, from the call to the page shown", "libvips decode to memory", "BM_OpenPageJpeg", "ratio",
     1.5, false},
    {"open an A4 TIFF, from the call to the page shown", "libvips decode to memory", "BM_OpenPageTiff", "ratio",
     1.5, false},
    {"open an A4 PSD, from the call to the page shown", "libvips decode to memory", "BM_OpenPagePsd", "ratio", 1.5,
     false, "its ImageMagick loader"},
    {"airbrush radius 50, dabs per second", "libmypaint, one thread", "BM_StrokeVersusLibMyPaint/Airbrush50",
     "dab_rate_ratio", 1.0, true, "plain round dabs"},
    {"peak memory, 10 half-painted page layers", "10 pixman images of the page",
     "BM_PeakMemoryTenLayersVersusPixman/tiles_only:0", "ratio", 1.0, false,
     "no reduced levels, no undo copy"},
};

const size_t kTableRowCount = sizeof(kTableRows) / sizeof(kTableRows[0]);

}  // namespace tavu::bench
