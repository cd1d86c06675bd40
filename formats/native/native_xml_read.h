// The XML of the native formats (a two-file document's XML part, a container's XML part, a
// vector-layer file) read as every XML text is (support/xml_load_file.h), within what the program's
// own documents hold; a text refused for its shape, or not well-formed, leaves its reason for the
// open's message (formats/images/picture_failure.h).
#pragma once

#include <tinyxml.h>

#include <cstddef>
#include <string>

#include "document/manga_engine.h"
#include "image/filler.h"
#include "scene3d/mesh_text.h"
#include "scene3d/objects3d_list.h"
#include "support/xml_shape.h"

namespace tavu {

// What the writers of documents, vector-layer files and their 3D scenes put under one element.
// Every element not named here holds at most kXmlFewChildren (the root "Sorvel" its five parts, a
// 3D scene's "Object" its vertices and faces, a vanishing-point guide its four points).
inline constexpr TXmlList kNativeXmlLists[] = {
    // The guides of the Snap menu, which keeps ten.
    {"Snaps", 10},
    // The points of a curve guide, clicked one by one.
    {"Snap", kXmlListByHand},
    {"Layers", CMangaEngine::kMaxLayers},
    // A vector layer's objects; a fill's layers, 32 at most, are written under the same name.
    {"Layer", CMangaEngine::kMaxObjects},
    {"VL", CMangaEngine::kMaxObjects},
    // A text object's lines and its fill (or a 3D scene's counters, camera and objects and its fill).
    // The text window takes any number of lines, though only texts of up to 1024 are laid out.
    {"S", kXmlListByHand + 1},
    {"Fill", CFiller::kMaxFills},
    {"Objects", CObjects3DList::kMaxObjects},
    // A mesh imported from an OBJ or MQO file.
    {"Vertices", kMaxMeshElements},
    {"Mesh", kMaxMeshElements},
};
inline constexpr TXmlLimits kNativeXmlLimits{kXmlFewChildren, kNativeXmlLists};

// False when the text cannot be read or is not well-formed, or was refused; *refused (when given)
// tells the last. A text that is not well-formed or was refused leaves its reason.
bool LoadNativeXmlFile(TiXmlDocument* xml, const std::string& path, bool* refused = nullptr);
bool ParseNativeXmlText(TiXmlDocument* xml, const void* data, size_t size, bool* refused = nullptr);
// The same for a text prepared where it lies (ParseXmlBlock, support/xml_load_file.h).
bool ParseNativeXmlBlock(TiXmlDocument* xml, char* block, size_t size, bool* refused = nullptr);

}  // namespace tavu
