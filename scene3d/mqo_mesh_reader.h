// The Metasequoia (MQO text) reader: the vertices of every "vertex" chunk and the triangles and
// quadrilaterals of every "face" chunk, all objects of the file merged into one vertex list and
// one face list. The file numbers the vertices of each object from 0; the reader adds the number
// of vertices read before the object's vertex chunk. Faces come out with their corner order
// reversed, turning the file's winding into this program's. Everything else (scene, materials,
// object settings, mirroring, texture coordinates) is passed over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scene3d/mesh3d.h"
#include "scene3d/vertices3d.h"

namespace tavu {

// Reads the file at the Shift-JIS path. False, with the reason in message and both lists as they
// were, for a file that is missing, empty or unreadable, a coordinate or count that is not a
// finite number, a face naming a vertex that does not exist, a mesh beyond kMaxMeshElements, or
// no vertex at all.
bool ReadMqoMesh(const std::string& path, CVertices3D* vertices, CMesh3D* faces, std::string* message);
// The same over the bytes of a file.
bool ReadMqoMeshText(const uint8_t* data, size_t size, CVertices3D* vertices, CMesh3D* faces, std::string* message);

// The text without any TAB, LF or CR.
std::string StripTabsAndLineBreaks(std::string_view text);
// Only the digits of the text, in order: "V(12" gives "12", "-4" gives "4".
std::string KeepDigits(std::string_view text);

}  // namespace tavu
