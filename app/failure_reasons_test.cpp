// A damaged file of every kind the program reads, built here, goes along every road that reads
// files, one after the other in one process, each road taking a different file from the one before
// it: File > Open, a file dropped onto the main window, a picture object, a brush tip, a pattern,
// a template's thumbnail and the open dialog's preview, with good documents opened in between.
// Every message names its own file's reason and no other's: a reason one road's reader noted never
// reaches the message of the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_fixture.h"
#include "formats/images/hostile_pictures_test_util.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_messages.h"
#include "formats/native/form_open_preview_gfx.h"
#include "formats/native/svk_container.h"
#include "formats/native/vector_layer_file.h"
#include "panels/brushes/form_brush.h"
#include "panels/layers/form_object.h"
#include "platform/forms_list_box.h"
#include "platform/services_drop_files.h"
#include "platform/test_tools.h"
#include "scene3d/mqo_mesh_reader.h"
#include "scene3d/obj_mesh_reader.h"

namespace tavu {
namespace {

using hostile::AppendBe32;
using hostile::AppendLe16;
using hostile::AppendLe32;
using hostile::Bytes;

Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A 4 x 4 24-bit bitmap whose rows stop five bytes short.
Bytes CutBmp() {
    Bytes f = {'B', 'M'};
    AppendLe32(f, 54 + 48);
    AppendLe32(f, 0);
    AppendLe32(f, 54);
    AppendLe32(f, 40);
    AppendLe32(f, 4);
    AppendLe32(f, 4);
    AppendLe16(f, 1);
    AppendLe16(f, 24);
    for (uint32_t v : {0u, 48u, 2835u, 2835u, 0u, 0u}) AppendLe32(f, v);
    f.resize(f.size() + 43, 9);
    return f;
}

// A 4 x 4 true-colour TGA with ten of its 48 pixel bytes.
Bytes CutTga() {
    Bytes f = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    AppendLe16(f, 4);
    AppendLe16(f, 4);
    f.insert(f.end(), {24, 0});
    f.resize(f.size() + 10, 7);
    return f;
}

// A PNG whose image data is not a zlib stream.
Bytes BrokenPng() {
    Bytes f = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBe32(header, 4);
    AppendBe32(header, 4);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    for (const Bytes& chunk :
         {hostile::PngChunk("IHDR", header, 13), hostile::PngChunk("IDAT", Bytes(20, 0xAB), 20),
          hostile::PngChunk("IEND", {}, 0)})
        f.insert(f.end(), chunk.begin(), chunk.end());
    return f;
}

// A JPEG cut right after its frame header.
Bytes CutJpeg() {
    Bytes f = hostile::EncodeJpeg(16, 16, true, false);
    for (size_t i = 2; i + 1 < f.size(); ++i)
        if (f[i] == 0xFF && f[i + 1] == 0xDA) {
            f.resize(i);
            break;
        }
    return f;
}

struct TFaultyFile {
    std::string name;
    Bytes bytes;
    // What its own reason says (empty: no reason of a fixed text).
    std::string reason;
};

// The prefixes every reason of a format begins with: a message that names one of another file's
// format has taken a reason that is not its own.
std::vector<std::string> FormatMarks() {
    return {"SVK: ",
            "XML: ",
            "RVL: ",
            "BMP: ",
            "TGA: ",
            "TIFF: ",
            "PNG: ",
            "JPEG: ",
            "HDR: ",
            PsdErrorText(EPsdError::kNotPsd),
            "the file's kind is not supported"};
}

std::vector<TFaultyFile> FaultyFiles() {
    return {
        {"damaged.bmp", CutBmp(), "BMP: "},
        {"damaged.svk", Bytes{'s', 'v', 'l', 'p', 'a', 'c', 'k', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "SVK: the file's header is damaged"},
        {"damaged.tga", CutTga(), "TGA: "},
        {"damaged.svl", Text("<?xml version=\"1.0\"?><Sorvel><Layers></Sorvel>"), "XML: "},
        {"damaged.tif", hostile::StripTiff(64, 64, {0}, 10), "TIFF: "},
        {"damaged.rvl", Text("<?xml version=\"1.0\"?><Other/>"), "RVL: the file holds no vector layer"},
        {"damaged.jpg", CutJpeg(), "JPEG: "},
        {"damaged.png", BrokenPng(), "PNG: "},
        {"damaged.hdr", Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 4 +X 4\nab"), "HDR: "},
        {"damaged.psd", Text("8BPX0000000000000000000000000000"), PsdErrorText(EPsdError::kNotPsd)},
    };
}

class FailureReasons : public ShellFixture {
protected:
    // The last message shown since the last call, with the scripted answer OK.
    static std::string LastMessage() {
        const auto& shown = platform::ShownMessageBoxes();
        const std::string text = shown.empty() ? std::string() : shown.back().text;
        platform::ClearShownMessageBoxes();
        return text;
    }
};

TEST_F(FailureReasons, EveryMessageNamesOnlyItsOwnFilesReason) {
    testtools::ScratchFolder dir;
    const std::string folder = dir.Path() + "/";
    const std::vector<TFaultyFile> files = FaultyFiles();
    for (const TFaultyFile& f : files) ASSERT_TRUE(testtools::WriteWholeFile(folder + f.name, f.bytes));
    // The binary part of the damaged two-file document is there; its XML part is what fails.
    ASSERT_TRUE(testtools::WriteWholeFile(folder + "damaged.svlbin", Text("PAC ")));

    TMDIChild* page = NewWindow(200, 200);
    ASSERT_NE(page, nullptr);
    int32_t index = 0;
    ASSERT_NE(page->document->AddVectorLayer(&index), nullptr);
    page->document->SetActiveLayer(index);
    // Good files opened between the damaged ones.
    const std::string goodSvk = folder + "good.svk", goodRvl = folder + "good.rvl";
    ASSERT_TRUE(SaveSvk(page->document, goodSvk, nullptr));
    ASSERT_TRUE(ExportVectorLayerFile(200, 200, *page->document->GetActiveLayer(), goodRvl));
    ASSERT_NE(FormObject, nullptr);
    ASSERT_NE(FormBrush, nullptr);
    TFormNew& newForm = NewImageForm();
    const std::string templateCopy = newForm.templateFolder + "road.svk";
    TFormOpenPreviewGFX preview(nullptr);
    preview.SetPreviewChecked(true);

    const std::vector<std::string> marks = FormatMarks();
    // A message of a file: none of the other formats' reasons, and its own where the road reads it.
    auto expectOwn = [&](const std::string& road, const TFaultyFile& f, const std::string& text, bool reads) {
        SCOPED_TRACE(road + " " + f.name + ":\n" + text);
        if (reads) {
            EXPECT_NE(text.find(f.reason), std::string::npos);
        }
        for (const std::string& mark : marks) {
            if (f.reason.rfind(mark, 0) != 0 && (reads || mark != "the file's kind is not supported")) {
                EXPECT_EQ(text.find(mark), std::string::npos) << mark;
            }
        }
    };
    auto picture = [](const TFaultyFile& f) {
        for (const char* ext : {".bmp", ".tga", ".tif", ".jpg", ".png", ".psd"})
            if (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ext) == 0) return true;
        return false;
    };

    struct TRoad {
        const char* name;
        std::function<void(const TFaultyFile&)> run;
    };
    const std::vector<TRoad> roads = {
        {"picture object",
         [&](const TFaultyFile& f) {
             ASSERT_EQ(main_->GetActiveChild(), page);
             platform::PushScriptedMessageBoxAnswer(1);
             EXPECT_FALSE(FormObject->AddImageObjectFromFile(folder + f.name));
             const std::string text = LastMessage();
             EXPECT_NE(text.find(folder + f.name), std::string::npos);
             expectOwn("picture object", f, text, picture(f));
         }},
        {"File > Open",
         [&](const TFaultyFile& f) {
             platform::PushScriptedMessageBoxAnswer(1);
             EXPECT_FALSE(main_->OpenDocument(folder + f.name, true));
             expectOwn("File > Open", f, LastMessage(), true);
         }},
        {"open dialog's preview",
         [&](const TFaultyFile& f) {
             preview.fileName = folder + f.name;
             preview.UpdatePreview();
             EXPECT_FALSE(preview.PreviewValid());
         }},
        {"brush tip",
         [&](const TFaultyFile& f) {
             std::string why;
             EXPECT_FALSE(FormBrush->LoadBrushBitmap(folder + f.name, &why));
             expectOwn("brush tip", f, why, picture(f));
             // As the brush design window reads it, without a word.
             EXPECT_FALSE(FormBrush->LoadBrushBitmap(folder + f.name));
         }},
        {"drop",
         [&](const TFaultyFile& f) {
             platform::PushScriptedMessageBoxAnswer(1);
             platform::SendDropFiles(main_, {folder + f.name});
             expectOwn("drop", f, LastMessage(), true);
         }},
        {"template thumbnail",
         [&](const TFaultyFile& f) {
             // Whatever the file holds, the template list takes it for a document.
             ASSERT_TRUE(testtools::WriteWholeFile(templateCopy, f.bytes));
             newForm.RefreshTemplateList();
             newForm.ListBoxTemplate->SetItemIndex(newForm.ListBoxTemplate->Items().IndexOf("road.svk"));
             newForm.ListBoxTemplateClick(newForm.ListBoxTemplate);
             EXPECT_EQ(newForm.TemplateImage.pixels, nullptr);
         }},
        {"pattern",
         [&](const TFaultyFile& f) {
             CImage32 image;
             std::string why;
             EXPECT_FALSE(FormBrush->LoadPatternImage(&image, folder + f.name, &why));
             expectOwn("pattern", f, why, picture(f));
         }},
    };

    const size_t n = files.size();
    for (size_t step = 0; step < n; ++step) {
        for (size_t r = 0; r < roads.size(); ++r) roads[r].run(files[(step + r) % n]);
        // A good document opened in between says nothing and leaves nothing for the next message.
        const std::string good = step % 2 ? goodRvl : goodSvk;
        ASSERT_TRUE(main_->OpenDocument(good, true)) << good;
        EXPECT_TRUE(platform::ShownMessageBoxes().empty()) << good;
        TMDIChild* opened = main_->GetActiveChild();
        ASSERT_NE(opened, page);
        opened->Close();
        platform::test::Pump();
    }

    // The mesh readers of the 3D editor give their reasons with their answers, and leave none.
    for (const auto& [name, text] :
         {std::pair<std::string, std::string>{"damaged.obj", "v 1 2 x\n"},
          {"damaged.mqo", "Metasequoia Document\nObject \"a\" {\nvertex 1 {\n1 2\n}\n}\n"}}) {
        ASSERT_TRUE(testtools::WriteWholeFile(folder + name, Text(text)));
        CVertices3D vertices;
        CMesh3D faces;
        std::string reason;
        const bool read = name == "damaged.obj" ? ReadObjMesh(folder + name, &vertices, &faces, &reason)
                                                : ReadMqoMesh(folder + name, &vertices, &faces, &reason);
        EXPECT_FALSE(read) << name;
        EXPECT_FALSE(reason.empty()) << name;
        roads[1].run(files[1]);
    }
    std::remove(templateCopy.c_str());
}

}  // namespace
}  // namespace tavu
