/*
 * Gives each layer a role and records clearing and flushing for one clipping group at a time. A
 * layer passes through Begin, Op, Drawn and End in that order. The groups share dirty_: it limits
 * a group's flush, then tells the next group what to clear.
 */
#include "view/clip_group_pass.h"

#include <algorithm>

#include "document/manga_engine.h"
#include "image/blt_info.h"

namespace tavu {

namespace {
constexpr int8_t kMaskMode = 21;
constexpr int8_t kMaskInverseMode = 22;
}  // namespace

NRECT PlacedRect(int32_t targetW, int32_t targetH, int32_t x, int32_t y, int32_t w, int32_t h) {
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    // Sums are 64-bit so that x + w cannot overflow; x = -20, w = 100, targetW = 50 gives columns
    // 0 to 49.
    const int64_t x1 = std::min<int64_t>(int64_t(x) + w, targetW);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + h, targetH);
    if (x1 <= x0 || y1 <= y0) return NRECT();
    return NRECT(int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0));
}

TBltInfo32 CClipGroupPass::LayerOp(const CMangaLayer& layer) {
    TBltInfo32 op;
    op.mode = layer.GetBlendOp();
    op.opacity = layer.prop.alpha;
    op.color = layer.prop.color;
    return op;
}

TBltInfo32 CClipGroupPass::MaskOp(const CMangaLayer& layer) {
    TBltInfo32 op;
    op.mode = layer.prop.maskingType == 1 ? kMaskInverseMode : kMaskMode;
    op.opacity = layer.prop.alpha;
    return op;
}

CClipGroupPass::ERole CClipGroupPass::Begin(CMangaEngine& doc, int32_t index, const CMangaLayer& layer) {
    // A layer with both flags set counts as clipping.
    if (layer.prop.clipping) return ERole::kClip;
    if (layer.prop.masking) return ERole::kMask;
    // Must precede the changes below, since it uses the old groupOp_ and dirty_.
    Flush();
    if (!doc.HasVisibleClippedLayers(index)) return ERole::kBase;
    if (!dirty_.IsEmpty()) steps_->ClearGroup(dirty_);
    groupOp_ = TBltInfo32();
    groupOp_.mode = layer.GetBlendOp();
    // The base layer's alpha goes only here, so it applies once, to the finished group.
    groupOp_.opacity = layer.prop.alpha;
    groupBaseOp_ = TBltInfo32();
    groupBaseOp_.mode = kPaintOverMode;
    groupBaseOp_.color = layer.prop.color;
    dirty_.Clear();
    return ERole::kGroupStart;
}

TBltInfo32 CClipGroupPass::Op(ERole role, const TBltInfo32& layerOp, const TBltInfo32& maskOp) const {
    switch (role) {
        case ERole::kMask:
            return maskOp;
        case ERole::kGroupStart:
            return groupBaseOp_;
        default:
            return layerOp;
    }
}

void CClipGroupPass::Drawn(ERole role, const NRECT& changed) {
    if (role != ERole::kGroupStart) return;
    dirty_.Union(changed);
    pending_ = true;
}

void CClipGroupPass::End(int32_t index, int32_t count, ERole role) {
    // A base layer on top needs nothing here: Begin has already flushed the group below.
    if (index == count - 1 && (role == ERole::kClip || role == ERole::kMask)) Flush();
}

void CClipGroupPass::Flush() {
    if (!pending_) return;
    pending_ = false;
    // dirty_ is kept after the flush for the next Begin to clear.
    if (dirty_.IsEmpty()) return;
    steps_->FlushGroup(groupOp_, dirty_);
}

}  // namespace tavu
