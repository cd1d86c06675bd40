/*
 * Checks how the XML helpers pick child elements, read and write attributes between UTF-8 and
 * Shift-JIS, and judge element names. The tests share nothing: each builds its own document or
 * element in memory, so they can run in any order. The last one takes the library's parser as the
 * judge of IsReadableXmlName, so the two must agree.
 */
#include "support/xml_access.h"

#include <gtest/gtest.h>

#include <string>

namespace tavu {
namespace {

TEST(XmlAccessTest, ChildrenArePickedByNameAndPosition) {
    TiXmlDocument doc;
    doc.Parse("<Palette><Color v='a'/><Other/><!-- note -->text<Color v='b'/><Other/></Palette>");
    ASSERT_FALSE(doc.Error());
    TiXmlElement* root = GetXmlChild(&doc, "Palette", 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(CountXmlChildren(&doc, "Palette"), 1);
    EXPECT_EQ(CountXmlChildren(root, "Color"), 2);
    EXPECT_EQ(CountXmlChildren(root, "Other"), 2);
    EXPECT_EQ(CountXmlChildren(root, "color"), 0);  // names compare case-sensitively

    TiXmlElement* second = GetXmlChild(root, "Color", 1);
    ASSERT_NE(second, nullptr);
    // The fifth child: the comment and the text between are passed over.
    EXPECT_EQ(second,
              root->FirstChild()->NextSibling()->NextSibling()->NextSibling()->NextSibling()->ToElement());
    EXPECT_EQ(GetXmlAttribute(second, "v"), "b");
    EXPECT_EQ(GetXmlAttribute(GetXmlChild(root, "Color", 0), "v"), "a");
    // Two Color children make 0 and 1 the valid positions; one past the end, a negative position
    // and an unknown name answer null.
    EXPECT_EQ(GetXmlChild(root, "Color", 2), nullptr);
    EXPECT_EQ(GetXmlChild(root, "Color", -1), nullptr);
    EXPECT_EQ(GetXmlChild(root, "Missing", 0), nullptr);

    const TiXmlNode* constRoot = root;
    // Position 1 counts Other elements alone, so it lands on the sixth and last node of root.
    EXPECT_EQ(GetXmlChild(constRoot, "Other", 1), root->LastChild()->ToElement());
}

TEST(XmlAccessTest, AttributesReadAsStoredOrAsShiftJis) {
    TiXmlDocument doc;
    // "表" is E8 A1 A8 in UTF-8 and 95 5C in Shift-JIS, whose trail byte is the backslash.
    doc.Parse("<Layer name='\xe8\xa1\xa8 1' empty=''/>");
    ASSERT_FALSE(doc.Error());
    const TiXmlElement* layer = doc.RootElement();
    EXPECT_EQ(GetXmlAttribute(layer, "name"), "\xe8\xa1\xa8 1");
    EXPECT_EQ(GetXmlAttributeSjis(layer, "name"), "\x95\x5c 1");
    EXPECT_EQ(GetXmlAttribute(layer, "empty"), "");
    // An absent attribute reads the same as an empty one, so the result alone cannot tell them
    // apart.
    EXPECT_EQ(GetXmlAttribute(layer, "absent"), "");
    EXPECT_EQ(GetXmlAttributeSjis(layer, "absent"), "");
}

TEST(XmlAccessTest, SettingAnAttributeConvertsAndKeepsItsFirstPosition) {
    TiXmlElement element("Lock");
    SetXmlAttributeUtf8(&element, "user", "a");
    SetXmlAttributeUtf8(&element, "path", "x");
    // Replaces the value where it stands; removing and adding it again would print user after
    // path.
    SetXmlAttributeUtf8(&element, "user", "\x95\x5c");  // "表" in Shift-JIS
    TiXmlPrinter printer;
    element.Accept(&printer);
    EXPECT_EQ(std::string(printer.CStr()), "<Lock user=\"\xe8\xa1\xa8\" path=\"x\" />\n");
    EXPECT_EQ(GetXmlAttributeSjis(&element, "user"), "\x95\x5c");
}

// Each name written as an element and parsed back from a UTF-8 file: readable names come back as they
// were, the others do not.
TEST(XmlAccessTest, ReadableNamesAreThoseThatComeBackFromAFile) {
    const struct {
        std::string name;
        bool readable;
    } cases[] = {
        {"Main", true},
        {"_a-b.c:d", true},
        {"\xE8\xA1\xA8", true},
        {"a\xEF\xBB\xBF", true},
        {"", false},
        {"1st", false},
        {"-a", false},
        {"a b", false},
        {"a/b", false},
        {"a=b", false},
        {"\xEF\xBB\xBF", false},
        {"\xEF\xBF\xBEx", false},
        {"\xEF\xBF\xBF", false},
        {std::string("a\0", 2), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsReadableXmlName(c.name), c.readable) << ::testing::PrintToString(c.name);
        // A zero byte would end the C string inside the tag, so for it and the empty name only the
        // predicate is checked.
        if (c.name.empty() || c.name.find('\0') != std::string::npos) continue;
        TiXmlDocument doc;
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<" + c.name + " />\n";
        doc.Parse(text.c_str());
        const TiXmlElement* e = doc.RootElement();
        // The error flag alone is not enough: "1st" makes an unknown tag and leaves no root
        // element, and EF BF BE before x is skipped as white space, so that name comes back as
        // "x".
        EXPECT_EQ(!doc.Error() && e && e->ValueStr() == c.name, c.readable)
            << ::testing::PrintToString(c.name);
    }
}

}  // namespace
}  // namespace tavu
