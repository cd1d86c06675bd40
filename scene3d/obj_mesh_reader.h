// The Wavefront OBJ reader: the vertex positions ("v" lines) and the triangles and quadrilaterals
// ("f" lines) of a text file, appended to a vertex list and a face list. Every other line
// (normals, texture coordinates, groups, materials, comments) is passed over, as are faces of
// other sizes and faces that name a vertex not defined above them; polygons are not split.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "scene3d/mesh3d.h"
#include "scene3d/vertices3d.h"

namespace tavu {

// Reads the file at the Shift-JIS path. Face indices count from the first entry of the vertex
// list, so callers pass both lists empty. False, with the reason in message and both lists as
// they were, for a file that is missing, empty or unreadable, a coordinate or index that is not
// a finite number, a mesh beyond kMaxMeshElements, or no vertex at all.
bool ReadObjMesh(const std::string& path, CVertices3D* vertices, CMesh3D* faces, std::string* message);
// The same over the bytes of a file.
bool ReadObjMeshText(const uint8_t* data, size_t size, CVertices3D* vertices, CMesh3D* faces, std::string* message);

}  // namespace tavu
