// The changes the 3D scene editor makes to its object list: a new scene with its stage, the
// primitives, meshes and cameras it adds with their default sizes and names, the conversions
// between box, plane and roof, the plane presets and the proportional sizes of a mesh. They work
// on the list and its objects alone, so the editor's windows only gather values and call them.
#pragma once

#include <cstdint>
#include <string>

#include "scene3d/camera3d.h"
#include "scene3d/objects3d_list.h"

namespace tavu {

// The colour of the stage plane and of meshes read from files.
constexpr uint32_t kStageColor3D = 0xffd0d0d0;
constexpr uint32_t kMeshColor3D = 0xff40ff40;
// The number of plane presets (tatami rooms and square floors).
constexpr int32_t kPlaneTemplateCount3D = 5;

// Empties the list (counters too) and gives it its only object, the current one: the stage, a
// plane of 364 x 273 cm on the ground with 4 x 3 division lines, named "Stage".
void NewStageScene3D(CObjects3DList& list);

// Adds a box (100 cm cube), plane (200 x 200 cm), roof (100 x 20 x 30 cm, ridge in the middle) or
// stairway (5 steps of 20 x 20 cm, 100 cm wide) in the colour (made opaque), standing on the
// ground, named after its type and the type's creation counter ("Box1", "Box2" ...). It becomes
// current and alone selected. Null, adding nothing, for a full list or any other type.
CObject3D* AddPrimitive3D(CObjects3DList& list, int8_t type, uint32_t colour);
// Adds a mesh 30 cm high in the model's proportions, in kMeshColor3D, standing on the ground and
// named as given. Null for a full list.
CObject3D* AddMesh3D(CObjects3DList& list, const CVertices3D& vertices, const CMesh3D& faces, const std::string& name);
// Adds a camera object holding the camera's viewpoint, named "Camera" + its counter; the first
// camera of the list becomes the default one. Null for a full list.
CObject3D* AddCamera3D(CObjects3DList& list, const CCamera3D& camera);
// The viewpoint of a camera as a camera object stores it (not the default camera).
TCamera3DBlock CameraBlock3D(const CCamera3D& camera);

// Turns a plane or roof into a box, a box or roof into a plane, a box or plane into a roof, keeping
// its sizes where the kinds share them (a plane becomes a box 1 cm high, a roof 10 cm high) and
// its place, turns, colour, name and divisions. False, changing nothing, for any other pair.
bool ConvertObject3D(CObject3D& object, int8_t toType);
// Preset index 0 to 4 of the plane page: size and division lines; false for another index.
bool ApplyPlaneTemplate3D(CObject3D& object, int32_t index);

// The sizes along all three axes (x, y, z in out) when the mesh's size along axis (0 x, 1 y, 2 z)
// is to be size and its proportions kept. A mesh without extent along that axis cannot give a
// scale there, so the largest extent of the mesh takes the size instead; a mesh without any
// extent keeps its model units.
void MeshSizeFromAxis3D(const CObject3D& object, int32_t axis, double size, double out[3]);

// Typed division and step counts are held to what the editor offers.
int32_t ClampDivision3D(int64_t n);

}  // namespace tavu
