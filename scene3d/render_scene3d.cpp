#include "scene3d/render_scene3d.h"

namespace tavu {

// The line renderer of the 3D objects goes here; until it does, a scene leaves both images as
// they are, so a 3D object shows as its white viewport.
void RenderScene3D(CScene3D& scene, CImage32& lines, CImage32& marks, const NRECT& viewport) {
    (void)scene;
    (void)lines;
    (void)marks;
    (void)viewport;
}

}  // namespace tavu
