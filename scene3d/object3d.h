// One object of a 3D scene: a camera, a box, a ground plane, a roof, a stairway or a mesh read
// from a file. It keeps the parameters the editor shows and the document stores, and the vertex
// and face lists derived from them (or copied from the file, for a mesh). Lengths are model
// units, angles radians (the camera's field of view degrees).
#pragma once

#include <cstdint>
#include <string>

#include "scene3d/mesh3d.h"
#include "scene3d/vertices3d.h"

namespace tavu {

// The camera block of a camera object: the same values as a scene camera, in this order.
struct TCamera3DBlock {
    double ax = 0;
    double ay = 0;
    double az = 0;
    double distance = 0;
    double rx = 0;
    double ry = 0;
    double rz = 0;
    double angle = 0;
    bool defaultCamera = false;
};

struct TBox3DBlock {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct TPlane3DBlock {
    double x = 0;
    double z = 0;
    // Grid cells along x and along z.
    int32_t divX = 0;
    int32_t divZ = 0;
};

struct TRoof3DBlock {
    double x = 0;
    double y = 0;
    double z = 0;
    // Ridge position across the depth: 0.5 centred.
    double m = 0;
};

struct TStairway3DBlock {
    double x = 0;
    // Height and depth of one step.
    double y = 0;
    double z = 0;
    int32_t n = 0;
};

struct TMesh3DBlock {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
    double minZ = 0;
    double maxZ = 0;
    // Wanted size along each axis, and size / extent.
    double sizeX = 0;
    double sizeY = 0;
    double sizeZ = 0;
    double scaleX = 0;
    double scaleY = 0;
    double scaleZ = 0;
};

class CObject3D {
public:
    static constexpr int8_t kNone = 0;
    static constexpr int8_t kCamera = 1;
    static constexpr int8_t kBox = 2;
    static constexpr int8_t kPlane = 3;
    static constexpr int8_t kRoof = 4;
    static constexpr int8_t kStairway = 5;
    static constexpr int8_t kMesh = 7;

    int8_t type = kNone;
    TCamera3DBlock camera;
    TBox3DBlock box;
    TPlane3DBlock plane;
    // The plane is the scene's floor.
    bool stage = false;
    TRoof3DBlock roof;
    TStairway3DBlock stairway;
    TMesh3DBlock mesh;
    uint32_t color = 0xffff0000;
    bool visible = true;
    CVertices3D vertices;
    CMesh3D faces;
    // Shift-JIS.
    std::string name;
    double px = 0;
    double py = 0;
    double pz = 0;
    double ry = 0;
    double rx = 0;
    double rz = 0;
    // The yaw follows the camera's when drawn.
    bool billboard = false;
    int32_t divlong = 1;
    int32_t divshort = 1;

    CObject3D() = default;
    ~CObject3D() = default;
    CObject3D(const CObject3D&) = delete;
    CObject3D& operator=(const CObject3D&) = delete;

    // Every parameter, then the geometry built again from them (for a mesh: copied), so the copy
    // is wholly independent; nothing for null.
    void Assign(const CObject3D* source);
    // The kinds and their sizes: each stores its block, takes its type and builds the geometry.
    // A plane keeps its stage flag.
    void SetBox(double x, double y, double z);
    void SetPlane(double x, double z, int32_t divX, int32_t divZ);
    void SetRoof(double x, double y, double z, double m);
    void SetStairway(double x, double y, double z, int32_t n);
    // The viewpoint of a camera object; the default-camera flag is cleared and no geometry made.
    void SetCamera(const TCamera3DBlock& block);
    // Copies both lists, takes their bounding box, then SetMeshSize.
    void SetMesh(const CVertices3D& list, const CMesh3D& faceList, double x, double y, double z);
    // The wanted size of a mesh: each axis is scaled by size / extent, by 1 along an axis of no
    // extent (a flat mesh), so no infinite factor reaches the drawing.
    void SetMeshSize(double x, double y, double z);
    // An outline box over the given bounds in the object's colour (the renderer's frame round a
    // selected mesh); the box block is not changed and no normals are computed.
    void SetBoxBounds(double x0, double x1, double y0, double y1, double z0, double z1);
    // The geometry of a primitive from its block; a camera, a fresh object and a mesh are left
    // with empty lists.
    void Rebuild();
    // Moves the object up or down so that its lowest corner, as placed by its turns and its mesh
    // scale, rests at the height. Without faces it goes to height - 999999999.9.
    void PlaceOnGround(double height);
    void MoveHorizontal(double dx, double dz) {
        px += dx;
        pz += dz;
    }
    void MoveVertical(double dy) { py += dy; }
    bool IsStage() const { return type == kPlane && stage; }
    bool IsNotStage() const { return !IsStage(); }
    bool IsSolid() const { return !IsStage() && type != kCamera; }
};

}  // namespace tavu
