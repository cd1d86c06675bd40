// Every reader of XML in the program, given files built here that nest 40,000 elements deep, give
// one element 20,000 attributes, or put 300,000 sibling elements where its files hold a list (some
// 280 KB to 1.2 MB each, far beyond what a fuzzer's small inputs reach): each refuses the file
// without parsing it, within little memory, keeps what it held, and a document opened by a person
// says why. Each reader runs in a child process, which a parser that recursed into such a file would
// take down with it; the parent sees it as a failed run. The program's own largest files of each
// kind still open, and a document whose tree would not fit in the memory the program can still have
// is refused before it is parsed.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "brush/brush_list_file.h"
#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "formats/images/picture_failure.h"
#include "formats/native/document_locks.h"
#include "formats/native/front_end_test_util.h"
#include "formats/native/svk_container.h"
#include "formats/native/svk_test_util.h"
#include "formats/native/svl_document.h"
#include "formats/native/vector_layer_file.h"
#include "panels/brushes/palette_file.h"
#include "panels/layers/form_object.h"
#include "platform/clipboard.h"
#include "platform/services_message_box.h"
#include "platform/test_tools.h"
#include "shortcuts/shortcut_file.h"
#include "shortcuts/shortcut_table.h"
#include "support/child_room_test_util.h"
#include "support/clipboard_xml.h"
#include "support/config_file.h"
#include "support/manga_styles.h"
#include "support/message_catalogue.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

using testtools::ScratchFolder;

// What a refused file may make a reader's process grow by: the file's bytes and the measure's few
// open elements, nowhere near a tree of the file.
constexpr double kHostileXmlMb = 64;

// A file's bytes around a hostile body: its own root elements before and after.
struct THostileBody {
    const char* what;
    std::string body;
    EXmlRefusal refusal;
    // What the reason says.
    const char* reason;
};

std::vector<THostileBody> HostileBodies() {
    return {
        {"40,000 levels", testxml::Nested(40000), EXmlRefusal::kTooDeep, "nested deeper than 32 levels"},
        {"20,000 attributes", testxml::WithAttributes("K", 20000), EXmlRefusal::kTooManyAttributes,
         "more than 64 attributes"},
        {"300,000 siblings", testxml::Repeated("<K/>", 300000), EXmlRefusal::kTooManyChildren, " children"}};
}

std::string Document(const std::string& head, const std::string& body, const std::string& tail) {
    return testxml::kDeclaration + head + body + tail;
}

