// The OBJ reader: files written for these tests, files written by Debian's assimp (whose own
// counts they must match), the cases of the format it passes over, and damaged files.
#include "scene3d/obj_mesh_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "image/test_fixture_path.h"
#include "platform/test_tools.h"
#include "scene3d/mesh_test_util.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using testing_util::Corners;
using testing_util::TMeshRead;

TMeshRead ObjFromText(const std::string& text) {
    TMeshRead r;
    r.ok = ReadObjMeshText(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &r.vertices, &r.faces,
                           &r.message);
    return r;
}

TEST(ObjMeshReader, ReadsVerticesAndFacesAndPassesOverTheRest) {
    // Three vertices that most rows build on, so a face "1 2 3" is valid after them and reads back
    // as "012".
    const std::string three = "v 1 2 3\nv 4 5 6\nv 7 8 9\n";
    struct Case {
        const char* what;
        std::string text;
        int32_t vertices;
        const char* faces;
    };
    // The expected corners count from 0 and keep the file's order, as this reader does not flip
    // faces. In the row on vertices above the face, only two exist when "f 1 2 3" is met, so the
    // face is dropped although a third vertex follows. In the row on spaces, substr(8) cuts off
    // the first line of three, "v 1 2 3" with its LF, because the spaced line takes its place.
    // With TABs the whole line is a single token that is not "v", so only the three plain vertices
    // count.
    const Case cases[] = {
        {"every way of writing a corner", three + "f 1 2 3\nf 1/1 2/2 3/3\nf 1//1 2//2 3//3\nf 1/1/1 2/2/2 3/3/3\n",
         3, "012 012 012 012"},
        {"quadrilateral", three + "v 0 1 0\nf 4 3 2 1\n", 4, "3210"},
        {"polygons and lines are passed over", three + "v 0 1 0\nf 1 2 3 4 1\nf 1 2\nl 1 2\n", 4, ""},
        {"only vertices above the face", "v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", 3, ""},
        {"index 0, negative and empty", three + "f 0 1 2\nf -1 -2 -3\nf /1 2 3\n", 3, ""},
        {"a fourth coordinate and colours", "v 1 2 3 4\nv 1 2 3 0.5 0.5 0.5\nv 0 0 0\nf 1 2 3\n", 3, "012"},
        {"normals and texture coordinates", three + "vn 0 1 0\nvt 0.5 0.5\nvp 1\n", 3, ""},
        {"spaces around and between", "  v   1  2   3  \n" + three.substr(8) + "f  1   2 3 \n", 3, "012"},
        {"TAB is no separator", "v\t1\t2\t3\n" + three, 3, ""},
        {"too few coordinates", "v 1 2\n" + three, 3, ""},
        {"nothing after a NUL byte", three + std::string(1, '\0') + "v 0 0 0\nf 1 2 3\n", 3, ""},
        {"CR LF line ends", "v 1 2 3\r\nv 4 5 6\r\nv 7 8 9\r\nf 1 2 3\r\n", 3, "012"},
    };
    for (const Case& c : cases) {
        const TMeshRead r = ObjFromText(c.text);
        EXPECT_TRUE(r.ok) << c.what << ": " << SjisToUtf8(r.message);
        EXPECT_EQ(r.vertices.Count(), c.vertices) << c.what;
        EXPECT_EQ(Corners(r.faces), c.faces) << c.what;
    }
    // The fourth number neither replaces nor divides z, and it leaves the colour at the value that
    // a vertex added without one gets.
    const TMeshRead r = ObjFromText("v 1 2 3 4\nv 0 0 0\nv 1 1 1\n");
    ASSERT_EQ(r.vertices.Count(), 3);
    EXPECT_EQ(r.vertices.vertices[0].z, 3);
    EXPECT_EQ(r.vertices.vertices[0].color, 0xff808080u);
}

TEST(ObjMeshReader, DamagedFilesAreRefusedWithTheirReasonAndChangeNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // The expected parts are either the line number, counted from 1, or the offending text. The
    // last two rows contain no "v" line at all, so they are refused at the end of the pass rather
    // than at a particular line.
    const Case cases[] = {
        {"decimal comma", "v 0 0 0\nv 1,5 2 3\n", "2行目"},
        {"stray letter", "v 0 0 0\nv 0 0 0\nv 1 2 3x\n", "3x"},
        {"not a number", "v 0 0 0\nv a b c\n", "\"a\""},
        {"NaN", "v nan 0 0\n", "nan"},
        {"infinity", "v 0 -inf 0\n", "inf"},
        {"beyond a double", "v 1e999 0 0\n", "1e999"},
        {"index beyond an int", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 99999999999\n", "99999999999"},
        {"index with a letter", "v 0 0 0\nv 0 0 0\nv 0 0 0\nf 1 2 3a/1\n", "4行目"},
        {"comments only", "# nothing here\n\n", "頂点がありません"},
        {"a picture renamed", "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", "頂点がありません"},
    };
    for (const Case& c : cases) {
        TMeshRead r;
        // Entries present beforehand, so that a list cleared by a refusal would be noticed as well
        // as one that grew.
        r.vertices.Add(7, 7, 7);
        r.faces.AddTriangle(0, 0, 0);
        r.ok = ReadObjMeshText(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), &r.vertices,
                               &r.faces, &r.message);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(SjisToUtf8(r.message).find(c.says), std::string::npos) << c.what << ": " << SjisToUtf8(r.message);
        EXPECT_EQ(r.vertices.Count(), 1) << c.what;
        EXPECT_EQ(r.faces.Count(), 1) << c.what;
    }
}

