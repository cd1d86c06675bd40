// A refusal for memory reads "Not enough memory", a blank line and the need in MB in every interface
// language, as the program always wrote it; the sentence after them, which says what the need
// passes, is in the interface language, as every other message is.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/document_growth.h"
#include "document/document_test_util.h"
#include "document/manga_layer.h"
#include "image/language_test_util.h"
#include "image/picture_limits.h"
#include "platform/test_memory_limit.h"
#include "support/memory_budget.h"
#include "support/textcode/sjis_utf8.h"
#include "support/xml_shape.h"

namespace tavu {
namespace {

constexpr int64_t kMB = int64_t(1) << 20;

TEST(MemoryMessages, TheExplanationFollowsTheInterfaceLanguage) {
    auto doc = testing_util::MakeDocument(100, 100, CMangaLayer::kKind32);
    struct Case {
        const char* what;
        std::function<std::string()> refuse;
        std::string japanese, english;
    };
    const Case cases[] = {
        {"a brush tip",
         [] {
             CPictureUseScope tip(EPictureUse::kBrushTip);
             return OpenMemoryRefusal(80 * kMB, EOpenedKind::kPicture);
         },
         "Not enough memory\n\n80 MB\n\n"
         "画像を開くには、ブラシの先端に使えるメモリ (64 MB) を超える量が必要です。",
         "Not enough memory\n\n80 MB\n\nOpening the picture needs more than a brush tip may take (64 MB)."},
        {"a document beyond the room", [] { return OpenMemoryRefusal(300 * kMB, EOpenedKind::kDocument); },
         "Not enough memory\n\n300 MB\n\n"
         "ドキュメントを開くには、プログラムがまだ使えるメモリ (100 MB) を超える量が必要です。",
         "Not enough memory\n\n300 MB\n\n"
         "Opening the document needs more than the program can still have (100 MB)."},
        {"a document that grows", [&] { return DocumentGrowthRefusal(*doc, 300 * kMB, 0); },
         "ドキュメントに必要なメモリが、プログラムがまだ使える量 (100 MB) を超えてしまいます。",
         "The document would need more than the program can still have (100 MB)."},
        {"an XML tree",
         [] {
             TXmlShape shape;
             shape.refusal = EXmlRefusal::kTooLarge;
             shape.treeBytes = 200 * kMB;
             shape.room = 100 * kMB;
             return XmlRefusalText(shape);
         },
         "Not enough memory\n\n200 MB\n\n"
         "XML を読み込むには、プログラムがまだ使えるメモリ (100 MB) を超える量が必要です。",
         "Not enough memory\n\n200 MB\n\nReading the XML needs more than the program can still have (100 MB)."},
    };
    for (const Case& c : cases) {
        for (const uint8_t language : {0, 1}) {
            const testing_util::CInterfaceLanguage shown(language);
            // The program may still have 100 MB (and a little) more than it holds now.
            platform::test::LimitAllocations(100 * kMB + kMB / 2);
            const std::string text = SjisToUtf8(c.refuse());
            platform::test::LimitAllocations(0);
            const std::string& expected = language == 0 ? c.japanese : c.english;
            // The growth's need counts what a save then holds beside the document: only its
            // sentence is set here.
            if (expected.rfind("Not enough memory", 0) == 0) {
                EXPECT_EQ(text, expected) << c.what;
            } else {
                EXPECT_EQ(text.rfind("Not enough memory\n\n", 0), 0u) << c.what << ": " << text;
                EXPECT_EQ(text.substr(text.rfind("\n\n") + 2), expected) << c.what;
            }
        }
    }
}

// An open let through by its weighing that runs out all the same says what it was weighed at and
// what the program could still have then.
TEST(MemoryMessages, AnOpenThatRanOutPartWaySaysItsSizes) {
    ResetOpenWeighing();
    EXPECT_EQ(OpenRanOutText(), "");
    platform::test::LimitAllocations(100 * kMB + kMB / 2);
    EXPECT_EQ(OpenMemoryRefusal(40 * kMB, EOpenedKind::kDocument), "");
    platform::test::LimitAllocations(0);
    const testing_util::CInterfaceLanguage english(1);
    EXPECT_EQ(OpenRanOutText(),
              "Not enough memory\n\n40 MB\n\nThe open ran out of memory part way. It was weighed at 40 MB, and the "
              "program could still have 100 MB.");
    ResetOpenWeighing();
}

}  // namespace
}  // namespace tavu
