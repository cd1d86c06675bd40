// The clipping-group bookkeeping that every layer pass of the view shares. Layers go bottom to
// top; a layer that neither clips nor masks is a base layer. A base layer with visible clipped
// layers above it starts a group: it is drawn into the group picture (paint-over, in its own
// colour), clipping layers change the group's colours with their own mode, masking layers take
// alpha away, and the group goes onto the target with the base layer's mode and opacity before
// the next base layer, or after the last layer. Only the rectangle the group touched is cleared
// and flushed. The pass writes the clearing and flushing into the composition's steps, where
// the layers' own draws go too (view/compose_steps.h).
#pragma once

#include <cstdint>

#include "image/blt_info.h"
#include "image/image32.h"
#include "image/rect.h"
#include "view/compose_steps.h"

namespace tavu {

class CMangaEngine;
class CMangaLayer;

class CClipGroupPass {
public:
    enum class ERole : uint8_t { kClip, kMask, kBase, kGroupStart };

    // `area` is the group rectangle at the start: what the first group clears.
    CClipGroupPass(CComposeSteps* steps, const NRECT& area) : steps_(steps), dirty_(area) {}

    // The role of layer i, flushing a pending group before a base layer and starting a group.
    ERole Begin(CMangaEngine& doc, int32_t index, const CMangaLayer& layer);
    // Where a layer of that role is drawn, and with which record.
    static CComposeSteps::EOnto Onto(ERole role) {
        return role == ERole::kBase ? CComposeSteps::EOnto::kTarget : CComposeSteps::EOnto::kGroup;
    }
    TBltInfo32 Op(ERole role, const TBltInfo32& layerOp, const TBltInfo32& maskOp) const;
    // A layer of the role was drawn, touching `changed` of its picture.
    void Drawn(ERole role, const NRECT& changed);
    // After layer i: the group of a clipping or masking top layer is flushed.
    void End(int32_t index, int32_t count, ERole role);
    void Flush();

    // The layer's own record and its masking record.
    static TBltInfo32 LayerOp(const CMangaLayer& layer);
    static TBltInfo32 MaskOp(const CMangaLayer& layer);

private:
    CComposeSteps* steps_;
    NRECT dirty_;
    bool pending_ = false;
    TBltInfo32 groupOp_;
    TBltInfo32 groupBaseOp_;
};

// The rectangle of a picture of targetW x targetH that a source of size w x h placed at (x, y)
// can touch.
NRECT PlacedRect(int32_t targetW, int32_t targetH, int32_t x, int32_t y, int32_t w, int32_t h);

}  // namespace tavu
