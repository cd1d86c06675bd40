// The measure every XML text passes before it is parsed: nesting and attributes counted as the
// parser would meet them, whatever markup hides an end tag from it, and texts beyond the limits
// refused without being parsed.
#include "support/xml_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/xml_load_file.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

using testxml::Nested;

std::string RepeatPiece(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TXmlShape MeasureShape(const std::string& text) {
    std::vector<char> prepared(text.size() + kXmlTextPadding);
    PrepareXmlText(text.data(), text.size(), prepared.data());
    return MeasureXmlText(prepared.data(), kXmlNestingLimit, kXmlAttributeLimit);
}

// The deepest nesting of the parser's tree.
int ParsedTreeDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement())
        deepest = std::max(deepest, 1 + ParsedTreeDepth(e));
    return deepest;
}

TEST(XmlShapeTest, NestingIsCountedAsTheParserMeetsIt) {
    const int over = kXmlNestingLimit + 1;
    const std::string utf8 = testxml::kDeclaration;
    struct Case {
        const char* what;
        std::string text;
        EXmlRefusal refusal;
    };
    const Case cases[] = {
        {"as deep as allowed", Nested(kXmlNestingLimit), EXmlRefusal::kNone},
        {"a level deeper", Nested(over), EXmlRefusal::kTooDeep},
        {"forty thousand levels", Nested(40000), EXmlRefusal::kTooDeep},
        {"never closed", Nested(40000, "<a>", ""), EXmlRefusal::kTooDeep},
        {"between comments, texts and instructions",
         utf8 + Nested(over, "<a x='1'>text<!--c--><?pi?><![CDATA[d]]><b/>", "</a>"), EXmlRefusal::kTooDeep},
        {"under a byte order mark", "\xEF\xBB\xBF" + Nested(over), EXmlRefusal::kTooDeep},
        // End tags the parser passes over do not close anything.
        {"end tags in comments", Nested(over, "<a><!--</a>-->", "</a>"), EXmlRefusal::kTooDeep},
        {"end tags in attribute values", Nested(over, "<a t='</a>' u=\"</a>\">", "</a>"),
         EXmlRefusal::kTooDeep},
        {"end tags in CDATA", Nested(over, "<a><![CDATA[</a>]]>", "</a>"), EXmlRefusal::kTooDeep},
        {"end tags inside a character reference", Nested(over, "<a>&#</a>#49;", "</a>"),
         EXmlRefusal::kTooDeep},
        {"end tags inside a UTF-8 character", utf8 + Nested(over, "<a>\xE3</a>", "</a>"),
         EXmlRefusal::kTooDeep},
        // Read byte by byte, the same lead byte stands alone and the end tag closes.
        {"end tags after a lead byte of another encoding", Nested(over, "<a>\xE3</a>", ""),
         EXmlRefusal::kNone},
        {"many siblings", "<r>" + RepeatPiece("<a/>", 100000) + "</r>", EXmlRefusal::kNone},
        {"as many attributes as allowed", testxml::WithAttributes("a", kXmlAttributeLimit),
         EXmlRefusal::kNone},
        {"one attribute more", testxml::WithAttributes("a", kXmlAttributeLimit + 1),
         EXmlRefusal::kTooManyAttributes},
        {"many attributes deep inside", "<a><a>" + testxml::WithAttributes("b", 5000) + "</a></a>",
         EXmlRefusal::kTooManyAttributes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TXmlShape shape = MeasureShape(c.text);
        EXPECT_EQ(shape.refusal, c.refusal);
        TiXmlDocument doc;
        EXPECT_EQ(ParseXmlText(&doc, c.text.data(), c.text.size()), c.refusal == EXmlRefusal::kNone);
        if (c.refusal != EXmlRefusal::kNone) {
            // Nothing was parsed.
            EXPECT_EQ(doc.FirstChild(), nullptr);
        } else {
            EXPECT_EQ(ParsedTreeDepth(&doc), shape.depth);
        }
    }
}

TEST(XmlShapeTest, ARefusedTextSaysWhichLimitItBroke) {
    const std::string deep = Nested(40000);
    TiXmlDocument doc;
    EXmlRefusal refusal = EXmlRefusal::kNone;
    EXPECT_FALSE(ParseXmlText(&doc, deep.data(), deep.size(), &refusal));
    EXPECT_EQ(refusal, EXmlRefusal::kTooDeep);
    EXPECT_EQ(XmlRefusalText(refusal), "XML: elements nested deeper than 32 levels");
    EXPECT_EQ(XmlRefusalText(EXmlRefusal::kTooManyAttributes),
              "XML: an element with more than 64 attributes");
    // A text that is merely damaged is no refusal.
    EXPECT_FALSE(ParseXmlText(&doc, "<a><b></a>", 10, &refusal));
    EXPECT_EQ(refusal, EXmlRefusal::kNone);
    EXPECT_TRUE(XmlRefusalText(refusal).empty());
}

}  // namespace
}  // namespace tavu
