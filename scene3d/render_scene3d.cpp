#include "scene3d/render_scene3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "image/blend_pixel.h"
#include "image/safe_math.h"
#include "image/segment2d.h"
#include "scene3d/objects3d_list.h"

namespace tavu {

namespace {

constexpr double kFar = 999999999.9;

// A pair of view-space points along which a handle lies; unset while the first is zero.
struct THandleEdge {
    CVector3 a, b;
    void Set(const CVector3& p, const CVector3& q) {
        a = p;
        b = q;
    }
    bool IsSet() const { return a.x != 0 || a.y != 0 || a.z != 0; }
};

// Whether the triangle's corners run counter-clockwise on the image, which is how a face turned
// away from the camera shows. Corners behind the camera plane would project mirrored, so for
// them the same question is put to the view-space corners themselves: their determinant is
// positive exactly when the projected corners would run that way in front of the camera.
bool IsTurnedAway(const CScene3D& scene, const CVector3& q0, const CVector3& q1, const CVector3& q2) {
    if (CScene3D::InFront(q0) && CScene3D::InFront(q1) && CScene3D::InFront(q2)) {
        const CVector2<double> p0 = scene.Project(q0), p1 = scene.Project(q1), p2 = scene.Project(q2);
        return (p1.x - p0.x) * (p2.y - p1.y) - (p2.x - p1.x) * (p1.y - p0.y) < 0;
    }
    CVector3 n;
    n.Cross(q1, q2);
    return q0.x * n.x + q0.y * n.y + q0.z * n.z > 0;
}

// Depth key of the drawing order: stage planes first, then from the farthest to the nearest by
// the object's position carried through its own model matrix and the view (so the position
// counts twice, which the order of stored scenes has always followed).
double DepthKey(const CScene3D& scene, const CObject3D& object, const CMatrix4& view) {
    if (object.IsStage()) return kFar;
    const double z =
        CMatrix4::TransformPoint(scene.GetModelMatrix(object) * view, CVector3(object.px, object.py, object.pz)).z;
    return std::isnan(z) ? -std::numeric_limits<double>::infinity() : z;
}

// Both pairs of opposite edges of a quadrilateral face: parallel on the image they give their
// direction, else the point where their lines meet. Faces reaching behind the camera plane give
// none, since their corners do not project.
void RecordGuides(CScene3D& scene, const CVector3* q) {
    for (int32_t k = 0; k < 4; ++k)
        if (!CScene3D::InFront(q[k])) return;
    CVector2<double> P[4];
    for (int32_t k = 0; k < 4; ++k) P[k] = scene.Project(q[k]);
    const double tolerance = DegToRad(0.1);
    auto angle = [](const CVector2<double>& from, const CVector2<double>& to) {
        return SafeAtan2(to.y - from.y, to.x - from.x);
    };
    auto pair = [&](int32_t a0, int32_t a1, int32_t b0, int32_t b1) {
        const double first = angle(P[a0], P[a1]);
        if (std::fabs(first - angle(P[b0], P[b1])) < tolerance || std::fabs(first - angle(P[b1], P[b0])) < tolerance) {
            scene.parallelDirections.push_back(first);
            return;
        }
        CVector2<double> meet;
        if (IntersectLines(TSegment2D(P[a0].x, P[a0].y, P[a1].x, P[a1].y),
                           TSegment2D(P[b1].x, P[b1].y, P[b0].x, P[b0].y), &meet))
            scene.vanishingPoints.push_back(meet);
    };
    pair(0, 1, 2, 3);
    pair(1, 2, 3, 0);
}

// The division lines of a quadrilateral face: the longer of its first two edges gets `divlong`
// strips, the other `divshort`. On a square face the face's direction in the object decides:
// a face across the object's shortest extent gets `divlong` both ways.
void DrawDivisions(const CScene3D& scene, CImage32* image, const CObject3D& object, const CFace3D& face,
                   const CVector3* q, uint32_t colour) {
    const double d1 = (q[0] - q[1]).Length(), d2 = (q[1] - q[2]).Length();
    int32_t A = object.divlong, B = object.divshort;
    if (d1 < d2) std::swap(A, B);
    if (std::fabs(d1 - d2) < 0.1) {
        const CVertices3D& list = object.vertices;
        auto at = [&list](int32_t i) {
            const CVertex3D* v = list.GetVertex(i);
            return v ? CVector3(v->x, v->y, v->z) : CVector3();
        };
        const int32_t e1 = DominantAxis(at(face.idx0), at(face.idx1));
        const int32_t e2 = DominantAxis(at(face.idx1), at(face.idx2));
        const int32_t normalAxis = RemainingAxis(e1, e2);
        A = B = object.divshort;
        if (normalAxis == list.shortAxis) A = B = object.divlong;
        if (normalAxis == list.longAxis) A = B = object.divshort;
        if (list.flatAxis != -1) A = B = object.divshort;
    }
    scene.DrawDivisionLines(image, q[0], q[1], q[3], q[2], colour, A);
    scene.DrawDivisionLines(image, q[1], q[2], q[0], q[3], colour, B);
}

}  // namespace

void DrawObject3D(CScene3D& scene, CImage32* lines, const NRECT& rect, const CObject3D& object, bool selected) {
    if (!scene.objects || !lines || !object.visible || object.type == CObject3D::kCamera) return;
    scene.SetViewRect(rect);
    const CMatrix4 modelView = scene.GetModelMatrix(object) * scene.GetViewMatrix();
    uint32_t colour = object.color;
    if (scene.fadeUnselected && !selected) BlendPixelNormal(colour, 0xffffffff, 196);
    const bool mesh = object.type == CObject3D::kMesh;
    const bool cullable = scene.culling && (object.type == CObject3D::kBox || object.type == CObject3D::kRoof || mesh);
    THandleEdge handles[3];
    for (int32_t f = 0; f < object.faces.Count(); ++f) {
        const CFace3D& face = object.faces.faces[size_t(f)];
        CVector3 q[4];
        const int32_t n = TransformFace(object, face, modelView, q);
        if (n == 0) continue;
        if (selected && n == 4) {
            const bool plane = object.type == CObject3D::kPlane;
            const bool box = object.type == CObject3D::kBox;
            const bool roofOrStairs = object.type == CObject3D::kRoof || object.type == CObject3D::kStairway;
            if (plane || (box && f == 0) || (roofOrStairs && f == 1)) {
                handles[0].Set(q[0], q[1]);
                handles[2].Set(q[1], q[2]);
            }
            if (box && f == 1) handles[1].Set(q[0], q[1]);
        }
        if (cullable && IsTurnedAway(scene, q[0], q[1], q[2])) continue;
        for (int32_t k = 0; k < n; ++k) scene.DrawSegment(lines, q[k], q[(k + 1) % n], colour, mesh ? 1 : 2);
        if (n == 4 && !mesh) {
            DrawDivisions(scene, lines, object, face, q, colour);
            if (scene.recordGuides && selected) RecordGuides(scene, q);
        }
    }
    for (int32_t kind = 0; kind < 3; ++kind)
        if (handles[kind].IsSet()) scene.DrawHandle(lines, handles[kind].a, handles[kind].b, kind);
}

void DrawShadow3D(CScene3D& scene, CImage32* shadows, const NRECT& rect, const CObject3D& object, bool selected) {
    if (!scene.objects || !shadows || !object.visible || object.type == CObject3D::kCamera || object.IsStage())
        return;
    scene.SetViewRect(rect);
    CMatrix4 flatten;
    flatten.SetFlattenY();
    const CMatrix4 onGround = scene.GetModelMatrix(object) * flatten * scene.GetViewMatrix();
    const uint32_t colour = scene.fadeUnselected && !selected ? 0xff808080 : 0xff000000;
    for (const CFace3D& face : object.faces.faces) {
        CVector3 q[4];
        const int32_t n = TransformFace(object, face, onGround, q);
        if (n) scene.FillFace(shadows, q, n, colour);
    }
}

void RenderScene3D(CScene3D& scene, CImage32& lines, CImage32& shadows, const NRECT& rect) {
    const CObjects3DList* list = scene.objects;
    if (!list) return;
    scene.SetViewRect(rect);
    if (scene.recordGuides) {
        scene.vanishingPoints.clear();
        scene.parallelDirections.clear();
    }
    const CMatrix4 view = scene.GetViewMatrix();

    // The horizon: where a far point of the ground lands, drawn level but for the camera's roll.
    // A camera facing away from the usual far point takes one straight ahead of it instead.
    CVector3 far = CMatrix4::TransformPoint(view, CVector3(kFar, 0, kFar));
    if (!CScene3D::InFront(far)) {
        const CCamera3D& c = scene.camera;
        far = CMatrix4::TransformPoint(view, CVector3(c.eye.x - kFar * std::sin(c.ry), 0, c.eye.z + kFar * std::cos(c.ry)));
    }
    if (CScene3D::InFront(far)) {
        const double roll = scene.viewRoll;
        scene.viewRoll = 0;
        const double y = scene.Project(far).y;
        scene.viewRoll = roll;
        const double H = lines.height;
        if (-2 * H <= y && y < 2 * H) {
            const int32_t cx = rect.x + rect.width / 2, cy = rect.y + rect.height / 2;
            // Twice the width to each side, so the line crosses the picture whatever its roll.
            const double c = std::cos(-roll), s = std::sin(-roll);
            const double ax = -2.0 * rect.width, bx = 2.0 * rect.width, dy = y - cy;
            DrawThickLine(&lines, cx + ax * c - dy * s, cy + ax * s + dy * c, cx + bx * c - dy * s,
                          cy + bx * s + dy * c, 0xff000000, 96);
        }
    }

    std::vector<std::pair<double, const CObject3D*>> order;
    order.reserve(size_t(list->Count()));
    for (int32_t i = 0; i < list->Count(); ++i) {
        const CObject3D* object = list->objects.Get(i);
        order.emplace_back(DepthKey(scene, *object, view), object);
    }
    // Equal depths keep the list order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

    const CObject3D* current = list->objects.GetCurrent();
    for (const auto& entry : order) {
        const CObject3D& object = *entry.second;
        const bool selected = &object == current;
        DrawObject3D(scene, &lines, rect, object, selected);
        if (object.type == CObject3D::kMesh && selected && object.vertices.Count() > 0) {
            // The selected mesh is framed by its bounding box, which also gives its guides.
            double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
            object.vertices.GetBounds(&x0, &x1, &y0, &y1, &z0, &z1);
            const TMesh3DBlock& m = object.mesh;
            CObject3D frame;
            frame.color = object.color | 0xff000000;
            frame.SetBoxBounds(x0 * m.scaleX, x1 * m.scaleX, y0 * m.scaleY, y1 * m.scaleY, z0 * m.scaleZ, z1 * m.scaleZ);
            frame.px = object.px;
            frame.py = object.py;
            frame.pz = object.pz;
            frame.rx = object.rx;
            frame.ry = object.ry;
            frame.rz = object.rz;
            frame.billboard = object.billboard;
            frame.divlong = frame.divshort = 1;
            DrawObject3D(scene, &lines, rect, frame, true);
        }
        if (scene.shadowing) DrawShadow3D(scene, &shadows, rect, object, selected);
    }
}

}  // namespace tavu
