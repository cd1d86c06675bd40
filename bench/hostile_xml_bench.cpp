// What reading a hostile XML file costs: files built here whose elements nest 40,000 deep or whose
// one element carries 20,000 attributes (refused before they are parsed), and files of many
// siblings, keys or character references (read whole), each read as the program reads it, in a
// child process that reports how far its resident memory rose ("peak_MB", the file's own bytes
// included) and how long the read took ("seconds"). "answer" is 1 where the reader took the file.
// The sibling and key cases come in two sizes ten times apart: their times stand about ten apart,
// as a read linear in the file's size gives.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "formats/native/svk_container.h"
#include "formats/native/svk_test_util.h"
#include "image/child_memory_test_util.h"
#include "platform/test_tools.h"
#include "shortcuts/shortcut_file.h"
#include "support/config_file.h"
#include "support/xml_test_util.h"

namespace {

using namespace tavu;

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    text.reserve(piece.size() * size_t(times));
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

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
    return store.Load(path) && !store.SectionNames().empty();
}

bool LoadShortcuts(const std::string& path) {
    EXmlRefusal refusal = EXmlRefusal::kNone;
    ReadShortcutsXml(path, &refusal);
    return refusal == EXmlRefusal::kNone;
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
         [](const std::string& p) {
             CMangaEngine document(nullptr, nullptr);
             return LoadSvk(&document, p, nullptr, nullptr);
         }},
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
    testtools::ScratchFolder dir;
    const std::string path = dir.Path() + "/" + c.file;
    if (!testtools::WriteWholeFile(path, c.make())) return state.SkipWithError("the file cannot be written");
    TChildRun run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run = RunInChildMeasured([&] { return c.read(path); });
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (!run.ran) return state.SkipWithError("the child did not report");
    state.counters["peak_MB"] = run.peakGrowthMb;
    state.counters["seconds"] = seconds;
    state.counters["answer"] = run.result ? 1 : 0;
}
BENCHMARK(BM_HostileXmlRead)->DenseRange(0, 7)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
