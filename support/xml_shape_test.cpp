// The measure every XML text passes before it is parsed: nesting, attributes and the children of
// each element counted as the parser would meet them, whatever markup hides an end tag from it, the
// parsed tree weighed as the parser would build it, and texts beyond the limits refused without
// being parsed.
#include "support/xml_shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/language_test_util.h"
#include "platform/test_memory_limit.h"
#include "support/xml_load_file.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

using testxml::Nested;

// The nesting and attribute limits alone.
constexpr TXmlLimits kWide{INT32_MAX};

// Runs the measure alone, without the parser. The text is first prepared in a buffer longer by
// kXmlTextPadding, because MeasureXmlText is handed a bare pointer and no length.
TXmlShape MeasureShape(const std::string& text, const TXmlLimits& limits = kWide) {
    std::vector<char> prepared(text.size() + kXmlTextPadding);
    PrepareXmlText(text.data(), text.size(), prepared.data());
    return MeasureXmlText(prepared.data(), limits);
}

// The deepest nesting of the parser's tree.
int ParsedTreeDepth(const TiXmlNode* node) {
    // Only elements add a level and the node passed in counts as 0, so a document holding
    // <a><b/></a> gives 2: b returns 0, a returns 1, the document 2. It recurses once per level,
    // so it is called only for texts the nesting limit let through.
    int deepest = 0;
    for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement())
        deepest = std::max(deepest, 1 + ParsedTreeDepth(e));
    return deepest;
}

TEST(XmlShapeTest, NestingIsCountedAsTheParserMeetsIt) {
    // The least depth that is refused: 33, with the limit of 32 that the refusal text further down
    // names.
    const int over = kXmlNestingLimit + 1;
    const std::string utf8 = testxml::kDeclaration;
    struct Case {
        const char* what;
        std::string text;
        EXmlRefusal refusal;
    };
    // The two 0xE3 cases hold the same piece and differ by the declaration. In UTF-8 that byte
    // leads a three-byte character and takes "</" with it, so no end tag is seen and the levels
    // pile up. Without the declaration it is one byte, each <a> is closed at once, and the depth
    // stays at 1.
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
        {"many siblings", "<r>" + testxml::Repeated("<a/>", 100000) + "</r>", EXmlRefusal::kNone},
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
        // A new document for each case, so that the check for no children cannot meet nodes left
        // by an earlier one.
        TiXmlDocument doc;
        // ParseXmlText has to reach the same verdict as the measure by itself, so the expected
        // refusal also decides the expected return value.
        EXPECT_EQ(ParseXmlText(&doc, c.text.data(), c.text.size(), kWide), c.refusal == EXmlRefusal::kNone);
        if (c.refusal != EXmlRefusal::kNone) {
            // Nothing was parsed.
            EXPECT_EQ(doc.FirstChild(), nullptr);
        } else {
            EXPECT_EQ(ParsedTreeDepth(&doc), shape.depth);
        }
    }
}

// A small kind: "list" holds three children, "pair" two, every other element and the document two.
constexpr TXmlList kTestLists[] = {{"list", 3}, {"pair", 2}};
constexpr TXmlLimits kSmallKind{2, kTestLists};

