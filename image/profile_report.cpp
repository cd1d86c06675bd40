/*
 * Turns the two counter blocks into a fixed list of labelled figures for the analysis grid. Most
 * are plain copies of a slot; the view figure, a rate and a mean are worked out first and end as
 * whole numbers cut toward zero.
 */
#include "image/profile_report.h"

namespace tavu {

std::vector<TProfileRow> ProfileRows(const TProfileCountersMA& ma, const TProfileCountersLA& la, uint32_t now) {
    // A total of clock ticks per second of the period, in thousands.
    const uint32_t elapsed = now - la.baseTime;
    // Taken in double, then cut: 5,000,000 ticks over 2000 ms become 2,500,000 a second, listed as
    // 2500.
    const int64_t listupRate =
        elapsed == 0 ? 0 : int64_t(double(la.totalClock[3]) * (1000.0 / double(elapsed))) / 1000;
    // 10 ticks over 3 calls give 3.
    const int64_t hitTest = la.calls[4] == 0 ? 0 : la.totalClock[4] / la.calls[4];
    // Numbers 7, 14, 21 and 24 are left out, so look a row up by its number, not by its position
    // in the vector.
    return {
        {1, "MA_OBJECTDRAW", ma.totalTime[10]},
        {2, "MA_OBJECTDRAW_SUBDIV", ma.totalTime[11]},
        {3, "MA_OBJECTDRAW_RENDER", ma.totalTime[12]},
        {4, "MA_CANVAS", ma.totalTime[3]},
        {5, "MA_VIEW", ma.totalClock[20] / 1000 / 2500},
        {6, "MA_NAVI", ma.totalTime[2]},
        {8, "LA_POLYGON_RANGE", la.totalClock[1]},
        {9, "LA_POLYGON_EDGE", la.totalClock[2]},
        {10, "LA_POLYGON_LISTUP", listupRate},
        {11, "LA_POLYGON_HITTEST", hitTest},
        {12, "LA_POLYGON_SORT", la.totalClock[5]},
        {13, "LA_POLYGON_DRAWLINE", la.totalClock[6]},
        {15, "MA_WINDOW_NAVI", ma.totalClock[30]},
        {16, "MA_WINDOW_LAYER", ma.totalClock[31]},
        {17, "MA_WINDOW_OBJECT", ma.totalClock[32]},
        {18, "MA_HISTOGRAM", ma.totalClock[33]},
        {19, "MA_WINDOW_BRUSH", ma.totalClock[34]},
        {20, "MA_WINDOW_BRUSHCONTROL", ma.totalClock[35]},
        {22, "MA_BRUSH_ING", ma.totalClock[40]},
        {23, "MA_BRUSH_CLOSE", ma.totalClock[41]},
        {25, "LA_CIRCLE_ALL", la.totalClock[7]},
        {26, "LA_CIRCLE_AA", la.totalClock[8]},
        {27, "LA_CIRCLE_NA", la.totalClock[9]},
        {28, "LA_CIRCLE_INOUT", la.totalClock[10]},
        {29, "LA_CIRCLE_FADE", la.totalClock[11]},
    };
}

}  // namespace tavu
