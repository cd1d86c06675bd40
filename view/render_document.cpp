// The whole document composed into one picture without a window, for the navigator, thumbnails
// and export: every layer read from its mip level for the zoom (scaled by what remains), vector
// layers from their reduced pictures, on white. No selection, overlay, grid or preview.
#include "view/render_document.h"

#include <cmath>

#include "document/manga_engine.h"
#include "image/mip_level.h"
#include "image/mip_level1.h"
#include "view/clip_group_pass.h"
#include "view/compose_steps.h"
#include "view/layer_source.h"
#include "view/manga_view.h"

namespace tavu {

// Walks the layers from index 0 upward and records their drawing as steps, which run together at
// the end against the target and a group picture of the same size. For each layer the clip group
// pass decides the role, and from it the picture drawn onto and the blend operation; it is then
// told which rectangle was covered. The second function wraps this for callers that have only a
// document, using a temporary view and the document's own reduced picture between layers and
// target. Both return without drawing when given a null argument.
void RenderDocumentAtZoom(CMangaView* view, CImage32* target, double zoom) {
    if (!view || !view->document || !target) return;
    CMangaEngine& doc = *view->document;
    CMangaViewInfo transform(view);
    transform.SetZoomClamped(zoom);
    transform.SetOffsetRaw(0, 0);
    // Read back after clamping, so level choice and placement use the same zoom even when the
    // requested one was out of range.
    const double z = transform.zoom;
    CImage32 group;
    group.Resize(target->width, target->height);
    CComposeSteps steps;
    steps.Fill(NRECT(0, 0, target->width, target->height), 0xFFFFFFFFu);
    CClipGroupPass pass(&steps, NRECT(0, 0, group.width, group.height));
    double ls = 1, residual = 1;
    const int32_t level = SelectMipLevel(z, &ls, &residual);
    double ls1 = 1, residual1 = 1;
    const int32_t level1 = SelectMipLevel1(z, &ls1, &residual1);
    const int32_t count = doc.GetLayerCount();
    for (int32_t i = 0; i < count; ++i) {
        CMangaLayer& layer = *doc.GetLayerAt(i);
        const CClipGroupPass::ERole role = pass.Begin(doc, i, layer);
        const CComposeSteps::EOnto onto = CClipGroupPass::Onto(role);
        const TBltInfo32 op = pass.Op(role, CClipGroupPass::LayerOp(layer), CClipGroupPass::MaskOp(layer));
        double fx, fy;
        transform.CanvasToBufferAt(0, 0, layer.prop.ofsx, layer.prop.ofsy, &fx, &fy);
        // Floor keeps negative positions consistent: -1.5 becomes -2, where a bare cast would give
        // -1.
        const int32_t x = int32_t(std::floor(fx)), y = int32_t(std::floor(fy));
        if (layer.prop.visible) {
            if (layer.IsVector()) {
                const CImage32& image = layer.vectorImage;
                // Drawn at its own size with no residual scaling, so it fits only if it was
                // prepared for this zoom.
                steps.DrawImage(onto, op, &image, x, y, 0, 0, image.width, image.height);
                pass.Drawn(role, PlacedRect(target->width, target->height, x, y, image.width, image.height));
            } else {
                const bool bits = layer.kind == CMangaLayer::kKind1;
                const int32_t lv = bits ? level1 : level;
                const double r = bits ? residual1 : residual;
                const TLayerSource source = LayerLevelSource(layer, LayerDepth(layer, false), lv);
                if (!source.IsEmpty()) {
                    const int32_t w = source.Width(), h = source.Height();
                    if (r != 1)
                        steps.DrawScaled(onto, op, source, x, y, w * r, h * r, 0, 0, w, h);
                    else
                        steps.Draw(onto, op, source, x, y, 0, 0, w, h);
                    // The extra pixel covers a fractional edge: 301 wide at 0.6 is 180.6, reported
                    // as 181.
                    pass.Drawn(role, PlacedRect(target->width, target->height, x, y, int32_t(w * r) + 1,
                                                int32_t(h * r) + 1));
                }
            }
        }
        // Reached for hidden and empty layers too, so each Begin has its End.
        pass.End(i, count, role);
    }
    steps.Run(target, &group);
}

void RenderDocumentImage(CMangaEngine* document, CImage32* target) {
    if (!document || !target) return;
    CMangaView view;
    view.SetDocument(document);
    CImage32 navigator;
    // Kept aside because the document's navigator is resized to the target below; the copy is put
    // back last.
    navigator.Copy(document->naviImage);
    document->SetNavigatorSize(target->width, target->height);
    RenderDocumentAtZoom(&view, &document->reducedImage, document->reducedScale);
    target->ResampleFrom(document->reducedImage, 1, nullptr);
    document->naviImage.Copy(navigator);
}

}  // namespace tavu
