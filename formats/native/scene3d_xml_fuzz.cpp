// Fuzz target of the 3D scene reader: the input is an XML text whose root element is read as the "S"
// element of a 3D scene; the scene is then drawn, so every face must name vertices of its mesh.
//
// Build from the project root against the core library:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. formats/native/scene3d_xml_fuzz.cpp
//   <core library and its dependencies> -o scene3d_xml_fuzz
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/native/native_xml_read.h"
#include "formats/native/vector_xml.h"
#include "scene3d/objects3d_list.h"
#include "scene3d/render_scene3d.h"
#include "scene3d/scene3d.h"
#include "support/xml_load_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 18)) return 0;
    TiXmlDocument document;
    if (!tavu::ParseXmlText(&document, data, size, tavu::kNativeXmlLimits)) return 0;
    const TiXmlElement* root = document.RootElement();
    if (!root) return 0;
    tavu::CObjects3DList objects;
    tavu::CScene3D scene;
    scene.SetObjectList(&objects);
    tavu::ReadScene3DXml(root, &scene, &objects);
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const tavu::CObject3D* o = objects.objects.Get(i);
        if (!o->faces.IndicesBelow(o->vertices.Count())) std::abort();
    }
    tavu::CImage32 lines, marks;
    lines.Resize(64, 48);
    marks.Resize(64, 48);
    tavu::RenderScene3D(scene, lines, marks, tavu::NRECT(0, 0, 64, 48));
    return 0;
}