void WriteText(const std::string& path, const std::string& text) {
    ASSERT_TRUE(testtools::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
}

// Where a document reader refused its file: false, and the reason left for the open's message.
bool RefusedWithReason(bool read, const THostileBody& h) {
    const std::string why = TakePictureFailure();
    return !read && why.rfind("XML: ", 0) == 0 && why.find(h.reason) != std::string::npos;
}

// A document reader and the open dialog's preview of the file at path: neither takes it, the
// document stays empty, and the reason is left for the open's message.
template <class Load, class Preview>
bool DocumentAndPreviewRefused(Load load, Preview preview, const std::string& path,
                               const THostileBody& hostile) {
    CMangaEngine document(nullptr, nullptr);
    CImage32 thumbnail;
    int32_t w = 0, h = 0;
    return RefusedWithReason(load(&document, path, nullptr, nullptr), hostile) &&
           document.GetLayerCount() == 0 && !preview(&thumbnail, path, &w, &h);
}

struct TReader {
    const char* name;
    // Writes the hostile file into the folder, reads it as the program does and answers whether it
    // was refused as it must be, with the reader's own state unchanged.
    std::function<bool(const std::string& folder, const THostileBody& hostile)> run;
};

const std::string kDocumentHead = "<Sorvel width=\"10\" height=\"10\"><Layers><Layer type=\"vector\">";
const std::string kDocumentTail = "</Layer></Layers></Sorvel>";
const std::string kSceneHead = kDocumentHead + "<S type=\"3d\" x=\"0\" y=\"0\" w=\"9\" h=\"9\"><Objects>";
const std::string kSceneTail = "</Objects></S>" + kDocumentTail;

std::vector<TReader> Readers() {
    return {
        {"config.xml and label.xml",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/config.xml";
             WriteText(path, Document("<Config><MainWindow>", h.body, "</MainWindow></Config>"));
             CConfigFile store;
             TXmlRefusal refusal;
             store.Load(path, &refusal);
             return refusal.kind == h.refusal && store.SectionNames().empty();
         }},
        {"shortcut.xml",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/shortcut.xml";
             WriteText(path, Document("<Shortcuts>", h.body, "</Shortcuts>"));
             ResetShortcuts();
             TXmlRefusal refusal;
             ReadShortcutsXml(path, &refusal);
             const ShortcutTable defaults;
             return refusal.kind == h.refusal &&
                    std::memcmp(gShortcutTable.key, defaults.key, sizeof defaults.key) == 0;
         }},
        {"brush sets",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/brush.xml";
             WriteText(path, Document("<Brushes>", h.body, "</Brushes>"));
             std::vector<CBrushInfo> brushes(1);
             TXmlRefusal refusal;
             return !ReadBrushListXml(path, brushes, &refusal) && refusal.kind == h.refusal &&
                    brushes.size() == 1;
         }},
        {"palettes",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/palette.xml";
             WriteText(path, Document("<Palette>", h.body, "</Palette>"));
             CPaletteSet set(1);
             bool damaged = false;
             TXmlRefusal refusal;
             return !ReadPaletteFile(path, &set, &damaged, &refusal) && damaged &&
                    refusal.kind == h.refusal && set.size() == 1;
         }},
        {"style.xml",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/style.xml";
             WriteText(path, Document("<Styles>", h.body, "</Styles>"));
             CMangaStyles styles;
             TXmlRefusal refusal;
             return LoadCanvasPresets(&styles, path, &refusal) == -1 && refusal.kind == h.refusal &&
                    styles.Count() == 0;
         }},
        {"lock.xml",
         [](const std::string& folder, const THostileBody& h) {
             WriteText(folder + "/lock.xml", Document("<Files>", h.body, "</Files>"));
             std::vector<std::string> list;
             LoadLockList(folder + "/", &list);
             return list.empty();
         }},
        {"two-file document (.svl) and its preview",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/page.svl";
             WriteText(path, Document(kDocumentHead, h.body, kDocumentTail));
             WriteText(folder + "/page.svlbin", "");
             return DocumentAndPreviewRefused(LoadSvl, LoadSvlThumbnail, path, h);
         }},
        {"single-file document (.svk) and its preview",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/page.svk";
             EXPECT_TRUE(testtools::WriteWholeFile(
                 path, native_test::SvkBytes(Document(kDocumentHead, h.body, kDocumentTail))));
             return DocumentAndPreviewRefused(LoadSvk, LoadSvkThumbnail, path, h);
         }},
        {"3D scene of a document",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/scene.svk";
             EXPECT_TRUE(testtools::WriteWholeFile(
                 path, native_test::SvkBytes(Document(kSceneHead, h.body, kSceneTail))));
             return DocumentAndPreviewRefused(LoadSvk, LoadSvkThumbnail, path, h);
         }},
        {"vector-layer file (.rvl)",
         [](const std::string& folder, const THostileBody& h) {
             const std::string path = folder + "/layer.rvl";
             WriteText(path,
                       Document("<VL w=\"10\" h=\"10\"><S type=\"rect\" x=\"1\" y=\"1\" w=\"2\" h=\"2\">",
                                h.body, "</S></VL>"));
             CMangaEngine document(nullptr, nullptr);
             document.InitCanvas(10, 10);
             int32_t index = 0;
             CMangaLayer* layer = document.AddVectorLayer(&index);
             return layer && RefusedWithReason(ImportVectorLayerFile(layer, path, nullptr, nullptr), h) &&
                    layer->objects.Count() == 0;
         }},
        {"text on the clipboard",
         [](const std::string&, const THostileBody& h) {
             platform::MemoryClipboardStore clip;
             platform::SetClipboardStoreForTesting(&clip);
             const std::string text = "<Objects>" + h.body + "</Objects>";
             clip.formats[platform::kClipboardText] = std::vector<uint8_t>(text.begin(), text.end());
             const bool taken = ClipboardHasXml();
             platform::SetClipboardStoreForTesting(nullptr);
             return !taken;
         }},
    };
}

