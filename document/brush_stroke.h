// The stroke of the brush in use: the sampled stroke together with the brush definition it is
// drawn with (not owned).
#pragma once

#include "document/brush_info.h"

namespace tavu {

class CBrushStroke {
public:
    CBrushStroke() = default;
    ~CBrushStroke() = default;
    CBrushStroke(const CBrushStroke&) = delete;
    CBrushStroke& operator=(const CBrushStroke&) = delete;

    void SetBrushInfo(CBrushInfo* brush) { brushInfo = brush; }
    CBrushInfo* GetBrushInfo() const { return brushInfo; }

private:
    CBrushInfo* brushInfo = nullptr;
};

}  // namespace tavu
