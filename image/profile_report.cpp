#include "image/profile_report.h"

namespace tavu {

std::vector<TProfileRow> ProfileRows(const TProfileCountersMA& ma, const TProfileCountersLA& la, uint32_t now) {
    // A total of clock ticks per second of the period, in thousands.
    const uint32_t elapsed = now - la.resetTime;
    const int64_t listupRate =
        elapsed == 0 ? 0 : int64_t(double(la.clockTotal[3]) * (1000.0 / double(elapsed))) / 1000;
    const int64_t hitTest = la.count[4] == 0 ? 0 : la.clockTotal[4] / la.count[4];
    return {
        {1, "MA_OBJECTDRAW", ma.msTotal[10]},
        {2, "MA_OBJECTDRAW_SUBDIV", ma.msTotal[11]},
        {3, "MA_OBJECTDRAW_RENDER", ma.msTotal[12]},
        {4, "MA_CANVAS", ma.msTotal[3]},
        {5, "MA_VIEW", ma.clockTotal[20] / 1000 / 2500},
        {6, "MA_NAVI", ma.msTotal[2]},
        {8, "LA_POLYGON_RANGE", la.clockTotal[1]},
        {9, "LA_POLYGON_EDGE", la.clockTotal[2]},
        {10, "LA_POLYGON_LISTUP", listupRate},
        {11, "LA_POLYGON_HITTEST", hitTest},
        {12, "LA_POLYGON_SORT", la.clockTotal[5]},
        {13, "LA_POLYGON_DRAWLINE", la.clockTotal[6]},
        {15, "MA_WINDOW_NAVI", ma.clockTotal[30]},
        {16, "MA_WINDOW_LAYER", ma.clockTotal[31]},
        {17, "MA_WINDOW_OBJECT", ma.clockTotal[32]},
        {18, "MA_HISTOGRAM", ma.clockTotal[33]},
        {19, "MA_WINDOW_BRUSH", ma.clockTotal[34]},
        {20, "MA_WINDOW_BRUSHCONTROL", ma.clockTotal[35]},
        {22, "MA_BRUSH_ING", ma.clockTotal[40]},
        {23, "MA_BRUSH_CLOSE", ma.clockTotal[41]},
        {25, "LA_CIRCLE_ALL", la.clockTotal[7]},
        {26, "LA_CIRCLE_AA", la.clockTotal[8]},
        {27, "LA_CIRCLE_NA", la.clockTotal[9]},
        {28, "LA_CIRCLE_INOUT", la.clockTotal[10]},
        {29, "LA_CIRCLE_FADE", la.clockTotal[11]},
    };
}

}  // namespace tavu
