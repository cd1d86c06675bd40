// The MQO reader: a file written for these tests, the chunk rules, and damaged files.
#include "scene3d/mqo_mesh_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "image/test_fixture_path.h"
#include "scene3d/mesh_test_util.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using testing_util::Corners;
using testing_util::TMeshRead;

TMeshRead MqoFromText(const std::string& text) {
    TMeshRead r;
    r.ok = ReadMqoMeshText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &r.vertices, &r.faces,
                           &r.message);
    return r;
}

// One triangle and one quadrilateral on four vertices. After the flip their corners read "210" and
// "0321". Joined to itself, the text makes a file of two objects.
const std::string kSquare = "Object \"a\" {\n vertex 4 {\n  0 0 0\n  1 0 0\n  1 1 0\n  0 1 0\n }\n face 2 {\n"
                            "  3 V(0 1 2) M(0)\n  4 V(0 1 2 3) M(0) UV(0 0 1 0 1 1 0 1)\n }\n}\n";

TEST(MqoMeshReader, AFileWrittenForTheProject) {
    TMeshRead r;
    ASSERT_TRUE(ReadMqoMesh(TestFixturePath("testdata/two_objects.mqo"), &r.vertices, &r.faces, &r.message)) << SjisToUtf8(r.message);
    // An assertion, as the next check reads entry 5 and must not run on a shorter list.
    ASSERT_EQ(r.vertices.Count(), 7);
    EXPECT_EQ(r.vertices.vertices[5].y, 50);
    // The windings reversed; the second object's corners follow the first object's vertices.
    EXPECT_EQ(Corners(r.faces), "210 0321 654");
    // The TAB between the two numbers goes without leaving a gap, so they run together.
    EXPECT_EQ(StripTabsAndLineBreaks("\t1.0\t2.0\r\n"), "1.02.0");
    EXPECT_EQ(KeepDigits("V(12"), "12");
    EXPECT_EQ(KeepDigits("-4)"), "4");
    EXPECT_EQ(KeepDigits("M()"), "");
}

TEST(MqoMeshReader, ChunkRules) {
    // TAB indentation, CR LF line ends, spaces between the fields.
    const std::string tabbed = "Object \"a\" {\r\n\tvertex 4 {\r\n\t\t0 0 0\r\n\t\t1 0 0\r\n\t\t1 1 0\r\n\t\t0 1 0\r\n\t}\r\n"
                               "\tface 2 {\r\n\t\t3 V(0 1 2) M(0)\r\n\t\t4 V(0 1 2 3) M(0)\r\n\t}\r\n}\r\n";
    struct Case {
        const char* what;
        std::string text;
        int32_t vertices;
        const char* faces;
    };
    // In the row of short lines, "5 V(...)" fails on its corner count, "3 V(0 1)" has only three
    // tokens, and "4 V(0 1 2)" has four where a quadrilateral needs five. In the last row the
    // square's vertex chunk starts after 2 vertices, so its corners 0 1 2 become 2 3 4 and come
    // out as "432".
    const Case cases[] = {
        {"one object", kSquare, 4, "210 0321"},
        {"two objects", kSquare + kSquare, 8, "210 0321 654 4765"},
        {"TAB indentation and CR LF", tabbed, 4, "210 0321"},
        {"other sizes and short lines passed over",
         "vertex 5 {\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n2 2 2\n}\nface 3 {\n5 V(0 1 2 3 4)\n3 V(0 1)\n4 V(0 1 2)\n}\n", 5,
         ""},
        {"coordinates outside a vertex chunk and lines of 2 or 4",
         "Scene {\n pos 0 0 1500\n lookat 1 2 3\n}\nvertex 3 {\n 1 2\n 1 2 3 4\n 0 0 0\n 1 0 0\n 0 1 0\n}\n", 3, ""},
        // An object with vertices but no faces does not shift the next object's numbering.
        {"an object without faces",
         "vertex 2 {\n5 5 5\n6 6 6\n}\n" + kSquare, 6, "432 2543"},
    };
    for (const Case& c : cases) {
        const TMeshRead r = MqoFromText(c.text);
        EXPECT_TRUE(r.ok) << c.what << ": " << SjisToUtf8(r.message);
        EXPECT_EQ(r.vertices.Count(), c.vertices) << c.what;
        EXPECT_EQ(Corners(r.faces), c.faces) << c.what;
    }
}

TEST(MqoMeshReader, DamagedFilesAreRefusedWithTheirReasonAndChangeNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"a face beyond the vertices", "vertex 4 {\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n}\nface 1 {\n3 V(0 1 5)\n}\n",
         "8行目: 面が存在しない頂点"},
        {"a face before any vertex", "face 1 {\n3 V(0 1 2)\n}\n", "2行目"},
        {"a decimal comma", "vertex 1 {\n0,5 0 0\n}\n", "\"0,5\""},
        {"NaN", "vertex 1 {\nnan 0 0\n}\n", "nan"},
        {"a count that is no number", "vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\nface 1 {\nthree V(0 1 2)\n}\n", "three"},
        {"an index beyond an int", "vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n}\nface 1 {\n3 V(0 1 99999999999)\n}\n",
         "99999999999"},
        {"no chunks", "Metasequoia Document\nFormat Text Ver 1.0\nEof\n", "頂点がありません"},
    };
    for (const Case& c : cases) {
        TMeshRead r;
        // One vertex and one face put in beforehand show that a refused text neither clears the
        // lists nor adds to them.
        r.vertices.Add(7, 7, 7);
        r.faces.AddTriangle(0, 0, 0);
        r.ok = ReadMqoMeshText(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), &r.vertices,
                               &r.faces, &r.message);
        EXPECT_FALSE(r.ok) << c.what;
        // The reader's messages are Shift-JIS while the expected parts are UTF-8, so the message
        // is converted before the search.
        EXPECT_NE(SjisToUtf8(r.message).find(c.says), std::string::npos) << c.what << ": " << SjisToUtf8(r.message);
        EXPECT_EQ(r.vertices.Count(), 1) << c.what;
        EXPECT_EQ(r.faces.Count(), 1) << c.what;
    }
    // Here the refusal comes from loading the file, before any parsing, and must still give a
    // reason.
    TMeshRead missing;
    EXPECT_FALSE(ReadMqoMesh(TestFixturePath("testdata/no such file.mqo"), &missing.vertices, &missing.faces, &missing.message));
    EXPECT_FALSE(missing.message.empty());
}

}  // namespace
}  // namespace tavu
