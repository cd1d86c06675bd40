// The strokes a document window drew most recently, kept for the stroke analysis window: each a
// copy of the samples the stroke sampling accepted. Strokes drawn close together in time form one
// list; a pause of the hold time or longer starts a new one.
#pragma once

#include <cstdint>
#include <vector>

#include "document/stroke.h"

namespace tavu {

using TStrokeList = std::vector<std::vector<TStrokePoint>>;

class CStrokeAnalyzer {
public:
    // Oldest first.
    TStrokeList strokes;
    // A stroke starting this many milliseconds or more after the last sample of the previous one
    // first clears the list; 0 never clears it.
    uint32_t holdTime = 1000;
    // The list keeps at most this many strokes, dropping the oldest, so that an analyser that
    // never clears cannot grow without end.
    static constexpr size_t kMaxStrokes = 10000;

    CStrokeAnalyzer() = default;
    ~CStrokeAnalyzer() = default;

    // Destroys every recorded stroke and releases the list's storage; holdTime stays.
    void Clear();
    // Records a finished stroke (an empty one as an empty entry).
    void AddStroke(const std::vector<TStrokePoint>& points);
};

}  // namespace tavu
