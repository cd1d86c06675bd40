// Fuzz target of the OBJ reader: the input is taken as the bytes of a file. A file that is read
// must give faces naming only its vertices and finite coordinates, and is then drawn as the
// selected mesh of a small scene; a refused file must leave the lists as they were.
//
// Built with the rest of the fuzz targets; it needs sorvel_core.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "scene3d/obj_mesh_reader.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/render_scene3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    tavu::CVertices3D vertices;
    tavu::CMesh3D faces;
    vertices.Add(1, 2, 3);
    faces.AddTriangle(0, 0, 0);
    std::string message;
    if (!tavu::ReadObjMeshText(data, size, &vertices, &faces, &message)) {
        if (message.empty() || vertices.Count() != 1 || faces.Count() != 1) std::abort();
        return 0;
    }
    if (!faces.IndicesBelow(vertices.Count())) std::abort();
    for (const tavu::CVertex3D& v : vertices.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) std::abort();

    tavu::CObjects3DList objects;
    tavu::CScene3D scene;
    scene.SetObjectList(&objects);
    objects.AddObject(nullptr)->SetMesh(vertices, faces, 300, 300, 300);
    tavu::CImage32 lines(64, 48), shadows(64, 48);
    tavu::RenderScene3D(scene, lines, shadows, tavu::NRECT(0, 0, 64, 48));
    return 0;
}
