// The XML of documents and vector-layer files is measured against what the program's own files of
// that kind hold before it is parsed: the largest document the program writes (256 layers, 1024
// objects on a layer, a text of the most lines laid out, every fill an object holds, a 3D scene of
// 1024 objects, the ten snap guides) opens whole, a list one element longer than its writer writes
// is refused with its reason, and so is a tree that would take more than the program can still have.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "formats/images/picture_failure.h"
#include "formats/native/native_test_util.h"
#include "formats/native/native_xml_read.h"
#include "formats/native/svk_container.h"
#include "formats/native/svk_test_util.h"
#include "formats/native/vector_layer_file.h"
#include "image/language_test_util.h"
#include "platform/test_memory_limit.h"
#include "platform/test_tools.h"
#include "scene3d/objects3d_list.h"
#include "support/child_room_test_util.h"
#include "support/xml_load_file.h"
#include "support/xml_test_util.h"
#include "vector/text_balloon.h"

namespace tavu {
namespace {

using native_test::AddObject;
using testtools::ScratchFolder;
using testxml::Repeated;

TXmlShape MeasureNative(const std::string& text) {
    std::vector<char> prepared(text.size() + kXmlTextPadding);
    PrepareXmlText(text.data(), text.size(), prepared.data());
    return MeasureXmlText(prepared.data(), kNativeXmlLimits);
}

// As many layers as a document holds, the last a vector layer of as many objects as a layer holds:
// a text of as many lines as are laid out, a shape with every fill, a 3D scene of as many objects as
// a scene holds (one of them a mesh), and rectangles; and every snap guide the Snap menu keeps.
std::unique_ptr<CMangaEngine> LargestDocument() {
    auto doc = std::make_unique<CMangaEngine>(nullptr, nullptr);
    doc->NewDocument(32, 32, CMangaLayer::kKind32);
    int32_t index = 0;
    // Vector layers: the writer streams nothing for them.
    while (doc->GetLayerCount() < CMangaEngine::kMaxLayers - 1) doc->AddVectorLayer(&index);
    CMangaLayer* layer = doc->AddVectorLayer(&index);
    CMangaVector* text = AddObject(layer);
    text->InitText("");
    for (size_t i = 0; i < CTextBalloon::kMaxLines; ++i) text->text.AddLine("A");
    text->RenderText();
    CMangaVector* filled = AddObject(layer);
    filled->SetRect(1, 2, 30, 40);
    for (int32_t i = 0; i < CFiller::kMaxFills; ++i)
        filled->fills.AddGradient(0, 0, 0xffff0000, 30, 40, 0xff0000ff, 0, 0, 0);
    CMangaVector* scene = AddObject(layer);
    scene->InitScene3D("scene");
    scene->rect = NRECT(0, 0, 200, 150);
    native_test::AddSquareMesh(scene->objects3D.get());
    int32_t o = 0;
    while (scene->objects3D->objects.Count() < CObjects3DList::kMaxObjects)
        scene->objects3D->AddObject(&o)->SetBox(10, 20, 30);
    while (layer->objects.Count() < CMangaEngine::kMaxObjects) AddObject(layer)->SetRect(5, 5, 10, 10);
    for (int i = 0; i < 10; ++i) {
        CSnapData curve;
        curve.kind = CSnapData::kCurve;
        for (int p = 0; p < 200; ++p) curve.curvePoints.push_back({double(p), double(p % 7)});
        doc->snaps.push_back(curve);
    }
    return doc;
}

TEST(NativeXmlLimits, TheLargestDocumentTheProgramWritesOpensWhole) {
    ScratchFolder dir;
    const std::string path = dir.Path() + "/largest.svk", layerPath = dir.Path() + "/largest.rvl";
    {
        auto doc = LargestDocument();
        ASSERT_EQ(doc->GetLayerCount(), CMangaEngine::kMaxLayers);
        ASSERT_EQ(doc->GetActiveLayer()->objects.Count(), CMangaEngine::kMaxObjects);
        ASSERT_TRUE(SaveSvk(doc.get(), path, nullptr));
        ASSERT_TRUE(ExportVectorLayerFile(32, 32, *doc->GetActiveLayer(), layerPath));
    }
    TakePictureFailure();
    CMangaEngine read(nullptr, nullptr);
    ASSERT_TRUE(LoadSvk(&read, path, nullptr, nullptr)) << TakePictureFailure();
    ASSERT_EQ(read.GetLayerCount(), CMangaEngine::kMaxLayers);
    const CMangaLayer* layer = read.GetLayerAt(CMangaEngine::kMaxLayers - 1);
    ASSERT_EQ(layer->objects.Count(), CMangaEngine::kMaxObjects);
    EXPECT_EQ(layer->objects.Get(0)->text.lines.size(), CTextBalloon::kMaxLines);
    EXPECT_EQ(layer->objects.Get(1)->fills.fills.count, CFiller::kMaxFills);
    ASSERT_NE(layer->objects.Get(2)->objects3D, nullptr);
    EXPECT_EQ(layer->objects.Get(2)->objects3D->objects.Count(), CObjects3DList::kMaxObjects);
    EXPECT_EQ(layer->objects.Get(2)->objects3D->objects.Get(0)->vertices.Count(), 4);
    ASSERT_EQ(read.snaps.size(), 10u);
    EXPECT_EQ(read.snaps[9].curvePoints.size(), 200u);

    CMangaEngine imported(nullptr, nullptr);
    imported.NewDocument(32, 32, CMangaLayer::kKindVector);
    ASSERT_TRUE(ImportVectorLayerFile(imported.GetActiveLayer(), layerPath, nullptr, nullptr))
        << TakePictureFailure();
    EXPECT_EQ(imported.GetActiveLayer()->objects.Count(), CMangaEngine::kMaxObjects);
}

// Each list one element longer than its writer ever writes: refused before it is parsed, naming the
// element that holds too many.
TEST(NativeXmlLimits, AListLongerThanItsWriterWritesIsRefused) {
    const std::string layer = "<Layer type=\"vector\" width=\"9\" height=\"9\">";
    struct Case {
        const char* element;
        std::string text;
        int32_t limit;
    };
    const Case cases[] = {
        {"Layers", "<Sorvel><Layers>" + Repeated(layer + "</Layer>", 257) + "</Layers></Sorvel>", 256},
        {"Layer", "<Sorvel><Layers>" + layer + Repeated("<S/>", 1025) + "</Layer></Layers></Sorvel>", 1024},
        {"VL", "<VL>" + Repeated("<S/>", 1025) + "</VL>", 1024},
        {"Snaps", "<Sorvel><Snaps>" + Repeated("<Snap/>", 11) + "</Snaps></Sorvel>", 10},
        {"S", "<VL><S type=\"text\">" + Repeated("<Line/>", kXmlListByHand + 2) + "</S></VL>",
         kXmlListByHand + 1},
        {"Fill", "<VL><S><Fill>" + Repeated("<Layer/>", 33) + "</Fill></S></VL>", 32},
        {"Objects", "<VL><S type=\"3d\"><Objects>" + Repeated("<Object/>", 1025) + "</Objects></S></VL>",
         1024},
        {"Vertices",
         "<VL><S type=\"3d\"><Objects><Object><Vertices>" + Repeated("<V/>", int64_t(kMaxMeshElements) + 1) +
             "</Vertices></Object></Objects></S></VL>",
         kMaxMeshElements},
        {"Sorvel", "<Sorvel>" + Repeated("<Layers/>", 9) + "</Sorvel>", kXmlFewChildren},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const TXmlShape shape = MeasureNative(c.text);
        EXPECT_EQ(shape.refusal, EXmlRefusal::kTooManyChildren);
        EXPECT_EQ(shape.parent, c.element);
        EXPECT_EQ(shape.childLimit, c.limit);
        TiXmlDocument xml;
        bool refused = false;
        TakePictureFailure();
        EXPECT_FALSE(ParseNativeXmlText(&xml, c.text.data(), c.text.size(), &refused));
        EXPECT_TRUE(refused);
        EXPECT_EQ(TakePictureFailure(), "XML: an element <" + std::string(c.element) + "> with more than " +
                                            std::to_string(c.limit) + " children");
    }
}

// A document within every list, whose tree would still take more than the program can have, is
// refused before it is parsed, saying how much it needs, also for root (the address space limit
// holds for every user). Its reader's process grows by the file and little more.
TEST(NativeXmlLimits, ATreeBeyondWhatTheProgramCanHaveIsRefused) {
    // 256 layers of 1024 objects: a text of 1 MB, a tree of some 60 MB.
    const std::string xml = "<Sorvel width=\"10\" height=\"10\"><Layers>" +
                            Repeated("<Layer type=\"vector\" width=\"10\" height=\"10\">" +
                                         Repeated("<S/>", CMangaEngine::kMaxObjects) + "</Layer>",
                                     CMangaEngine::kMaxLayers) +
                            "</Layers></Sorvel>";
    const TXmlShape shape = MeasureNative(xml);
    ASSERT_EQ(shape.refusal, EXmlRefusal::kNone);
    EXPECT_GT(shape.treeBytes, int64_t(56) << 20);
    ScratchFolder dir;
    const std::string path = dir.Path() + "/wide.svk";
    ASSERT_TRUE(testtools::WriteWholeFile(path, native_test::SvkBytes(xml)));
    const testing_util::CInterfaceLanguage english(1);
    const TChildRun run = RunInChildWithRoom(kChildTestRoom, [&] {
        if (!platform::test::LimitAddressSpace(int64_t(40) << 20)) return false;
        CMangaEngine document(nullptr, nullptr);
        const bool loaded = LoadSvk(&document, path, nullptr, nullptr);
        const std::string why = TakePictureFailure();
        return !loaded && document.GetLayerCount() == 0 &&
               why.rfind("Not enough memory\n\n" + std::to_string(shape.treeBytes / 1024 / 1024) + " MB\n\n",
                         0) == 0 &&
               why.find("Reading the XML needs more than the program can still have (") != std::string::npos;
    });
    ASSERT_TRUE(run.ran);
    EXPECT_TRUE(run.result);
    EXPECT_LT(run.peakGrowthMb, 32);
}

}  // namespace
}  // namespace tavu
