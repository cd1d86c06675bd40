/*
 * Builds one fixed, ordered list of table rows, each pairing a benchmark run's name with the
 * counter to read from it and an aim. Two constant arrays hold the rows written out by hand. The
 * rows about opening a page are generated between them, since they repeat one pattern over
 * formats, pages and thread counts. A row holds bare char pointers, so generated text is kept in
 * storage that lasts as long as the list. The list is put together on the first call of TableRows,
 * and later calls return the same vector.
 */
#include "bench/speed_table.h"

#include <deque>
#include <iterator>
#include <string>

namespace tavu::bench {

namespace {

// The rows printed before those of opening a page, and after.
const TTableRow kRowsBefore[] = {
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
     "BM_PageNormalOntoAnyVersusPixmanOver/layers:0", "time_ratio", 1.0, false,
     "premultiplied source, no division"},
    {"nearest scaled blit from a tile grid at 25 %, copy", "pixman nearest SRC",
     "BM_BltTilesScaledVsPixman/percent:25/mode:0", "ratio", 1.1, false},
    {"nearest scaled blit from a tile grid at 25 %, mode 25", "pixman nearest OVER",
     "BM_BltTilesScaledVsPixman/percent:25/mode:25", "ratio", 1.1, false},
    {"tile grid to image copy", "memcpy", "BM_TileCopyTileToImage", "ratio", 1.2, false},
    {"TransformFrom turned 30 degrees", "pixman affine bilinear", "BM_TransformTurnedVsPixman", "ratio", 1.0,
     false},
    {"DrawRotated turned 30 degrees", "pixman affine bilinear", "BM_DrawRotatedVsPixman", "ratio", 1.0, false},
    {"tile grid turned 30 degrees into a tile grid", "pixman affine bilinear", "BM_TurnedGridVsPixman", "ratio",
     1.0, false, "into a plain image"},
    {"motion blur 50, 32-bit page, one thread", "libvips conv, one thread", "BM_Motion50/bits:32/threads:1",
     "ratio", 1.0, false},
    {"motion blur 50, 32-bit page, three threads", "libvips conv, 3 threads", "BM_Motion50/bits:32/threads:3",
     "ratio", 1.0, false},
    {"motion blur 50, 8-bit page, one thread", "libvips conv, one thread", "BM_Motion50/bits:8/threads:1", "ratio",
     1.0, false},
    {"motion blur 50, 8-bit page, three threads", "libvips conv, 3 threads", "BM_Motion50/bits:8/threads:3",
     "ratio", 1.0, false},
};

// The dab rate is better when higher, so its aim is a floor, while the memory aim is a ceiling: a
// ratio of 1.2 meets the first and misses the second.
const TTableRow kRowsAfter[] = {
    {"airbrush radius 50, dabs per second", "libmypaint, one thread", "BM_StrokeVersusLibMyPaint/Airbrush50",
     "dab_rate_ratio", 1.0, true, "plain round dabs"},
    {"peak memory, 10 half-painted page layers", "10 pixman images of the page",
     "BM_PeakMemoryTenLayersVersusPixman/tiles_only:0", "ratio", 1.0, false,
     "no reduced levels, no undo copy"},
};

// The rows of opening a page (bench/open_page_bench.cpp): for each format and page, the first open
// of a fresh process on one thread and on the default threads, the peak memory of the latter, and
// the warm opens of one process; then the fixed cost of an open.
void AddOpenRows(std::vector<TTableRow>* rows) {
    // Rows point into these strings. A deque leaves its elements in place when it grows at the
    // end, whereas a vector would move them, and with them the characters of short strings stored
    // inside the object. Being static, the strings outlive this call.
    static std::deque<std::string> texts;
    auto keep = [](std::string text) { return texts.emplace_back(std::move(text)).c_str(); };
    const char* formats[] = {"Png", "Jpeg", "Tiff", "Psd"};
    const char* pages[] = {"comic page", "pencil scan", "painted page", "photo-like page"};
    // f indexes formats and also picks the printed name and the peer note below, so a new format
    // needs all of these and the loop bound changed together.
    for (int f = 0; f < 4; ++f) {
        const std::string format = f == 0 ? "PNG" : f == 1 ? "JPEG" : f == 2 ? "TIFF" : "PSD";
        const char* peerWork = f == 3 ? "its ImageMagick loader" : nullptr;
        for (int p = 0; p < 4; ++p) {
            const std::string what = "A4 " + format + " " + pages[p];
            // One digit is enough for pages 0 to 9; p = 2 gives "/page:2".
            const std::string args = std::string("/page:") + char('0' + p);
            // Only the stem of a run name, to which each row adds its thread count: f = 0 and p =
            // 2 give "BM_FirstOpenPagePng/page:2", then "/threads:1".
            const char* first = keep(std::string("BM_FirstOpenPage") + formats[f] + args);
            const char* warm = keep(std::string("BM_WarmOpenPage") + formats[f] + args);
            rows->push_back({keep("first open of an " + what + ", shown, one thread"), "libvips decode, one thread",
                             keep(std::string(first) + "/threads:1"), "ratio", 1.5, false, peerWork, "our_ms",
                             "vips_ms"});
            rows->push_back({keep("first open of an " + what + ", shown, default threads"),
                             "libvips decode, its threads", keep(std::string(first) + "/threads:0"), "ratio", 1.2,
                             false, peerWork, "our_ms", "vips_ms"});
            // Reads another counter of the same run as the row before. Its label says "that open",
            // so it has to stay directly after that row. There is no peer counter to show beside
            // it.
            rows->push_back({keep("peak memory of that open"), "the page's raw pixels",
                             keep(std::string(first) + "/threads:0"), "peak_ratio", 1.4, false,
                             "4 bytes a pixel, 1 for a grey layer", "peak_MB", nullptr});
            rows->push_back({keep("warm open of an " + what + ", one thread"), "libvips decode, one thread",
                             keep(std::string(warm) + "/threads:1"), "ratio", 1.2, false, peerWork, "our_ms",
                             "vips_ms"});
            rows->push_back({keep("warm open of an " + what + ", default threads"), "libvips decode, its threads",
                             keep(std::string(warm) + "/threads:0"), "ratio", 1.2, false, peerWork, "our_ms",
                             "vips_ms"});
        }
    }
    // t is both the thread argument and the choice of label, counting down so that one thread
    // comes before the default, as above. The counter is our own time, so the aim of 50 is in
    // milliseconds and not a ratio. These texts are literals and need no keep.
    for (int t = 1; t >= 0; --t)
        rows->push_back({t ? "first open of a 256 x 256 PNG, shown, one thread: milliseconds"
                           : "first open of a 256 x 256 PNG, shown, default threads: milliseconds",
                         "none: the fixed cost of an open", t ? "BM_FirstOpenSmall/threads:1" : "BM_FirstOpenSmall/threads:0",
                         "our_ms", 50, false, nullptr, "our_ms", "vips_ms"});
}

}  // namespace

const std::vector<TTableRow>& TableRows() {
    // The initialiser runs once, even if several threads make the first call together. The kept
    // strings are constructed while it runs, so at exit they are destroyed after the rows that
    // point to them.
    static const std::vector<TTableRow> rows = [] {
        std::vector<TTableRow> all(std::begin(kRowsBefore), std::end(kRowsBefore));
        AddOpenRows(&all);
        all.insert(all.end(), std::begin(kRowsAfter), std::end(kRowsAfter));
        return all;
    }();
    return rows;
}

}  // namespace tavu::bench
