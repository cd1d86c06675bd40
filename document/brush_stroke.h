// The stroke of the brush in use: the sampled stroke together with the brush definition it is
// drawn with (not owned).
#pragma once

#include "document/brush_info.h"
#include "document/stroke.h"

namespace tavu {

class CBrushStroke : public CStroke {
public:
    CBrushStroke() = default;
    ~CBrushStroke() override = default;

    void SetBrushInfo(CBrushInfo* brush) { brushInfo = brush; }
    CBrushInfo* GetBrushInfo() const { return brushInfo; }

private:
    CBrushInfo* brushInfo = nullptr;
};

}  // namespace tavu
