#include "scene3d/object3d.h"

namespace tavu {

void CObject3D::Assign(const CObject3D* source) {
    if (!source || source == this) return;
    type = source->type;
    camera = source->camera;
    box = source->box;
    plane = source->plane;
    stage = source->stage;
    roof = source->roof;
    stairway = source->stairway;
    mesh = source->mesh;
    name = source->name;
    px = source->px;
    py = source->py;
    pz = source->pz;
    ry = source->ry;
    rx = source->rx;
    rz = source->rz;
    billboard = source->billboard;
    divlong = source->divlong;
    divshort = source->divshort;
    color = source->color;
    visible = source->visible;
    // The geometry is taken over as it stands: for a primitive it is what its parameters build,
    // for a mesh it is the file's.
    vertices.Assign(source->vertices);
    faces.Assign(source->faces);
}

}  // namespace tavu