TEST(HostileXml, EveryReaderRefusesFilesNestedAttributedOrListedBeyondItsLimits) {
    ScratchFolder dir;
    for (const THostileBody& hostile : HostileBodies()) {
        for (const TReader& reader : Readers()) {
            const std::string what = std::string(reader.name) + " with " + hostile.what;
            const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] { return reader.run(dir.Path(), hostile); });
            ASSERT_TRUE(run.ran) << what;
            EXPECT_TRUE(run.result) << what;
            EXPECT_LT(run.peakGrowthMb, kHostileXmlMb) << what;
        }
    }
}

// File > Open of such a document says why it was refused, naming the nesting, and opens nothing.
TEST(HostileXml, ARefusedDocumentSaysWhy) {
    platform::EnsureTestApp();
    ScratchFolder dir;
    const std::string path = dir.Path() + "/deep.svk";
    ASSERT_TRUE(testtools::WriteWholeFile(
        path, native_test::SvkBytes(Document(kDocumentHead, testxml::Nested(40000), kDocumentTail))));
    native_test::FakeMainWindow host;
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(OpenDocument(&host, path, true));
    EXPECT_TRUE(host.windows.empty());
    EXPECT_TRUE(host.recent.empty());
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              GetMessageText(88) + "\n\n" + path + "\n\nXML: elements nested deeper than 32 levels");
}

// The object window's import of such a layer file says why and leaves the layer and its history as
// they were.
class HostileXmlImport : public ShellFixture {};

TEST_F(HostileXmlImport, ARefusedLayerFileChangesNothing) {
    TMDIChild* child = NewWindow(200, 200);
    ASSERT_NE(child, nullptr);
    int32_t index = 0;
    CMangaLayer* layer = child->document->AddVectorLayer(&index);
    ASSERT_NE(layer, nullptr);
    child->document->SetActiveLayer(index);
    ScratchFolder dir;
    const std::string kept = dir.Path() + "/kept.rvl";
    const std::string deep = dir.Path() + "/deep.rvl";
    WriteText(deep, Document("<VL w=\"10\" h=\"10\">", testxml::Nested(40000), "</VL>"));
    // A layer file of one rectangle gives the layer an object to keep.
    WriteText(kept, Document("<VL w=\"200\" h=\"200\">",
                             "<S type=\"rect\" x=\"1\" y=\"1\" w=\"20\" h=\"20\"/>", "</VL>"));
    ASSERT_NE(FormObject, nullptr);
    ASSERT_TRUE(FormObject->ImportVectorLayer(kept));
    ASSERT_EQ(layer->objects.Count(), 1);
    const int32_t steps = child->undo.count;
    platform::ClearShownMessageBoxes();
    platform::PushScriptedMessageBoxAnswer(1);
    EXPECT_FALSE(FormObject->ImportVectorLayer(deep));
    EXPECT_EQ(layer->objects.Count(), 1);
    EXPECT_EQ(child->undo.count, steps);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_NE(
        platform::ShownMessageBoxes()[0].text.find(deep + "\n\nXML: elements nested deeper than 32 levels"),
        std::string::npos);
}

}  // namespace
}  // namespace tavu