TEST(XmlShapeTest, ChildrenAreCountedForEachElementAsTheParserMakesThem) {
    const std::string decl = testxml::kDeclaration;
    struct Case {
        const char* what;
        std::string text;
        EXmlRefusal refusal;
        // The element blamed for the refusal. It is empty both when the text passes and when the
        // document itself holds too many nodes; the refusal kind tells the two apart.
        const char* parent;
    };
    // The declaration is itself a node of the document, so with <list/> it fills the two places at
    // the top level and the comment after them is the third. In the nested case the four <a/>
    // would break a limit if they were pooled, but each pair holds two and the list only its two
    // pairs.
    const Case cases[] = {
        {"a list as long as allowed", decl + "<list><a/><a>x</a><a/></list>", EXmlRefusal::kNone, ""},
        {"one element more", decl + "<list><a/><a/><a/><a/></list>", EXmlRefusal::kTooManyChildren, "list"},
        {"texts, comments and CDATA count", decl + "<list>t<!--c--><![CDATA[d]]><a/></list>",
         EXmlRefusal::kTooManyChildren, "list"},
        {"white space between children does not", decl + "<list>\n <a/>\n <a/>\n <a/>\n</list>",
         EXmlRefusal::kNone, ""},
        {"an element no list names", decl + "<list><a><b/><b/><b/></a></list>", EXmlRefusal::kTooManyChildren,
         "a"},
        {"names compare exactly", decl + "<lists><a/><a/><a/></lists>", EXmlRefusal::kTooManyChildren,
         "lists"},
        {"each list counts its own", decl + "<list><pair><a/><a/></pair><pair><a/><a/></pair></list>",
         EXmlRefusal::kNone, ""},
        {"the document's own nodes", decl + "<list/><!--after-->", EXmlRefusal::kTooManyChildren, ""},
        {"a flood of siblings stops at the first beyond",
         "<list>" + testxml::Repeated("<a/>", 1000000) + "</list>", EXmlRefusal::kTooManyChildren, "list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TXmlShape shape = MeasureShape(c.text, kSmallKind);
        EXPECT_EQ(shape.refusal, c.refusal);
        EXPECT_EQ(shape.parent, c.parent);
        if (c.refusal == EXmlRefusal::kNone) continue;
        // In the flood, the list and its first four children make five elements. The bound of 7
        // leaves a little slack and still shows that the measure gave up early and did not count
        // the million.
        EXPECT_LE(shape.elements, 7);
        TiXmlDocument doc;
        TXmlRefusal refusal;
        EXPECT_FALSE(ParseXmlText(&doc, c.text.data(), c.text.size(), kSmallKind, &refusal));
        EXPECT_EQ(doc.FirstChild(), nullptr);
        // An empty parent selects the wording for the top level. Otherwise the number is the limit
        // of the blamed element: 3 for "list", and 2 for "a" and "lists", which fall under the
        // general limit.
        EXPECT_EQ(refusal.text, std::string(c.parent).empty()
                                    ? "XML: more than 2 nodes at the top level"
                                    : "XML: an element <" + std::string(c.parent) + "> with more than " +
                                          (std::string(c.parent) == "list" ? "3" : "2") + " children");
    }
}

// What the parser's tree asks of the allocator, in bytes: the test program counts every block it
// hands out.
int64_t ParsedTreeBytes(const std::string& text) {
    std::vector<char> prepared(text.size() + kXmlTextPadding);
    PrepareXmlText(text.data(), text.size(), prepared.data());
    // The document is made before the counter is first read and deleted after it is read again, so
    // the difference covers only what Parse asks for and not the object or the prepared text.
    auto* doc = new TiXmlDocument;
    const int64_t before = platform::test::AllocatedBytes();
    doc->Parse(prepared.data(), nullptr, TIXML_DEFAULT_ENCODING);
    const int64_t bytes = platform::test::AllocatedBytes() - before;
    delete doc;
    return bytes;
}

// The weight of the tree is taken from the nodes and strings the parser will make: never below what
// it asks of the allocator, and above it only by the allocator's headers and rounding and the
// strings' spare room.
TEST(XmlShapeTest, TheTreeIsWeighedAsTheParserWillBuildIt) {
    const std::string longName(40, 'n'), longValue(300, 'v');
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"empty siblings", "<r>" + testxml::Repeated("<a/>", 20000) + "</r>"},
        {"siblings with attributes",
         "<r>" + testxml::Repeated("<a x=\"1\" y=\"2.5\" z=\"-3\"/>", 20000) + "</r>"},
        {"texts, comments and markup",
         "<r>" + testxml::Repeated("<a>t</a><!--c--><![CDATA[d]]><!x>", 5000) + "</r>"},
        {"long names and values",
         "<r>" + testxml::Repeated("<" + longName + " " + longName + "=\"" + longValue + "\"/>", 2000) +
             "</r>"},
        {"a document's objects",
         testxml::kDeclaration + "<Sorvel width=\"600\" height=\"800\"><Layers active=\"0\">" +
             testxml::Repeated("<Layer ofsx=\"0\" ofsy=\"0\" width=\"600\" height=\"800\" mode=\"normal\" "
                               "name=\"\xE3\x83\xAC\xE3\x82\xA4\xE3\x83\xA4\" type=\"vector\">" +
                                   testxml::Repeated("<S type=\"rect\" x=\"10\" y=\"20\" w=\"30\" h=\"40\" "
                                                     "name=\"\" visible=\"true\"/>",
                                                     100) +
                                   "</Layer>",
                               20) +
             "</Layers></Sorvel>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TXmlShape shape = MeasureShape(c.text);
        // This must hold before the weights are compared, as a text refused on the way may not
        // have been measured to its end.
        ASSERT_EQ(shape.refusal, EXmlRefusal::kNone);
        const int64_t parsed = ParsedTreeBytes(c.text);
        // For a tree of 1,000,000 bytes the weight may run from 1,000,000 to 1,499,999. Falling
        // below would let a tree pass that needs more memory than it was weighed at.
        EXPECT_GE(shape.treeBytes, parsed);
        EXPECT_LT(shape.treeBytes, parsed * 3 / 2);
    }
    // A text of short siblings: the tree takes some sixty times the text.
    const std::string flat = "<r>" + testxml::Repeated("<a/>", 100000) + "</r>";
    // The text is 4 * 100000 + 7 = 400,007 bytes long, so the weight must exceed 20,000,350 bytes.
    // The extra element in the count is <r>.
    const TXmlShape shape = MeasureShape(flat);
    EXPECT_EQ(shape.elements, 100001);
    EXPECT_GT(shape.treeBytes, int64_t(flat.size()) * 50);
}

