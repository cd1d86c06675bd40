/*
 * Keeps copies of finished strokes in one list, which a long pause empties and a full list trims
 * at the front.
 */
#include "brush/stroke_analyzer.h"

namespace tavu {

// Swapping with an empty temporary frees the capacity, which clear() would keep.
void CStrokeAnalyzer::Clear() { TStrokeList().swap(strokes); }

void CStrokeAnalyzer::AddStroke(const std::vector<TStrokePoint>& points) {
    if (!strokes.empty() && holdTime != 0 && !strokes.back().empty() && !points.empty()) {
        const uint32_t gap = points.front().time - strokes.back().back().time;
        if (gap >= holdTime) Clear();
    }
    if (strokes.size() >= kMaxStrokes) strokes.erase(strokes.begin());
    strokes.push_back(points);
}

}  // namespace tavu
