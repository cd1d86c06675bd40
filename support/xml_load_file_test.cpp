// Reading XML text from memory and files: the text the parser sees, and texts cut off inside a
// character. The parser library is not built with the sanitizers, so they cannot see its reads: the
// text is put right before an unreadable page instead, and any read past the padding ends the test.
#include "support/xml_load_file.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/test_tools.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

// A readable block whose last byte is followed by a page that cannot be read.
class GuardedBlock {
public:
    GuardedBlock() : page_(size_t(sysconf(_SC_PAGESIZE))) {
        void* p = mmap(nullptr, 3 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        base_ = static_cast<char*>(p);
        if (mprotect(base_ + 2 * page_, page_, PROT_NONE) != 0) {
            munmap(base_, 3 * page_);
            base_ = nullptr;
        }
    }
    ~GuardedBlock() {
        if (base_) munmap(base_, 3 * page_);
    }
    GuardedBlock(const GuardedBlock&) = delete;
    GuardedBlock& operator=(const GuardedBlock&) = delete;

    bool Ok() const { return base_ != nullptr; }
    // Room for size bytes ending at the unreadable page (size up to two pages).
    char* End(size_t size) const { return base_ + 2 * page_ - size; }

private:
    size_t page_;
    char* base_ = nullptr;
};

// Parses text prepared as ParseXmlText prepares it, keeping `padding` of its closing zeros (at most
// kXmlTextPadding) before the unreadable page.
void ParseAtGuard(const GuardedBlock& block, const std::string& text, size_t padding) {
    std::string prepared(text.size() + kXmlTextPadding, 'x');
    const size_t n = PrepareXmlText(text.data(), text.size(), prepared.data());
    char* out = block.End(n + padding);
    std::memcpy(out, prepared.data(), n + padding);
    // The measure that goes before the parser reads as far as the parser does.
    MeasureXmlText(out, TXmlLimits{});
    TiXmlDocument doc;
    doc.Parse(out, nullptr, TIXML_DEFAULT_ENCODING);
}

// Places where a file can end: inside names, attribute values, texts, comments and references, with
// the declaration or a byte order mark choosing UTF-8.
std::vector<std::string> CutPrefixes() {
    const std::string& d = testxml::kDeclaration;
    return {d + "<Config><S><K type=\"str\" value=\"",
            d + "<Config><S><K type='str' value='ab",
            d + "<Config><S><K type=\"str\" value=\"&#x",
            d + "<Config><S><K type=\"str\" value=\"&amp",
            d + "<Config><S",
            d + "<Config><S><K ty",
            d + "<Config>some text ",
            d + "<Config><!-- ",
            d + "<Config><![CDATA[",
            d + "<Config></Config>\n",
            d + "<",
            d,
            "\xEF\xBB\xBF<Config><S><K value=\"",
            "\xEF\xBB\xBF<Config>"};
}

TEST(XmlLoadFileTest, TextIsCutAtItsFirstZeroWithLineEndsAsLineFeeds) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"<a/>", "<a/>"}, {"<a>\r\n<b/>\r</a>\n", "<a>\n<b/>\n</a>\n"}, {"\r\r\n\n", "\n\n\n"},
        {"ab\r", "ab\n"}, {std::string("<a/>\0<b/>", 9), "<a/>"},       {"", ""},
    };
    for (const auto& c : cases) {
        std::string out(c.in.size() + kXmlTextPadding, 'x');
        const size_t n = PrepareXmlText(c.in.data(), c.in.size(), out.data());
        EXPECT_EQ(out.substr(0, n), c.out);
        EXPECT_EQ(out.substr(n, kXmlTextPadding), std::string(kXmlTextPadding, '\0'));
    }
}

TEST(XmlLoadFileTest, TextsEndingInsideACharacterAreNotReadPastTheirPadding) {
    GuardedBlock block;
    ASSERT_TRUE(block.Ok());
    for (const std::string& prefix : CutPrefixes()) {
        for (const std::string& cut : testxml::CutUtf8Characters()) {
            SCOPED_TRACE(::testing::PrintToString(prefix + cut));
            ParseAtGuard(block, prefix + cut, kXmlTextPadding);
        }
    }
}

// The fixture above reaches the fault: with a single closing zero, as the library's own file loader
// leaves it, the parser steps over it into the unreadable page.
TEST(XmlLoadFileDeathTest, OneClosingZeroIsNotEnough) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GuardedBlock block;
    ASSERT_TRUE(block.Ok());
    EXPECT_DEATH(ParseAtGuard(block, testxml::kDeclaration + "<Config><S><K type=\"str\" value=\"\xE3", 1),
                 "");
}

TEST(XmlLoadFileTest, FilesAreParsedFromTheirBytes) {
    testtools::ScratchFolder dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.Path() + "/a.xml";
    TiXmlDocument doc;
    EXPECT_FALSE(LoadXmlFile(&doc, path, TXmlLimits{}));  // missing
    ASSERT_TRUE(testtools::WriteWholeFile(path, {}));
    EXPECT_FALSE(LoadXmlFile(&doc, path, TXmlLimits{}));  // empty

    const std::string text = testxml::kDeclaration + "<Config>\r\n<S v=\"\xE8\xA1\xA8\"/>\r\n</Config>\r\n";
    ASSERT_TRUE(testtools::WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end())));
    ASSERT_TRUE(LoadXmlFile(&doc, path, TXmlLimits{}));
    const TiXmlElement* s = doc.FirstChildElement("Config")->FirstChildElement("S");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->Attribute("v"), "\xE8\xA1\xA8");

    // Loading again replaces what the document held.
    const std::string other = "<Other/>";
    ASSERT_TRUE(testtools::WriteWholeFile(path, std::vector<uint8_t>(other.begin(), other.end())));
    ASSERT_TRUE(LoadXmlFile(&doc, path, TXmlLimits{}));
    EXPECT_EQ(doc.FirstChildElement("Config"), nullptr);
    EXPECT_NE(doc.FirstChildElement("Other"), nullptr);
}

}  // namespace
}  // namespace tavu
