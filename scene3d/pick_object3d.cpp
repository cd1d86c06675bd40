#include "scene3d/pick_object3d.h"

#include <vector>

#include "scene3d/objects3d_list.h"
#include "scene3d/scene3d.h"

namespace tavu {

namespace {

// The part of the face at or beyond the near plane, so that corners behind the camera, which
// would project mirrored, never shape the outline tested.
std::vector<CVector3> ClipToNear(const CVector3* q, int32_t n, double nearZ) {
    std::vector<CVector3> kept;
    for (int32_t k = 0; k < n; ++k) {
        const CVector3& a = q[k];
        const CVector3& b = q[(k + 1) % n];
        const bool aIn = a.z >= nearZ, bIn = b.z >= nearZ;
        if (aIn) kept.push_back(a);
        if (aIn == bIn) continue;
        // A crossing at an end is that end, which is kept once.
        const double t = (nearZ - a.z) / (b.z - a.z);
        if (t > 0 && t < 1) kept.push_back(a + (b - a) * t);
    }
    return kept;
}

// Strictly inside: the point lies on the same side of every edge; on an edge line it is not.
bool Contains(const std::vector<CVector2<double>>& outline, double x, double y) {
    bool negative = false, positive = false;
    for (size_t k = 0; k < outline.size(); ++k) {
        const CVector2<double>& p = outline[k];
        const CVector2<double>& q = outline[(k + 1) % outline.size()];
        const double s = (p.x - x) * (q.y - y) - (p.y - y) * (q.x - x);
        if (s < 0)
            negative = true;
        else if (s > 0)
            positive = true;
        else
            return false;
    }
    return negative != positive;
}

}  // namespace

int32_t PickObject3D(CScene3D& scene, const NRECT& rect, int32_t x, int32_t y) {
    const CObjects3DList* list = scene.objects;
    if (!list) return -1;
    scene.SetViewRect(rect);
    const CMatrix4 view = scene.GetViewMatrix();
    double best = 999999999.9;
    int32_t result = -1;
    std::vector<CVector2<double>> outline;
    for (int32_t i = 0; i < list->Count(); ++i) {
        const CObject3D& object = *list->objects.Get(i);
        if (object.type == CObject3D::kCamera || !object.visible || object.IsStage()) continue;
        const CMatrix4 modelView = scene.GetModelMatrix(object) * view;
        for (const CFace3D& face : object.faces.faces) {
            CVector3 q[4];
            const int32_t n = TransformFace(object, face, modelView, q);
            if (n == 0) continue;
            double depth = 0;
            for (int32_t k = 0; k < n; ++k) depth += q[k].z;
            depth *= n == 3 ? 1.0 / 3 : 0.25;
            if (!(depth < best && depth >= scene.nearZ)) continue;
            outline.clear();
            for (const CVector3& corner : ClipToNear(q, n, scene.nearZ)) outline.push_back(scene.Project(corner));
            if (outline.size() >= 3 && Contains(outline, x, y)) {
                result = i;
                best = depth;
            }
        }
    }
    return result != -1 ? result : list->FindStage();
}

}  // namespace tavu