TEST(XmlShapeTest, ATreeBeyondTheRoomIsRefusedWithItsWholeSize) {
    const std::string flat = "<r>" + testxml::Repeated("<a b=\"1\"/>", 50000) + "</r>";
    const TXmlShape whole = MeasureShape(flat);
    TXmlLimits small = kWide;
    // One byte less than the tree needs, which is the largest limit that must still refuse it.
    small.treeBytes = whole.treeBytes - 1;
    const TXmlShape refused = MeasureShape(flat, small);
    EXPECT_EQ(refused.refusal, EXmlRefusal::kTooLarge);
    EXPECT_EQ(refused.treeBytes, whole.treeBytes);
    // All 50,000 siblings and <r> are counted. Unlike the limit on children, this one does not
    // stop the measure midway, because the message reports the size of the whole tree.
    EXPECT_EQ(refused.elements, 50001);
    // The text compared below is the English wording, so the language is set before XmlRefusalText
    // is called.
    const testing_util::CInterfaceLanguage english(1);
    EXPECT_EQ(XmlRefusalText(refused),
              "Not enough memory\n\n" + std::to_string(whole.treeBytes / 1024 / 1024) +
                  " MB\n\nReading the XML needs more than the program can still have (" +
                  std::to_string(small.treeBytes / 1024 / 1024) + " MB).");
    // The limit is inclusive: a tree that needs exactly the room there is passes.
    small.treeBytes = whole.treeBytes;
    EXPECT_EQ(MeasureShape(flat, small).refusal, EXmlRefusal::kNone);
}

TEST(XmlShapeTest, ARefusedTextSaysWhichLimitItBroke) {
    const std::string deep = Nested(40000);
    TiXmlDocument doc;
    // One refusal and one document serve all three calls, so each call has to overwrite what the
    // one before it left.
    TXmlRefusal refusal;
    EXPECT_FALSE(ParseXmlText(&doc, deep.data(), deep.size(), kWide, &refusal));
    EXPECT_EQ(refusal.kind, EXmlRefusal::kTooDeep);
    EXPECT_EQ(refusal.text, "XML: elements nested deeper than 32 levels");
    // The count is written out, not taken from kXmlAttributeLimit, so that this test also pins the
    // number 64 in the message.
    const std::string attributed = testxml::WithAttributes("a", 65);
    EXPECT_FALSE(ParseXmlText(&doc, attributed.data(), attributed.size(), kWide, &refusal));
    EXPECT_EQ(refusal.text, "XML: an element with more than 64 attributes");
    // A text that is merely damaged is no refusal.
    EXPECT_FALSE(ParseXmlText(&doc, "<a><b></a>", 10, kWide, &refusal));
    // The refusal still held the attribute message before this call, so an empty one shows that a
    // failed parse clears it and does not merely leave it alone.
    EXPECT_EQ(refusal.kind, EXmlRefusal::kNone);
    EXPECT_TRUE(refusal.text.empty());
}

}  // namespace
}  // namespace tavu
