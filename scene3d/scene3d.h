// The view half of a 3D vector object: its camera, the object list it draws (not owned), the
// near plane, the two scene switches and the image rectangle the scene is projected into, with
// the guides the renderer leaves for the canvas's perspective snap. It supplies the camera and
// model matrices, the projection and the drawing primitives of the line renderer.
//
// View space: x right, y up, z forward, away from the eye. Image y grows downwards.
#pragma once

#include <cstdint>
#include <vector>

#include "image/image32.h"
#include "image/rect.h"
#include "image/vector2.h"
#include "scene3d/camera3d.h"
#include "scene3d/matrix4.h"
#include "scene3d/object3d.h"

namespace tavu {

class CObjects3DList;

class CScene3D {
public:
    CCamera3D camera;
    // Not owned: the vector object or the 3D editor owns the list.
    CObjects3DList* objects = nullptr;
    // Handle pictures of the editor for the x, y and z handles; not owned, null in documents.
    CImage32* handleImageX = nullptr;
    CImage32* handleImageY = nullptr;
    CImage32* handleImageZ = nullptr;
    // Vanishing points and parallel directions (radians) of the selected object's faces, left by
    // the renderer in the coordinates of its picture (the vector renderer turns them into canvas
    // coordinates for the perspective snap).
    std::vector<CVector2<double>> vanishingPoints;
    std::vector<double> parallelDirections;
    // The two display switches of the renderer, set by the caller before each drawing: record
    // the guides above, and lighten every object but the selected one.
    bool recordGuides = true;
    bool fadeUnselected = false;
    // Nothing nearer to the eye than this is drawn.
    double nearZ = 2.0;
    // Hide faces turned away from the camera; cast shadows on the ground.
    bool culling = false;
    bool shadowing = true;
    // The rectangle of the last SetViewRect and its projection factors: pixels per unit of the
    // image plane (the rectangle's diagonal), cot(angle / 2), and the camera's roll.
    NRECT viewRect{0, 0, 640, 480};
    double viewScale = 0;
    double focal = 1.0;
    double viewRoll = 0;

    CScene3D() = default;
    ~CScene3D() = default;
    CScene3D(const CScene3D&) = delete;
    CScene3D& operator=(const CScene3D&) = delete;

    void SetObjectList(CObjects3DList* list) { objects = list; }
    // The camera (its eye worked out again) and the two scene switches; nothing else.
    void CopyCamera(const CScene3D& other);

    // Places the camera's picture at the rectangle; every drawing and picking pass starts here.
    // A field of view outside (0, 180) degrees projects as 90 does.
    void SetViewRect(const NRECT& rect);
    // A view-space point onto the image. The point at z = 0 lands on the centre; a point behind
    // the eye lands mirrored, so callers that may meet one test InFront first.
    CVector2<double> Project(const CVector3& p) const;
    // Whether the point lies before the camera plane, where Project is a true projection.
    static bool InFront(const CVector3& p) { return p.z > 0; }
    // Cuts the segment at z = nearZ; false when it lies wholly nearer.
    bool ClipSegmentToNear(CVector3& a, CVector3& b) const;
    // World to view space: the move to the eye, the turn by -yaw, the tilt by -pitch (the roll
    // is applied in the image plane).
    CMatrix4 GetViewMatrix() const;
    // Object to world space; a billboard takes the camera's yaw, a mesh its scale.
    CMatrix4 GetModelMatrix(const CObject3D& object) const;
    // The object's own turns followed by the camera's, without any move or scale.
    CMatrix4 GetModelRotationInView(const CObject3D& object) const;

    // The drawing primitives. Segments are clipped at nearZ, then drawn 1 pixel wide (style 1) or
    // 2 (style 2; any other style draws nothing). FillFace fills a polygon none of whose points is
    // nearer than nearZ. DrawHandle puts handle picture 0, 1 or 2 at the middle of a segment.
    // DrawDivisionLines splits the strip between the edges a0-a1 and b0-b1 into n by n - 1 lines,
    // every tenth darker; n is held to CVertices3D::kMaxDivisions.
    void DrawSegment(CImage32* image, CVector3 a, CVector3 b, uint32_t colour, int32_t style) const;
    void DrawLine2D(CImage32* image, const CVector2<double>& p, const CVector2<double>& q, uint32_t colour,
                    int32_t style) const;
    void FillFace(CImage32* image, const CVector3* points, int32_t count, uint32_t colour) const;
    void DrawHandle(CImage32* image, const CVector3& a, const CVector3& b, int32_t kind) const;
    void DrawDivisionLines(CImage32* image, const CVector3& a0, const CVector3& a1, const CVector3& b0,
                           const CVector3& b1, uint32_t colour, int32_t n) const;
};

// The corners of one face of the object carried by m into q[0..3]; the number of corners, or 0
// for a face that is neither a triangle nor a quadrilateral or names a vertex the object lacks.
int32_t TransformFace(const CObject3D& object, const CFace3D& face, const CMatrix4& m, CVector3* q);
// A line two pixels wide: the line, and the line moved by one pixel across its major direction.
void DrawThickLine(CImage32* image, double x0, double y0, double x1, double y1, uint32_t colour, uint8_t opacity);
// 0, 1 or 2: the axis along which the two points differ most (2 when no axis wins outright).
int32_t DominantAxis(const CVector3& a, const CVector3& b);
// The third axis to two axes; 1 for equal ones.
int32_t RemainingAxis(int32_t i, int32_t j);

}  // namespace tavu