TEST(ObjMeshReader, FilesWrittenForTheProject) {
    TMeshRead cube;
    ASSERT_TRUE(ReadObjMesh(TestFixturePath("testdata/cube.obj"), &cube.vertices, &cube.faces, &cube.message));
    EXPECT_EQ(cube.vertices.Count(), 8);
    // Six quadrilaterals in the order of the file, each index one less than written there.
    EXPECT_EQ(Corners(cube.faces), "0132 2376 6754 4510 2640 7315");
    TMeshRead pyramid;
    ASSERT_TRUE(ReadObjMesh(TestFixturePath("testdata/pyramid_crlf.obj"), &pyramid.vertices, &pyramid.faces, &pyramid.message));
    // The file has CR LF line ends. A CR left on the last coordinate of a line would make the
    // number malformed and refuse the file.
    EXPECT_EQ(pyramid.vertices.Count(), 5);
    EXPECT_EQ(pyramid.faces.Count(), 5);
    EXPECT_EQ(pyramid.vertices.vertices[4].y, 8);

    TMeshRead missing;
    EXPECT_FALSE(ReadObjMesh(TestFixturePath("testdata/no such file.obj"), &missing.vertices, &missing.faces, &missing.message));
    EXPECT_FALSE(missing.message.empty());
    // An empty file exists and can be opened, which makes it a different case from the missing one
    // above. The same result object serves for both, as a refusal leaves its lists empty.
    testtools::ScratchFolder dir;
    const std::string empty = dir.Path() + "/empty.obj";
    ASSERT_TRUE(testtools::WriteWholeFile(empty, {}));
    EXPECT_FALSE(ReadObjMesh(empty, &missing.vertices, &missing.faces, &missing.message));
    EXPECT_EQ(missing.vertices.Count(), 0);
}

// The counts `assimp info` reports for a file: its importer splits every polygon into triangles
// and joins equal vertices.
bool AssimpCounts(const std::string& path, int64_t* vertices, int64_t* faces) {
    // The quotes keep a path with spaces in one piece, and error output is discarded so that only
    // the report is scanned.
    FILE* out = popen(("assimp info '" + path + "' 2>/dev/null").c_str(), "r");
    if (!out) return false;
    char line[512];
    *vertices = *faces = -1;
    while (std::fgets(line, sizeof line, out)) {
        long long n = 0;
        // The format's literal text has to match from the start of the line, so other lines of the
        // report leave the count alone. A count that is never found stays at -1 and makes the
        // function fail.
        if (std::sscanf(line, "Vertices: %lld", &n) == 1) *vertices = n;
        if (std::sscanf(line, "Faces: %lld", &n) == 1) *faces = n;
    }
    // pclose stands first so that it runs whatever the counts are; it waits for the command and
    // gives its exit status.
    return pclose(out) == 0 && *vertices >= 0 && *faces >= 0;
}

// Small models given to assimp in the Object File Format, which it converts into OBJ files of
// its own writing: a house of quadrilaterals and triangles, and a pyramid of triangles only.
TEST(ObjMeshReader, FilesWrittenByAssimpReadWithItsCounts) {
    ASSERT_TRUE(testtools::CommandWorks("assimp version")) << "assimp-utils is needed";
    // The second line gives 10 vertices and 9 faces. Each face line starts with its corner count,
    // and its indices count from 0. Seven faces have four corners and two have three, so the house
    // makes 2 + 2 * 7 = 16 triangles.
    const std::string house =
        "OFF\n10 9 0\n-1 0 -1\n1 0 -1\n1 0 1\n-1 0 1\n-1 1 -1\n1 1 -1\n1 1 1\n-1 1 1\n0 1.6 -1\n0 1.6 1\n"
        "4 0 1 2 3\n4 4 7 6 5\n4 0 4 5 1\n4 1 5 6 2\n4 2 6 7 3\n4 3 7 4 0\n3 4 8 5\n3 6 9 7\n4 4 7 9 8\n";
    // Five vertices and six triangles, two of which form the square base.
    const std::string pyramid =
        "OFF\n5 6 0\n0 0 0\n2 0 0\n2 0 2\n0 0 2\n1 1.5 1\n3 0 1 4\n3 1 2 4\n3 2 3 4\n3 3 0 4\n3 0 2 1\n3 0 3 2\n";
    int checked = 0;
    for (const std::string& model : {house, pyramid}) {
        // A new folder for each model, so the second export cannot meet files left by the first.
        testtools::ScratchFolder dir;
        const std::string in = dir.Path() + "/model.off", out = dir.Path() + "/model.obj";
        ASSERT_TRUE(testtools::WriteWholeFile(in, std::vector<uint8_t>(model.begin(), model.end())));
        ASSERT_TRUE(testtools::CommandWorks("assimp export '" + in + "' '" + out + "'"));
        int64_t vertices = 0, faces = 0;
        // The counts are taken from the exported OBJ file, the same one the reader is given, and
        // not from the model it was made from.
        ASSERT_TRUE(AssimpCounts(out, &vertices, &faces));
        TMeshRead r;
        ASSERT_TRUE(ReadObjMesh(out, &r.vertices, &r.faces, &r.message)) << SjisToUtf8(r.message);
        EXPECT_EQ(r.vertices.Count(), vertices);
        int64_t triangles = 0, quads = 0;
        for (const CFace3D& f : r.faces.faces) (f.num == 3 ? triangles : quads) += 1;
        // Quadrilaterals stay whole here; assimp counts each as two triangles.
        EXPECT_EQ(triangles + 2 * quads, faces);
        // The sum above would also hold if every quadrilateral had been split, so this check is
        // what shows that they stay whole.
        EXPECT_EQ(quads, model == house ? 7 : 0);
        EXPECT_TRUE(r.faces.IndicesBelow(r.vertices.Count()));
        ++checked;
    }
    // Confirms that both models went through all the checks.
    EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace tavu
