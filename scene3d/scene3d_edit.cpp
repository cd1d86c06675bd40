/*
 * Creates and reshapes the objects of a scene's list for the editor. The functions that add an
 * object ask the list for it first and return null if it gives none; only then do they set the
 * shape, and the name comes after that. Numbered names draw on counters kept in the list, which
 * are raised at the naming step, so a refused request uses up no number. Conversions and presets
 * work on an existing object through the same shape setters.
 */
#include "scene3d/scene3d_edit.h"

#include <algorithm>
#include <cmath>

namespace tavu {

namespace {

// Each preset divides into square cells: 364 / 4 and 273 / 3 are both 91, while 400 / 4 and 1600 /
// 16 are both 100. Keep that ratio when changing a size or a count.
struct TPlaneTemplate {
    double x, z;
    int32_t divlong, divshort;
};

// Four and a half, six and eight tatami mats, then two square floors.
constexpr TPlaneTemplate kPlaneTemplates[kPlaneTemplateCount3D] = {
    {273, 273, 3, 3}, {364, 273, 4, 3}, {364, 364, 4, 4}, {400, 400, 4, 4}, {1600, 1600, 16, 16}};

// The creation counter of a type and the prefix of its names.
int32_t* Counter(CObjects3DList& list, int8_t type, const char** prefix) {
    switch (type) {
        case CObject3D::kCamera:
            *prefix = "Camera";
            return &list.cameraCount;
        case CObject3D::kBox:
            *prefix = "Box";
            return &list.boxCount;
        case CObject3D::kPlane:
            *prefix = "Plane";
            return &list.planeCount;
        case CObject3D::kRoof:
            *prefix = "Roof";
            return &list.roofCount;
        case CObject3D::kStairway:
            *prefix = "Stairway";
            return &list.stairwayCount;
        default:
            // Types without a counter, such as meshes, end here, and NameByCounter then leaves the
            // name as it is.
            return nullptr;
    }
}

void NameByCounter(CObjects3DList& list, CObject3D& object) {
    const char* prefix = "";
    // The counter is raised before it is read, so a count of 0 gives the number 1.
    if (int32_t* counter = Counter(list, object.type, &prefix)) object.name = prefix + std::to_string(++*counter);
}

}  // namespace

void NewStageScene3D(CObjects3DList& list) {
    list.Clear();
    // The list has just been emptied, so the result is used without the null test made by the
    // functions below.
    CObject3D* stage = list.AddObject(nullptr);
    stage->SetPlane(364, 273, 1, 1);
    stage->color = kStageColor3D | 0xff000000u;
    stage->divlong = 4;
    stage->divshort = 3;
    stage->PlaceOnGround(0);
    stage->stage = true;
    // Named directly, without touching planeCount, so the first plane added afterwards is still
    // "Plane1".
    stage->name = "Stage";
}

CObject3D* AddPrimitive3D(CObjects3DList& list, int8_t type, uint32_t colour) {
    // Tested before AddObject so that a refused type leaves the list untouched. It also means the
    // default branch of the switch below can only be a stairway.
    if (type != CObject3D::kBox && type != CObject3D::kPlane && type != CObject3D::kRoof &&
        type != CObject3D::kStairway)
        return nullptr;
    CObject3D* object = list.AddObject(nullptr);
    if (!object) return nullptr;
    switch (type) {
        case CObject3D::kBox:
            object->SetBox(100, 100, 100);
            break;
        case CObject3D::kPlane:
            object->SetPlane(200, 200, 1, 1);
            break;
        case CObject3D::kRoof:
            object->SetRoof(100, 20, 30, 0.5);
            break;
        default:
            object->SetStairway(100, 20, 20, 5);
            break;
    }
    object->color = colour | 0xff000000u;
    object->PlaceOnGround(0);
    NameByCounter(list, *object);
    return object;
}

CObject3D* AddMesh3D(CObjects3DList& list, const CVertices3D& vertices, const CMesh3D& faces, const std::string& name) {
    CObject3D* object = list.AddObject(nullptr);
    if (!object) return nullptr;
    // The sizes 10, 30, 10 are provisional. MeshSizeFromAxis3D reads the bounds in object->mesh,
    // so the mesh has to be set before its proportions can be worked out; SetMeshSize then
    // replaces them. A model 2 x 4 x 1 gets the factor 30 / 4 = 7.5 and becomes 15 x 30 x 7.5.
    object->SetMesh(vertices, faces, 10, 30, 10);
    object->color = kMeshColor3D | 0xff000000u;
    double size[3];
    MeshSizeFromAxis3D(*object, 1, 30, size);
    object->SetMeshSize(size[0], size[1], size[2]);
    // This follows the final size, since the scale decides how far the lowest corner lies from the
    // object's origin.
    object->PlaceOnGround(0);
    object->name = name;
    return object;
}

TCamera3DBlock CameraBlock3D(const CCamera3D& camera) {
    TCamera3DBlock block;
    block.ax = camera.ax;
    block.ay = camera.ay;
    block.az = camera.az;
    block.distance = camera.distance;
    block.rx = camera.rx;
    block.ry = camera.ry;
    block.rz = camera.rz;
    block.angle = camera.angle;
    return block;
}

CObject3D* AddCamera3D(CObjects3DList& list, const CCamera3D& camera) {
    CObject3D* object = list.AddObject(nullptr);
    if (!object) return nullptr;
    object->SetCamera(CameraBlock3D(camera));
    NameByCounter(list, *object);
    // The new object is already counted here, so 1 means it is the only camera.
    if (list.CountOfType(CObject3D::kCamera) == 1) object->camera.defaultCamera = true;
    return object;
}

// What the target kind cannot hold is lost: a box 60 x 50 x 40 turned into a plane and back is 60
// x 1 x 40, and a roof made here has its ridge at 0.5 whatever an earlier one had. Converting to
// the same kind is refused too.
bool ConvertObject3D(CObject3D& object, int8_t toType) {
    const int8_t from = object.type;
    if (toType == CObject3D::kBox) {
        if (from == CObject3D::kPlane)
            object.SetBox(object.plane.x, 1, object.plane.z);
        else if (from == CObject3D::kRoof)
            object.SetBox(object.roof.x, object.roof.y, object.roof.z);
        else
            return false;
    } else if (toType == CObject3D::kPlane) {
        if (from == CObject3D::kBox)
            object.SetPlane(object.box.x, object.box.z, 1, 1);
        else if (from == CObject3D::kRoof)
            object.SetPlane(object.roof.x, object.roof.z, 1, 1);
        else
            return false;
    } else if (toType == CObject3D::kRoof) {
        if (from == CObject3D::kBox)
            object.SetRoof(object.box.x, object.box.y, object.box.z, 0.5);
        else if (from == CObject3D::kPlane)
            object.SetRoof(object.plane.x, 10, object.plane.z, 0.5);
        else
            return false;
    } else {
        return false;
    }
    return true;
}

bool ApplyPlaneTemplate3D(CObject3D& object, int32_t index) {
    if (index < 0 || index >= kPlaneTemplateCount3D) return false;
    const TPlaneTemplate& t = kPlaneTemplates[index];
    // Only the size and the divisions are set, so a stage given a preset remains the stage.
    object.SetPlane(t.x, t.z, 1, 1);
    object.divlong = t.divlong;
    object.divshort = t.divshort;
    return true;
}

void MeshSizeFromAxis3D(const CObject3D& object, int32_t axis, double size, double out[3]) {
    const TMesh3DBlock& m = object.mesh;
    const double extent[3] = {m.maxX - m.minX, m.maxY - m.minY, m.maxZ - m.minZ};
    axis = std::clamp(axis, 0, 2);
    double base = extent[axis];
    // The negated test also catches NaN. For a flat model 2 x 0 x 3 and a height of 30, base
    // becomes 3 and the factor 10, so out is 20, 30, 30: the requested axis still receives size
    // itself.
    if (!(base > 0)) base = std::max({extent[0], extent[1], extent[2]});
    const double k = base > 0 ? size / base : 1.0;
    for (int32_t i = 0; i < 3; ++i) out[i] = i == axis ? size : extent[i] * k;
}

// The parameter is 64 bits wide so that a huge typed number is limited before it is narrowed;
// 3000000000 would not fit in an int32_t.
int32_t ClampDivision3D(int64_t n) {
    return int32_t(std::clamp<int64_t>(n, 1, CVertices3D::kMaxDivisions));
}

}  // namespace tavu
