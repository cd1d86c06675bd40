// What reading a hostile XML file costs: files built here whose elements nest 40,000 deep or whose
// one element carries 20,000 attributes (refused before they are parsed), documents whose XML part
// is 16 MB or 64 MB of short sibling elements (refused for their list before they are parsed), and
// files of many siblings, keys, attributes or character references (read whole where their kind
// holds as many), each read as the program reads it, in a child process that reports how far its
// resident memory rose ("peak_MB", the file's own bytes included) and how long the read took
// ("seconds"). "answer" is 1 where the reader took the file. The sibling and key cases come in two
// sizes ten times apart: their times stand about ten apart, as a read linear in the file's size
// gives, or as one that stops at the list's limit.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/child_read.h"
#include "document/manga_engine.h"
#include "formats/native/svk_container.h"
#include "formats/native/svk_test_util.h"
#include "shortcuts/shortcut_file.h"
#include "support/config_file.h"
#include "support/xml_test_util.h"

namespace {

using namespace tavu;
using testxml::Repeated;

std::string ConfigFile(const std::string& body) {
    return testxml::kDeclaration + "<Config><MainWindow>" + body + "</MainWindow></Config>";
}

// keys distinct keys in one section.
std::string ManyKeys(int keys) {
    std::string body;
    for (int i = 0; i < keys; ++i) body += "<K" + std::to_string(i) + " type=\"num\" value=\"1\"/>";
    return ConfigFile(body);
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool LoadConfig(const std::string& path) {
    CConfigFile store;
    TXmlRefusal refusal;
    store.Load(path, &refusal);
    return refusal.kind == EXmlRefusal::kNone && !store.SectionNames().empty();
}

bool LoadShortcuts(const std::string& path) {
    TXmlRefusal refusal;
    ReadShortcutsXml(path, &refusal);
    return refusal.kind == EXmlRefusal::kNone;
}

bool OpenSvk(const std::string& path) {
    CMangaEngine document(nullptr, nullptr);
    return LoadSvk(&document, path, nullptr, nullptr);
}

// A document whose XML part is as many empty sibling elements of its root, 4 bytes each.
std::vector<uint8_t> SiblingsDocument(int count) {
    return native_test::SvkBytes(testxml::kDeclaration + "<Sorvel width=\"64\" height=\"64\">" +
                                 Repeated("<S/>", count) + "</Sorvel>");
}

struct TCase {
    const char* name;
    const char* file;
    std::function<std::vector<uint8_t>()> make;
    std::function<bool(const std::string& path)> read;
};

const std::vector<TCase>& Cases() {
    static const std::vector<TCase> cases = {
        {"svk_nested_40000_open", "a.svk",
         [] {
             return native_test::SvkBytes(testxml::kDeclaration + "<Sorvel>" + testxml::Nested(40000) +
                                          "</Sorvel>");
         },
         OpenSvk},
        {"svk_siblings_16mb_open", "a.svk", [] { return SiblingsDocument(4 << 20); }, OpenSvk},
        {"svk_siblings_64mb_open", "a.svk", [] { return SiblingsDocument(16 << 20); }, OpenSvk},
        {"config_nested_40000", "config.xml", [] { return Bytes(ConfigFile(testxml::Nested(40000))); },
         LoadConfig},
        {"config_attributes_20000", "config.xml",
         [] { return Bytes(ConfigFile(testxml::WithAttributes("K", 20000))); }, LoadConfig},
        {"config_keys_4000", "config.xml", [] { return Bytes(ManyKeys(4000)); }, LoadConfig},
        {"config_keys_40000", "config.xml", [] { return Bytes(ManyKeys(40000)); }, LoadConfig},
        {"shortcut_siblings_7000", "shortcut.xml",
         [] {
             return Bytes("<Shortcuts>" + Repeated("<Data type=\"ToolPen\" vkey=\"80\"/>", 7000) +
                          "</Shortcuts>");
         },
         LoadShortcuts},
        {"shortcut_siblings_70000", "shortcut.xml",
         [] {
             return Bytes("<Shortcuts>" + Repeated("<Data type=\"ToolPen\" vkey=\"80\"/>", 70000) +
                          "</Shortcuts>");
         },
         LoadShortcuts},
        {"config_64_attributes_per_key_280kb", "config.xml",
         [] { return Bytes(ConfigFile(Repeated(testxml::WithAttributes("K", 64), 480))); }, LoadConfig},
        {"config_references_280kb", "config.xml",
         [] {
             return Bytes(ConfigFile("<K type=\"str\" value=\"" + Repeated("&#x41;&amp;", 28000) + "\"/>"));
         },
         LoadConfig},
    };
    return cases;
}

void BM_HostileXmlRead(benchmark::State& state) {
    const TCase& c = Cases()[size_t(state.range(0))];
    state.SetLabel(c.name);
    MeasureReadInChild(state, c.file, c.make(), c.read);
}
BENCHMARK(BM_HostileXmlRead)->DenseRange(0, 10)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
