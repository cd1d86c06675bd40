#include "scene3d/render_scene3d.h"

namespace tavu {

// No line renderer for the 3D objects yet: both images are left as they are.
void RenderScene3D(CScene3D& scene, CImage32& lines, CImage32& marks, const NRECT& viewport) {
    (void)scene;
    (void)lines;
    (void)marks;
    (void)viewport;
}

}  // namespace tavu
