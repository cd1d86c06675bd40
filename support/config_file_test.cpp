/*
 * Checks the settings store against real files: values are set, saved, loaded into a second store
 * and compared, or hand-written XML is loaded and the result inspected. The fixture gives a test
 * its own temporary folder, helpers that write and read raw bytes there, and Layout, which turns a
 * store into a list of names and types so that order and merging can be compared at once. Values
 * are checked separately through the typed getters, since Layout leaves them out. The later tests
 * damage the input or block the output, and check that keys already held, or the old file,
 * survive.
 */
#include "support/config_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/textcode/sjis_utf8.h"
#include "support/textcode/utf8_valid.h"
#include "support/xml_test_util.h"

namespace tavu {
namespace {

namespace fs = std::filesystem;

// Owns the temporary folder for the length of one test. Tests count the entries in that folder to
// detect leftovers, so a helper that put extra files there would break them.
class ConfigFileTest : public ::testing::Test {
protected:
    // mkdtemp replaces the X characters in place and creates the folder, which is why it gets the
    // string's own writable buffer and the path is copied to dir_ only afterwards.
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "config_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    // Owner permissions are added back to the folder first, because remove_all cannot list or
    // unlink entries in a folder that lacks them.
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary, so it is flushed and closed at the end of its statement, before
    // the caller hands the path to Load. Binary mode and a std::string argument let zero bytes and
    // broken characters through unchanged.
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(PathOf(name), std::ios::binary) << text;
        return PathOf(name);
    }
    // Returns the raw bytes without any conversion, so tests can compare encodings and line ends
    // exactly. A file that cannot be opened gives an empty string rather than a failure.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The file's keys as "section/key:type" in store order.
    static std::vector<std::string> Layout(const CConfigFile& store) {
        // The section gets an entry of its own ahead of its keys, so a section without keys still
        // shows up. Types appear as the number of their enum value: in the expected lists below 0
        // is a key without a type, 1 a bool and 4 a num.
        std::vector<std::string> out;
        for (size_t s = 0; s < store.SectionNames().size(); ++s) {
            out.push_back(store.SectionNames()[s]);
            for (const CConfigValue& v : store.Sections()[s]) {
                out.push_back(store.SectionNames()[s] + "/" + v.name + ":" + std::to_string(v.type));
            }
        }
        return out;
    }

