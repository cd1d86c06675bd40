/*
 * Carries object points to image pixels and draws segments, faces and handles from them. A pass
 * begins with SetViewRect, which works out viewScale, focal and viewRoll; Project reads those
 * stored factors and not the camera, so a new angle or roll shows only after the next SetViewRect.
 * Points go through the model and view matrices, are tested against nearZ in view space, and are
 * then projected. A segment that crosses the near plane is cut there, but a face with one corner
 * too near is dropped whole.
 */
#include "scene3d/scene3d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "image/blend_pixel.h"
#include "image/blt_info.h"
#include "image/poly_fill.h"
#include "image/poly_fill_param.h"
#include "image/safe_math.h"

namespace tavu {

namespace {

// A tiny depth or huge coordinates can overflow the projection to infinity or NaN, so the drawing
// methods test their projected points with this and skip the item.
bool IsFinite(const CVector2<double>& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

// The projection factors stay as the last SetViewRect left them, so call it again before
// projecting with the copied camera.
void CScene3D::CopyCamera(const CScene3D& other) {
    camera.Assign(other.camera);
    culling = other.culling;
    shadowing = other.shadowing;
}

void CScene3D::SetViewRect(const NRECT& rect) {
    viewRect = rect;
    // For 640 x 480 the scaled sides are 64 and 48, their squares add up to 6400, and 10 times the
    // root gives a viewScale of 800.
    const double w = 0.1 * rect.width, h = 0.1 * rect.height;
    viewScale = w * w + h * h;
    if (viewScale > 0) viewScale = 10 * std::sqrt(viewScale);
    focal = 1.0;
    // The tangent of 90 degrees less half the angle is the cotangent of that half: an angle of 90
    // gives 1, and 60 gives about 1.73, a larger picture.
    if (camera.angle > 0 && camera.angle < 180) focal = std::tan(std::numbers::pi / 2 - DegToRad(camera.angle * 0.5));
    viewRoll = camera.rz;
}

CVector2<double> CScene3D::Project(const CVector3& p) const {
    double u = 0, v = 0;
    if (focal != 0 && p.z != 0) {
        const double k = 1 / (p.z / focal);
        u = p.x * k;
        v = p.y * k;
    }
    if (viewRoll != 0) {
        const double c = std::cos(viewRoll), s = std::sin(viewRoll);
        // Kept apart because the next line still needs the unturned u.
        const double turnedU = u * c - v * s;
        v = u * s + v * c;
        u = turnedU;
    }
    return {viewRect.x + viewRect.width * 0.5 + u * viewScale, viewRect.y + viewRect.height * 0.5 - v * viewScale};
}

bool CScene3D::ClipSegmentToNear(CVector3& a, CVector3& b) const {
    if (a.z < nearZ && b.z < nearZ) return false;
    if (a.z >= nearZ && b.z >= nearZ) return true;
    // p and q are references, so the cut is written into the caller's nearer end and the order of
    // a and b stays. With nearZ 2, the ends (0, 10, 1) and (4, 20, 3) give t = 0.5 and a cut end
    // of (2, 15, 2).
    CVector3& p = a.z < b.z ? a : b;
    const CVector3& q = a.z < b.z ? b : a;
    // q lies at or beyond the plane and p before it, so the difference is never 0.
    const double t = (nearZ - p.z) / (q.z - p.z);
    p.x += t * (q.x - p.x);
    p.y += t * (q.y - p.y);
    // Set outright rather than interpolated, so rounding cannot leave the end slightly nearer than
    // the plane.
    p.z = nearZ;
    return true;
}

CMatrix4 CScene3D::GetViewMatrix() const {
    CMatrix4 move, turn, tilt;
    move.SetTranslation(-camera.eye.x, -camera.eye.y, -camera.eye.z);
    turn.SetRotationY(-camera.ry);
    tilt.SetRotationX(-camera.rx);
    // The move comes first so that both turns go about the eye. Adding the roll here would apply
    // it twice, as Project already turns by viewRoll.
    return move * turn * tilt;
}

CMatrix4 CScene3D::GetModelMatrix(const CObject3D& object) const {
    const CVector3 position(object.px, object.py, object.pz);
    // Only the yaw is replaced; a billboard keeps its own rx and rz.
    const double ry = object.billboard ? camera.ry : object.ry;
    CMatrix4 model;
    if (object.type == CObject3D::kMesh)
        model.SetObjectTransformScaled(position, object.rx, ry, object.rz, object.mesh.scaleX, object.mesh.scaleY,
                                       object.mesh.scaleZ);
    else
        model.SetObjectTransform(position, object.rx, ry, object.rz);
    return model;
}

CMatrix4 CScene3D::GetModelRotationInView(const CObject3D& object) const {
    CMatrix4 own, turn, tilt;
    own.SetObjectTransform(CVector3(), object.rx, object.ry, object.rz);
    turn.SetRotationY(-camera.ry);
    tilt.SetRotationX(-camera.rx);
    return own * turn * tilt;
}

void CScene3D::DrawSegment(CImage32* image, CVector3 a, CVector3 b, uint32_t colour, int32_t style) const {
    if (!ClipSegmentToNear(a, b)) return;
    DrawLine2D(image, Project(a), Project(b), colour, style);
}

void CScene3D::DrawLine2D(CImage32* image, const CVector2<double>& p, const CVector2<double>& q, uint32_t colour,
                          int32_t style) const {
    if (!image || !IsFinite(p) || !IsFinite(q)) return;
    if (style == 1)
        image->DrawLine(p.x, p.y, q.x, q.y, colour, 255);
    else if (style == 2)
        DrawThickLine(image, p.x, p.y, q.x, q.y, colour, 255);
}

void CScene3D::FillFace(CImage32* image, const CVector3* points, int32_t count, uint32_t colour) const {
    // Refusing counts below 3 also keeps a negative count away from the size_t cast below, where
    // it would become an enormous reservation.
    if (!image || count < 3) return;
    std::vector<CVector2<double>> outline;
    outline.reserve(size_t(count));
    for (int32_t k = 0; k < count; ++k) {
        if (points[k].z < nearZ) return;
        outline.push_back(Project(points[k]));
        if (!IsFinite(outline.back())) return;
    }
    TPolyFillParam param;
    FillPolygon32(image, outline, colour, 255, param);
}

void CScene3D::DrawHandle(CImage32* image, const CVector3& a, const CVector3& b, int32_t kind) const {
    const CVector3 middle = (a + b) * 0.5;
    // A middle exactly on the near plane is refused here, although segments and faces accept
    // points at nearZ.
    if (!image || nearZ >= middle.z) return;
    const CImage32* handle = kind == 0 ? handleImageX : kind == 1 ? handleImageY : kind == 2 ? handleImageZ : nullptr;
    if (!handle) return;
    const CVector2<double> at = Project(middle);
    if (!IsFinite(at)) return;
    TBltInfo32 op;
    op.mode = 5;
    op.opacity = 255;
    // Pure blue pixels of a handle picture are its transparent background.
    op.keyColor = 0xff0000ff;
    image->BltImage(op, TruncToInt32(at.x), TruncToInt32(at.y), *handle);
}

void CScene3D::DrawDivisionLines(CImage32* image, const CVector3& a0, const CVector3& a1, const CVector3& b0,
                                 const CVector3& b1, uint32_t colour, int32_t n) const {
    n = std::min(n, CVertices3D::kMaxDivisions);
    if (n <= 1) return;
    uint32_t darker = colour;
    BlendPixelNormal(darker, 0xff000000, 32);
    const double step = 1.0 / n;
    for (int32_t i = 1; i < n; ++i) {
        // The points are spaced evenly in 3D and projected afterwards, so strips narrow with
        // distance as the face does. Multiplying by i instead of adding up steps keeps rounding
        // errors from growing along the face.
        const CVector3 p = a0 + (a1 - a0) * step * i;
        const CVector3 q = b0 + (b1 - b0) * step * i;
        DrawSegment(image, p, q, i % 10 == 0 ? darker : colour, 1);
    }
}

int32_t TransformFace(const CObject3D& object, const CFace3D& face, const CMatrix4& m, CVector3* q) {
    if (face.num != 3 && face.num != 4) return 0;
    for (int32_t k = 0; k < face.num; ++k) {
        const CVertex3D* v = object.vertices.GetVertex(face.Corner(k));
        // Corners before the missing one are already written, so q must not be used when the
        // result is 0.
        if (!v) return 0;
        q[k] = CMatrix4::TransformPoint(m, CVector3(v->x, v->y, v->z));
    }
    return face.num;
}

void DrawThickLine(CImage32* image, double x0, double y0, double x1, double y1, uint32_t colour, uint8_t opacity) {
    if (!image) return;
    image->DrawLine(x0, y0, x1, y1, colour, opacity);
    // From (0, 0) to (10, 3) the second line lies one pixel lower; an exact diagonal such as (0,
    // 0) to (5, 5) takes the other branch and repeats one pixel to the right.
    if (std::fabs(x0 - x1) > std::fabs(y0 - y1))
        image->DrawLine(x0, y0 + 1, x1, y1 + 1, colour, opacity);
    else
        image->DrawLine(x0 + 1, y0, x1 + 1, y1, colour, opacity);
}

int32_t DominantAxis(const CVector3& a, const CVector3& b) {
    const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y), dz = std::fabs(a.z - b.z);
    if (dx > dy && dx > dz) return 0;
    if (dy > dx && dy > dz) return 1;
    return 2;
}

int32_t RemainingAxis(int32_t i, int32_t j) {
    if ((i == 0 && j == 1) || (i == 1 && j == 0)) return 2;
    if ((i == 1 && j == 2) || (i == 2 && j == 1)) return 0;
    return 1;
}

}  // namespace tavu