    fs::path dir_;
};

// "表示" in Shift-JIS (the first trail byte is a backslash) and in UTF-8.
const std::string kSjisText = "\x95\x5c\x8e\xa6 & <\"'>";
// Only these two characters are searched for in the raw file, since the markup characters that
// follow them in kSjisText are written as entities and would not match byte for byte.
const std::string kUtf8Word = "\xe8\xa1\xa8\xe7\xa4\xba";

// Covers the four types, negative and extreme numbers, and several sections. Equal layouts prove
// that order and types survive; the getters after that prove the values.
TEST_F(ConfigFileTest, EveryTypeSurvivesSaveAndLoadInOrder) {
    CConfigFile store;
    store.SetNum("Main", "Left", -12);
    store.SetNum("Main", "Min", INT32_MIN);
    store.SetReal("Main", "Scale", 3.14159265);
    store.SetReal("Main", "Tiny", 0.00001);
    store.SetBool("Main", "Grid", true);
    store.SetBool("Main", "Ruler", false);
    store.SetStr("Main", "Title", kSjisText);
    store.SetStr("Brush", "__", "");
    store.SetNum("Layer", "Count", 3);
    const std::string path = PathOf("config.xml");
    ASSERT_TRUE(store.Save(path));
    EXPECT_NE(Read(path).find(kUtf8Word), std::string::npos) << "strings are stored as UTF-8";

    CConfigFile loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(Layout(loaded), Layout(store));
    int32_t n = 0;
    EXPECT_TRUE(loaded.GetNum("Main", "Left", n));
    EXPECT_EQ(n, -12);
    EXPECT_TRUE(loaded.GetNum("Main", "Min", n));
    EXPECT_EQ(n, INT32_MIN);
    double r = 0;
    EXPECT_TRUE(loaded.GetReal("Main", "Scale", r));
    EXPECT_EQ(r, 3.14159);  // six significant digits in the file
    EXPECT_TRUE(loaded.GetReal("Main", "Tiny", r));
    // Exact comparison of doubles works here because the number fits in the six digits the file
    // keeps, so its text reads back as the same double as the literal.
    EXPECT_EQ(r, 0.00001);
    bool b = false;
    EXPECT_TRUE(loaded.GetBool("Main", "Grid", b));
    EXPECT_TRUE(b);
    // b still holds true from the Grid read, so the false expected next can only have been written
    // by the getter.
    EXPECT_TRUE(loaded.GetBool("Main", "Ruler", b));
    EXPECT_FALSE(b);
    std::string s;
    EXPECT_TRUE(loaded.GetStr("Main", "Title", s));
    EXPECT_EQ(s, kSjisText);
    EXPECT_TRUE(loaded.GetStr("Brush", "__", s));
    EXPECT_EQ(s, "");
}

// A round trip alone would also pass if Save and Load both used the raw Shift-JIS bytes as the
// file name. The check of the name on the disk is what proves the conversion.
TEST_F(ConfigFileTest, PathsAreShiftJis) {
    CConfigFile store;
    store.SetNum("Main", "Left", 3);
    const std::string sjisPath = dir_.string() + "/\x90\xdd\x92\xe8.xml";  // "設定.xml"
    ASSERT_TRUE(store.Save(sjisPath));
    EXPECT_TRUE(fs::exists(dir_ / "\xe8\xa8\xad\xe5\xae\x9a.xml"));  // its UTF-8 name on the disk
    CConfigFile loaded;
    EXPECT_TRUE(loaded.Load(sjisPath));
    int32_t n = 0;
    EXPECT_TRUE(loaded.GetNum("Main", "Left", n));
    EXPECT_EQ(n, 3);
}

TEST_F(ConfigFileTest, WrittenFileIsWellFormedXml) {
    // The shell's exit status is 0 only when the tool is found, so a machine without it skips the
    // test instead of failing it.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0) GTEST_SKIP() << "xmllint is not installed";
    CConfigFile store;
    store.SetStr("Recent", "File0", kSjisText);
    store.SetReal("Main", "Zoom", 1234567.0);
    store.SetBool("Main", "Grid", true);
    store.SetNum("Main", "Left", 7);
    const std::string path = PathOf("config.xml");
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << Read(path);

    // An empty store is the edge case: XML needs exactly one root element, so the root must be
    // written even when there are no sections.
    ASSERT_TRUE(CConfigFile().Save(path));
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << Read(path);
}

// Pins the written bytes: declaration, four spaces of indent per level, attribute order and line
// ends. A change in the printer or in BuildDocument that alters the text shows up here even if the
// store could still read it.
TEST_F(ConfigFileTest, FileLayout) {
    CConfigFile store;
    EXPECT_EQ(store.RootName(), "Config");
    const std::string empty = PathOf("empty.xml");
    ASSERT_TRUE(store.Save(empty));
    EXPECT_EQ(Read(empty), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Config />\n");
    // The root is found but has no children, so the load counts as complete and adds nothing.
    EXPECT_TRUE(store.Load(empty));
    EXPECT_TRUE(store.SectionNames().empty());

    store.SetNum("Main", "Left", 10);
    store.SetStr("Main", "Name", "a&b");
    store.SetReal("View", "Zoom", 0.5);
    const std::string path = PathOf("config.xml");
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(Read(path),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Config>\n"
              "    <Main>\n"
              "        <Left type=\"num\" value=\"10\" />\n"
              "        <Name type=\"str\" value=\"a&amp;b\" />\n"
              "    </Main>\n"
              "    <View>\n"
              "        <Zoom type=\"real\" value=\"0.5\" />\n"
              "    </View>\n"
              "</Config>\n");
}

TEST_F(ConfigFileTest, GettersAnswerOnlyForTheStoredType) {
    CConfigFile store;
    store.SetNum("Main", "Left", 5);
    store.SetReal("Main", "Zoom", 0.25);
    // The starting values differ from what the store holds, so the checks further down can tell a
    // getter that left its output alone from one that wrote to it. There is no conversion between
    // types: 0.25 is not offered as a num, nor 5 as a real.
    int32_t n = 99;
    double r = 9.5;
    bool b = true;
    std::string s = "keep";
    EXPECT_FALSE(store.GetNum("Main", "Zoom", n));
    EXPECT_FALSE(store.GetReal("Main", "Left", r));
    EXPECT_FALSE(store.GetBool("Main", "Left", b));
    EXPECT_FALSE(store.GetStr("Main", "Left", s));
    EXPECT_FALSE(store.GetNum("Main", "left", n));  // names are case-sensitive
    EXPECT_FALSE(store.GetNum("Other", "Left", n));
    EXPECT_EQ(n, 99);
    EXPECT_EQ(r, 9.5);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "keep");

    // Setting another type replaces the key in its old position.
    store.SetStr("Main", "Left", "x");
    // A size of 2 shows that the str took over the num's slot; had it been appended, the section
    // would hold two keys named Left.
    ASSERT_EQ(store.Sections()[0].size(), 2u);
    EXPECT_EQ(store.Sections()[0][0].name, "Left");
    EXPECT_EQ(store.Sections()[0][0].type, kConfigTypeStr);
    EXPECT_FALSE(store.GetNum("Main", "Left", n));
    EXPECT_TRUE(store.GetStr("Main", "Left", s));
    EXPECT_EQ(s, "x");
}

// The file holds one section the store lacks, one it shares, and a repeated section element. Its
// comment and loose text sit between elements and are passed over, because the walk visits child
// elements only.
TEST_F(ConfigFileTest, LoadMergesIntoTheStore) {
    CConfigFile store;
    store.SetNum("Main", "Left", 1);
    store.SetNum("Main", "Top", 2);
    store.SetBool("Only", "Kept", true);
    const std::string path =
        Write("config.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Config><!-- hand edited -->\n"
              "  <Tools><Pen type=\"num\" value=\"3\"/></Tools>\n"
              "  <Main>text<Top type=\"num\" value=\"20\"/><Width type=\"num\" value=\"30\"/></Main>\n"
              "  <Tools><Pen type=\"num\" value=\"4\"/><Eraser type=\"num\" value=\"5\"/></Tools>\n"
              "</Config>\n");
    EXPECT_TRUE(store.Load(path));
    // Main and Only keep their places because they were in the store first, and Tools is appended.
    // Within Main, Top goes from 2 to 20 in its old slot and Width lands at the end. The second
    // Tools element joins the first: Pen goes from 3 to 4 and Eraser follows it.
    const std::vector<std::string> expected = {"Main",         "Main/Left:4", "Main/Top:4",
                                               "Main/Width:4", "Only",        "Only/Kept:1",
                                               "Tools",        "Tools/Pen:4", "Tools/Eraser:4"};
    EXPECT_EQ(Layout(store), expected);
    int32_t n = 0;
    EXPECT_TRUE(store.GetNum("Main", "Left", n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(store.GetNum("Main", "Top", n));
    EXPECT_EQ(n, 20);
    EXPECT_TRUE(store.GetNum("Tools", "Pen", n));
    EXPECT_EQ(n, 4);  // a key met twice keeps its first place and its last value
}

TEST_F(ConfigFileTest, ValueTextsAreReadByType) {
    const std::string path = Write("config.xml",
                                   "<Config><S>"
                                   "<B1 type=\"bool\" value=\"true\"/>"
                                   "<B2 type=\"bool\" value=\"TRUE\"/>"
                                   "<B3 type=\"bool\" value=\"1\"/>"
                                   "<B4 type=\"bool\"/>"
                                   "<N1 type=\"num\" value=\"\"/>"
                                   "<N2 type=\"num\" value=\"+7\"/>"
                                   "<R1 type=\"real\" value=\"\"/>"
                                   "<R2 type=\"real\" value=\"0.25\"/>"
                                   "<T type=\"str\" value=\"\xe8\xa1\xa8\"/>"
                                   "</S></Config>");
    CConfigFile store;
    // Odd bool texts do not make a load incomplete. Anything other than the exact text "true", a
    // missing attribute included, is stored as false.
    EXPECT_TRUE(store.Load(path));
    struct BoolCase {
        const char* key;
        bool expected;
    };
    for (const BoolCase& c : {BoolCase{"B1", true}, {"B2", false}, {"B3", false}, {"B4", false}}) {
        // Starts as the opposite of the expected value, so the comparison fails if the getter
        // answers true without writing.
        bool b = !c.expected;
        EXPECT_TRUE(store.GetBool("S", c.key, b)) << c.key;
        EXPECT_EQ(b, c.expected) << c.key;
    }
    int32_t n = -1;
    EXPECT_TRUE(store.GetNum("S", "N1", n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(store.GetNum("S", "N2", n));
    EXPECT_EQ(n, 7);
    double r = -1;
    EXPECT_TRUE(store.GetReal("S", "R1", r));
    EXPECT_EQ(r, 0.0);
    // R2 is stored as a real, so asking for a num fails even though the key exists.
    EXPECT_FALSE(store.GetNum("S", "R2", n));
    EXPECT_TRUE(store.GetReal("S", "R2", r));
    EXPECT_EQ(r, 0.25);
    std::string s;
    EXPECT_TRUE(store.GetStr("S", "T", s));
    EXPECT_EQ(s, "\x95\x5c");
}

TEST_F(ConfigFileTest, KeysWithoutAKnownTypeStayWithoutValue) {
    const std::string path = Write("config.xml",
                                   "<Config><S>"
                                   "<A type=\"num\" value=\"1\"/><NoType value=\"1\"/>"
                                   "<Bin type=\"bin\" value=\"00\"/><Word type=\"Num\" value=\"1\"/>"
                                   "</S></Config>");
    CConfigFile store;
    // Bin starts as a num with the value 5. The file's unknown type replaces it with a valueless
    // key instead of being ignored, so the old number is gone after the load.
    store.SetNum("S", "Bin", 5);
    EXPECT_FALSE(store.Load(path));
    // Bin comes first because it was in the store before the load. Word ends up without a type
    // since type names are compared case-sensitively and "Num" is not "num".
    const std::vector<std::string> expected = {"S", "S/Bin:0", "S/A:4", "S/NoType:0", "S/Word:0"};
    EXPECT_EQ(Layout(store), expected);
    int32_t n = 0;
    double r = 0;
    bool b = false;
    std::string s;
    for (const char* key : {"NoType", "Bin", "Word"}) {
        EXPECT_FALSE(store.GetNum("S", key, n) || store.GetReal("S", key, r) || store.GetBool("S", key, b) ||
                     store.GetStr("S", key, s))
            << key;
    }
    const std::string saved = PathOf("saved.xml");
    ASSERT_TRUE(store.Save(saved));
    // Such keys are written without attributes, so the name and position survive a save while the
    // type and value texts from the file do not.
    EXPECT_NE(Read(saved).find("<Bin />"), std::string::npos) << Read(saved);
    EXPECT_NE(Read(saved).find("<NoType />"), std::string::npos) << Read(saved);
}

// Four ways for a number to be refused: trailing letters, a leading space, 2147483648, which is
// one above the largest int32_t, and a decimal comma. Width stands after them to show that the
// loop carries on with the next key.
TEST_F(ConfigFileTest, NumbersThatDoNotReadAreSkippedAndTheRestLoads) {
    const std::string path = Write("config.xml",
                                   "<Config><S>"
                                   "<Left type=\"num\" value=\"12abc\"/>"
                                   "<Top type=\"num\" value=\" 42\"/>"
                                   "<Big type=\"num\" value=\"2147483648\"/>"
                                   "<Zoom type=\"real\" value=\"1,5\"/>"
                                   "<Width type=\"num\" value=\"640\"/>"
                                   "</S></Config>");
    CConfigFile store;
    store.SetNum("S", "Left", 100);
    bool result = true;
    // The conversion signals bad text by throwing, and LoadDocument catches that per key. result
    // starts as true, so the false checked next must come from Load.
    EXPECT_NO_THROW(result = store.Load(path));
    EXPECT_FALSE(result);
    const std::vector<std::string> expected = {"S", "S/Left:4", "S/Width:4"};
    EXPECT_EQ(Layout(store), expected);
    int32_t n = 0;
    EXPECT_TRUE(store.GetNum("S", "Left", n));
    EXPECT_EQ(n, 100);  // the earlier value stays
    EXPECT_TRUE(store.GetNum("S", "Width", n));
    EXPECT_EQ(n, 640);
}

TEST_F(ConfigFileTest, FilesWithoutUsableContentAddNothing) {
    CConfigFile store;
    store.SetNum("Main", "Left", 1);
    const std::vector<std::string> before = Layout(store);
    // In these cases no root named Config is found, and LoadDocument then answers true at once.
    // True therefore means that no key was dropped, not that a file was read.
    EXPECT_TRUE(store.Load(PathOf("missing.xml")));
    EXPECT_TRUE(
        store.Load(Write("other.xml", "<Sorvel><Main><Left type=\"num\" value=\"2\"/></Main></Sorvel>")));
    // The length is given because the text begins with a zero byte; built from the literal alone,
    // the string would end there and the file would be empty.
    EXPECT_TRUE(store.Load(Write("binary.xml", std::string("\0\x01\xff<<", 5))));
    EXPECT_EQ(Layout(store), before);
    int32_t n = 0;
    EXPECT_TRUE(store.GetNum("Main", "Left", n));
    EXPECT_EQ(n, 1);
}

TEST_F(ConfigFileTest, FailedSaveAnswersFalseAndKeepsTheOldFile) {
    CConfigFile store;
    // Large enough that the document cannot fit under the 4096 byte limit set below, so the write
    // has to fail part-way.
    store.SetStr("Main", "Big", std::string(20000, 'x'));
    EXPECT_FALSE(store.Save(PathOf("missing-folder/config.xml")));

    const std::string old = "<Config><Main><Left type=\"num\" value=\"1\"/></Main></Config>";
    const std::string path = Write("config.xml", old);

    // A disk that fills up part-way: the file size limit stops the write after 4 KiB.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead, and that is the path Save has to handle.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool savedOk = store.Save(path);
    // The limit applies to the whole process, so it is lifted before any check runs; otherwise the
    // test's own output could hit it too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(savedOk);
    EXPECT_EQ(Read(path), old);
    // The one entry is config.xml. This also shows that the first save did not create
    // missing-folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "no temporary file left";
}

// Places the file cannot go, whoever runs the program (the superuser writes past the permission
// bits of a folder, so a read-only folder would not stop the save for it): a folder that is a
// plain file, and a read-only file, which is not replaced as other programs do not replace it.
TEST_F(ConfigFileTest, SaveWhereTheFileCannotGoFails) {
    CConfigFile store;
    store.SetNum("Main", "Left", 2);
    const std::string old = "<Config><Main><Left type=\"num\" value=\"1\"/></Main></Config>";
    const std::string path = Write("config.xml", old);
    EXPECT_FALSE(store.Save(path + "/config.xml"));
    // A rename needs write permission on the folder, not on the file it replaces, so the system
    // alone would let the new file take this one's place. The old content stays only because Save
    // refuses a target that is read-only.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_FALSE(store.Save(path));
    EXPECT_EQ(Read(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A file cut off inside a character (a full disk, a crash while writing) loads the keys before the cut,
// wherever the cut falls: in a value, a key name, a section name or text between elements.
TEST_F(ConfigFileTest, FileEndingInsideACharacterLoadsWhatComesBefore) {
    // Left is complete before any of the cuts, so it must load in each case. The places differ in
    // what the parser is reading when the bytes run out: a double-quoted value, a single-quoted
    // value, a key name, loose text and a section name.
    const std::string head =
        testxml::kDeclaration + "<Config>\n    <Main>\n        <Left type=\"num\" value=\"10\" />\n";
    const std::string cutPlaces[] = {
        head + "        <Title type=\"str\" value=\"",
        head + "        <Title type=\"str\" value='a \xE8\xA1\xA8",
        head + "        <T",
        head + "        text ",
        head + "    </Main>\n    <S",
    };
    for (const std::string& place : cutPlaces) {
        for (const std::string& cut : testxml::CutUtf8Characters()) {
            SCOPED_TRACE(::testing::PrintToString(place + cut));
            // A fresh store for each cut, so Left cannot be left over from an earlier round. The
            // answer of Load is not checked, only that the key before the cut arrives.
            CConfigFile store;
            store.Load(Write("config.xml", place + cut));
            int32_t n = 0;
            EXPECT_TRUE(store.GetNum("Main", "Left", n));
            EXPECT_EQ(n, 10);
        }
    }
}

// Shift-JIS bytes that form no character (a lone or final lead byte, a bad trail byte, the single bytes
// 0x80, 0xA0 and 0xFD-0xFF, the user-defined area) are saved as valid UTF-8, and every key after them
// reads back.
TEST_F(ConfigFileTest, StringsWithInvalidShiftJisAreSavedAsUtf8AndNoKeyIsLost) {
    const std::string bad[] = {"\x82",         "ab\x82",   "\x82\x20z", "\x81\x7F", "\x80\xA0",
                               "\xFD\xFE\xFF", "\xF0\x40", "x\xE3",     "\xC3",     "\xEA"};
    CConfigFile store;
    // Each bad string is followed by a num key. If a stray lead byte reached the file, the parser
    // could join it with the closing quote and swallow what follows, and the After key would be
    // lost.
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_TRUE(IsValidUtf8(SjisToUtf8(bad[i]))) << ::testing::PrintToString(bad[i]);
        store.SetStr("Recent", "File" + std::to_string(i), bad[i]);
        store.SetNum("Recent", "After" + std::to_string(i), int32_t(i));
    }
    const std::string path = PathOf("config.xml");
    ASSERT_TRUE(store.Save(path));
    EXPECT_TRUE(IsValidUtf8(Read(path)));

    CConfigFile loaded;
    EXPECT_TRUE(loaded.Load(path));
    EXPECT_EQ(Layout(loaded), Layout(store));
    for (size_t i = 0; i < std::size(bad); ++i) {
        std::string before, after;
        EXPECT_TRUE(store.GetStr("Recent", "File" + std::to_string(i), before));
        EXPECT_TRUE(loaded.GetStr("Recent", "File" + std::to_string(i), after));
        // Compared with what the saving store returns, not with bad[i], because bytes that form no
        // character need not survive the conversion to UTF-8 and back.
        EXPECT_EQ(after, before);
        int32_t n = -1;
        EXPECT_TRUE(loaded.GetNum("Recent", "After" + std::to_string(i), n));
        EXPECT_EQ(n, int32_t(i));
    }
}

// A file declared in another encoding hands its bytes over unconverted; the store writes them back as
// UTF-8 all the same, so that the next load does not take a half-width katakana byte (0xC3) and the
// closing quote after it for one character.
TEST_F(ConfigFileTest, BytesFromAFileInAnotherEncodingAreWrittenBackAsUtf8) {
    const std::string path = Write("config.xml",
                                   "<?xml version=\"1.0\" encoding=\"Shift_JIS\" ?>\n<Config><Main>"
                                   "<Title type=\"str\" value=\"\xC3\" /><Left type=\"num\" value=\"10\" />"
                                   "<Name type=\"str\" value=\"\xE0\x40\" /><Top type=\"num\" value=\"20\" />"
                                   "</Main></Config>\n");
    CConfigFile store;
    ASSERT_TRUE(store.Load(path));
    ASSERT_TRUE(store.Save(path));
    EXPECT_TRUE(IsValidUtf8(Read(path)));
    CConfigFile loaded;
    EXPECT_TRUE(loaded.Load(path));
    EXPECT_EQ(Layout(loaded), Layout(store));
    int32_t n = 0;
    // Top stands behind the value 0xE0 0x40. In UTF-8 the byte 0xE0 announces three bytes, so
    // written back raw it would take the closing quote with it and Top would not be found.
    EXPECT_TRUE(loaded.GetNum("Main", "Top", n));
    EXPECT_EQ(n, 20);
}

// Where a damaged file breaks off inside a tag the parser leaves an element without a name. It is not
// taken into the store: written back as "< />" it would end every later load there, and the settings
// saved after it would be lost on each run.
TEST_F(ConfigFileTest, ElementsLeftWithoutANameAreNotKept) {
    const std::string path = Write(
        "config.xml", testxml::kDeclaration +
                          "<Config><Main><Left type=\"num\" value=\"1\" /><\xEF\xBB\xBF/></Main></Config>");
    CConfigFile store;
    // False because the nameless element was skipped; Left, read before it, is kept.
    EXPECT_FALSE(store.Load(path));
    EXPECT_EQ(Layout(store), (std::vector<std::string>{"Main", "Main/Left:4"}));
    store.SetNum("Later", "Width", 5);
    // Saves over the damaged file. Later is written after Main, where the nameless element would
    // have stood in its way, so finding it on the next load shows that the file has recovered.
    ASSERT_TRUE(store.Save(path));
    CConfigFile loaded;
    EXPECT_TRUE(loaded.Load(path));
    EXPECT_EQ(Layout(loaded), Layout(store));
}

TEST_F(ConfigFileTest, StoreLoadsFromMemoryAndSavesTheTextItWrites) {
    CConfigFile store;
    store.SetStr("Main", "Title", kSjisText);
    store.SetReal("Main", "Zoom", 0.25);
    const std::string path = PathOf("config.xml");
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(store.SaveToMemory(), Read(path));

    const std::string text = Read(path);
    CConfigFile loaded;
    // The size is passed explicitly, as the reader does not rely on a closing zero.
    EXPECT_TRUE(loaded.LoadFromMemory(text.data(), text.size()));
    EXPECT_EQ(Layout(loaded), Layout(store));
    // Loading and saving again must give the same text. That holds for Zoom because 0.25 fits in
    // the digits the file keeps, so nothing is rounded away.
    EXPECT_EQ(loaded.SaveToMemory(), text);
}

}  // namespace
}  // namespace tavu
