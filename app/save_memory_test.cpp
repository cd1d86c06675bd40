// Saving when memory is short. The program's own formats (.svk, .svl) are written in a small working
// set, allowed what is kept back for unwinding, so that a page the program holds is always saved;
// picture and PSD files that need a copy of the page are weighed and, when it does not fit, refused
// before anything is asked or written, with both sizes and the word that the document can still be
// saved in the program's own format. First in this process under a room of the test's choosing, then
// in a child process in a real memory control group, the page grown with the program's commands to
// at least 95 % of the group's limit: every form saved from there is written (the program's own read
// back equal) or refused untouched, and what the saves leave unwritten in the page cache stays small.
// A layered PSD file's weighing is held against the peak it really takes in a group of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/shell_fixture.h"
#include "formats/images/form_export.h"
#include "formats/images/form_psd_option.h"
#include "formats/images/psd_layered.h"
#include "formats/native/psd_document.h"
#include "formats/native/save_weight.h"
#include "formats/native/svk_container.h"
#include "formats/native/svl_document.h"
#include "image/parallel_for.h"
#include "image/runtime_info.h"
#include "image/tile_memory.h"
#include "panels/layers/form_layer.h"
#include "platform/clipboard.h"
#include "platform/control_group.h"
#include "platform/dib_header.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/input_virtual_keys.h"
#include "platform/memory_room.h"
#include "platform/test_group_peak.h"
#include "platform/test_memory_group.h"
#include "platform/test_process_room.h"
#include "support/message_catalogue.h"
#include "support/textcode/sjis_utf8.h"
#include "vector/manga_vector.h"

// The test files of a folder are compiled together: this one's names keep to a namespace of its own.
namespace tavu::save_memory_test {
namespace {

using namespace platform;
namespace fs = std::filesystem;

constexpr int64_t kMB = int64_t(1) << 20;
const char* const kExports[] = {".png", ".bmp", ".tif", ".tga", ".jpg"};

// Answers the option windows a save brings up with OK, as a user does, until stopped: the PSD options
// (layers combined or kept, as asked) and the export settings. Counts the windows it answered.
struct TOptionAnswers : std::enable_shared_from_this<TOptionAnswers> {
    bool combine = true;
    bool stopped = false;
    int answered = 0;

    void Tick() {
        if (stopped) return;
        const auto again = [self = shared_from_this()] { test::RunSoon([self] { self->Tick(); }); };
        again();
        TFormPSDOption* psd = FormPSDOption();
        if (psd && psd->Visible()) {
            ++answered;
            if (psd->CheckBoxCombine->Checked() != combine) test::Click(psd->CheckBoxCombine, 5, 5);
            test::Click(psd->BitBtnOk, 10, 10);
        } else if (FormExport && FormExport->Visible()) {
            ++answered;
            test::Click(FormExport->BitBtnOk, 5, 5);
        }
    }
};

// The save of a path through the document window, as Save and the close question do it, its
// windows answered; "saved", "refused" with the memory message (checked: the need and the room in
// MB, and the way out), or "failed" with what was said.
struct TSaveRun {
    std::string outcome;
    std::string message;
    int windows = 0;
};

TSaveRun Save(TMDIChild* child, const std::string& path, bool combine = true) {
    ClearShownMessageBoxes();
    for (int i = 0; i < 4; ++i) PushScriptedMessageBoxAnswer(1);
    auto answers = std::make_shared<TOptionAnswers>();
    answers->combine = combine;
    answers->Tick();
    const bool saved = child->SaveToFile(path);
    answers->stopped = true;
    test::Pump();
    ClearScriptedMessageBoxAnswers();
    TSaveRun run;
    run.windows = answers->answered;
    for (const TShownMessageBox& box : ShownMessageBoxes())
        if (box.text != GetMessageText(8)) run.message += box.text;
    run.outcome = saved ? "saved" : run.message.rfind("Not enough memory\n\n", 0) == 0 ? "refused" : "failed";
    return run;
}

// The refusal of a file that needs a copy of the page names both sizes and that the document can
// still be saved in the program's own format, in the interface language.
void ExpectExportRefusal(const std::string& message, bool english, const std::string& what) {
    size_t mb = 0;
    for (size_t at = message.find(" MB"); at != std::string::npos; at = message.find(" MB", at + 1)) ++mb;
    EXPECT_EQ(mb, 2u) << what << ": " << message;
    EXPECT_NE(message.find(".svk / .svl"), std::string::npos) << what << ": " << message;
    const std::string sentence = english ? "The document can still be saved in the program's own format"
                                         : Utf8ToSjis("ドキュメントは、このプログラムの形式");
    EXPECT_NE(message.find(sentence), std::string::npos) << what << ": " << message;
}

bool HasTemporaryFile(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".sorvel-save-", 0) == 0) return true;
    return false;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SaveInLittleMemory : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        folder_ = GetPrivateTempFolder() + "/save_memory_" + std::to_string(getpid()) + "/";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The shell's fixture puts the language back and with it the windows the English pass showed;
        // the language set back here first would leave them in English for the next test.
        fs::remove_all(folder_);
        ShellFixture::TearDown();
    }
    std::string folder_;
};

// Under a room that holds the program's own working set but not a copy of the page: each picture
// file and a combined PSD file are refused before their questions, the old file kept and no
// temporary file left; a layered PSD file is written or refused the same way, and the program's own
// formats are written in the same room.
TEST_F(SaveInLittleMemory, FilesThatNeedACopyOfThePageAreRefusedBeforeAnythingIsAsked) {
    TMDIChild* child = NewWindow(1200, 1700);
    ASSERT_NE(child, nullptr);
    const int layers = child->document->GetLayerCount() + 1;
    test::Click(FormLayer->SpeedButtonAdd32, 4, 4);
    test::Pump();
    ASSERT_EQ(child->document->GetLayerCount(), layers);
    for (const bool english : {false, true}) {
        GetRuntimeInfo().language = english ? 1 : 0;
        test::CTestProcessRoom room(6 * kMB);
        std::vector<std::string> paths;
        for (const char* ext : kExports) paths.push_back(folder_ + "page" + ext);
        paths.push_back(folder_ + "combined.psd");
        for (const std::string& path : paths) {
            std::ofstream(path) << "old";
            const TSaveRun run = Save(child, path);
            EXPECT_EQ(run.outcome, "refused") << path << ": " << run.message;
            ExpectExportRefusal(run.message, english, path);
            // Nothing was asked first but the PSD file's options, which decide what it needs.
            EXPECT_EQ(run.windows, path.find(".psd") != std::string::npos ? 1 : 0) << path;
            EXPECT_EQ(ReadAll(path), "old") << path;
            EXPECT_FALSE(HasTemporaryFile(folder_)) << path;
        }
        // A layered PSD file draws no page but a layer's band at a time: written, or refused as the
        // others are with the old file kept.
        std::ofstream(folder_ + "layered.psd") << "old";
        const TSaveRun layered = Save(child, folder_ + "layered.psd", false);
        if (layered.outcome == "refused") {
            ExpectExportRefusal(layered.message, english, "layered.psd");
            EXPECT_EQ(ReadAll(folder_ + "layered.psd"), "old");
        } else {
            EXPECT_EQ(layered.outcome, "saved") << layered.message;
        }
        EXPECT_FALSE(HasTemporaryFile(folder_));
        for (const char* ext : {".svk", ".svl"}) {
            const TSaveRun run = Save(child, folder_ + "page" + ext);
            EXPECT_EQ(run.outcome, "saved") << ext << ": " << run.message;
        }
    }
    if (ReadAll(folder_ + "layered.psd") == "old") return;
    auto back = std::make_unique<CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(LoadPsdLayered(folder_ + "layered.psd", back.get(), false, false, nullptr));
    EXPECT_EQ(back->GetLayerCount(), layers);
}

// ---- In a real memory group ----

// What a layered PSD file really holds at its most, as a memory group counts it, beside what the
// export weighs: the weighing covers the peak and lies no more than a quarter above it. Its layers
// are written from the document's own tiles a row at a time, a vector layer drawn into a grid of its
// own, and the merged picture composed a band at a time, so that a page of 1200 x 1700 holds a few
// MB whatever it holds. An export runs once unmeasured first, as a user's has the thumbnail's
// encoder and the compositor's workers already made.
class PsdExportInAGroup : public SaveInLittleMemory {
protected:
    static std::string GroupName() {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        return "sorvel_psd_" + std::to_string(child ? getppid() : getpid());
    }

    void InTheGroup() {
        platform::test::CGroupPeak group(test::CMemoryGroups::FolderFor(GroupName()));
        std::string problems = group.Entered() ? Measure(group) : "the child could not enter its group\n";
        std::fprintf(stderr, "%s", problems.c_str());
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
    }

    std::string Measure(platform::test::CGroupPeak& group) {
        TMDIChild* child = NewWindow(1200, 1700);
        if (!child) return "no page\n";
        CMangaEngine* doc = child->document;
        int32_t index = 0;
        // Every kind of layer with something on it: paint over the whole page, ink, bits, and a
        // picture object over a fifth of it. The paint is even along its rows, so that the file stays
        // small and its pages in the cache, which the group counts, are not taken for the writer's.
        CImageTile32& paint = doc->AddLayer32(&index)->tiles32;
        for (int32_t y = 0; y < doc->height; ++y)
            for (int32_t x = 0; x < doc->width; ++x) paint.SetPixel(x, y, 0xff000000u | uint32_t(y * 2654435761u >> 8));
        CMangaLayer* ink = doc->AddLayer8(&index);
        for (int32_t y = 0; y < 600; ++y) ink->tiles8.SetPixel(y, y, 200);
        CMangaLayer* bits = doc->AddLayer1(&index);
        for (int32_t y = 0; y < 600; ++y) bits->tiles1.SetPixel(y, 1000 - y, 1);
        CMangaLayer* vectors = doc->AddVectorLayer(&index);
        CImageTile32 picture;
        picture.Resize(600, 800);
        for (int32_t y = 0; y < 800; ++y)
            for (int32_t x = 0; x < 600; ++x) picture.SetPixel(x, y, 0xff000000u | uint32_t(x * 977 + y * 131));
        int32_t at = 0;
        CMangaVector* object = vectors->objects.AddNew(&at);
        object->SetOwner(vectors->owner);
        if (!object->SetImageTiles32(picture, TMangaVectorProp::kImage)) return "no picture object\n";
        std::string problems, report;
        // Packed and raw with the picture object, then packed with paint, ink and bits only; on one
        // thread, then with four encoding rows side by side as the program does.
        struct TRun {
            int32_t threads;
            bool compress;
        };
        for (const TRun run : {TRun{1, true}, TRun{1, false}, TRun{4, false}, TRun{1, true}, TRun{4, true}}) {
            const bool compress = run.compress;
            SetWorkerThreadCount(run.threads);
            for (int32_t i = doc->GetLayerCount() - 1; i >= 0 && !report.empty() && compress; --i)
                if (doc->GetLayerAt(i)->IsVector()) doc->DeleteLayer(i);
            TPsdOptionChoices choices;
            choices.combine = false;
            choices.compress = compress;
            const std::string path = folder_ + "layered.psd";
            EPsdError error = EPsdError::kNone;
            if (report.empty()) ExportPsd(doc, path, choices, nullptr, &error);
            // The export reads the room after the heap gives its free pages back; the peak counts
            // from the same footing.
            platform::GiveHeapBack();
            group.Start();
            const bool saved = ExportPsd(doc, path, choices, nullptr, &error);
            const int64_t peak = group.Peak();
            const int64_t weighed = PsdExportBytes(*doc, false, 0);
            SetWorkerThreadCount(1);
            const std::string row = std::to_string(doc->GetLayerCount()) + " layers, " +
                                    (compress ? "PackBits" : "raw") + ", " + std::to_string(run.threads) +
                                    " threads: weighed " +
                                    std::to_string(weighed) + ", peak " + std::to_string(peak) + "\n";
            report += row;
            if (!saved) problems += "not saved, " + row;
            // Never below the peak, or a file that passed its weighing could run out part way (the
            // group's count of its use may run ahead of it by one charge step of the kernel, 64
            // pages). Above it by a quarter, and by the two large blocks a vector layer's drawing
            // may take for its tiles, which the room must hold whole though the system backs them
            // with memory only as the tiles fill them, unless it gives them huge pages.
            if (weighed + platform::test::kGroupChargeStep < peak || weighed > peak + peak / 4 + 2 * int64_t(kLargeTileBlockBytes))
                problems += "out of bounds, " + row;
        }
        std::printf("%s", report.c_str());
        std::fflush(stdout);
        return problems;
    }
};

TEST_F(PsdExportInAGroup, ALayeredFileWeighsWhatItHoldsAtItsMost) {
    std::optional<test::CMemoryGroups> groups;
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        groups.emplace(GroupName(), 0, 0);
        if (!groups->Made()) GTEST_SKIP() << groups->Why();
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const platform::test::CMeasuredChildOptions options;
    EXPECT_EXIT(InTheGroup(), testing::ExitedWithCode(0), "");
}


// What the group's statistics say is written and not yet on the disk.
int64_t UnwrittenPages(const std::string& group) {
    std::ifstream in(group + "/memory.stat");
    std::string key;
    int64_t value = 0, sum = 0;
    while (in >> key >> value)
        if (key == "dirty" || key == "writeback" || key == "file_dirty" || key == "file_writeback") sum += value;
    return sum;
}

// A count of the group's statistics, by its name in version 1 or 2.
int64_t GroupStat(const std::string& group, const char* v1, const char* v2) {
    std::ifstream in(group + "/memory.stat");
    std::string key;
    int64_t value = 0;
    while (in >> key >> value)
        if (key == v1 || key == v2) return value;
    return 0;
}

int64_t GroupNumber(const std::string& group, const char* v1, const char* v2) {
    std::ifstream in(group + (fs::exists(group + "/" + v1) ? std::string("/") + v1 : std::string("/") + v2));
    int64_t value = -1;
    in >> value;
    return value;
}

// A 32-bit picture of noise as the clipboard carries it, which hardly compresses.
std::vector<uint8_t> NoiseDib(int32_t w, int32_t h, uint32_t seed) {
    DibInfoHeader header;
    header.width = w;
    header.height = h;
    header.bitCount = 32;
    header.sizeImage = uint32_t(DibRowStride(w, 32) * h);
    std::vector<uint8_t> block(kDibInfoHeaderSize + header.sizeImage);
    WriteDibInfoHeader(header, block.data());
    auto* pixels = reinterpret_cast<uint32_t*>(block.data() + kDibInfoHeaderSize);
    for (size_t i = 0; i < header.sizeImage / 4; ++i) {
        seed = seed * 22695477u + 1;
        pixels[i] = 0xff000000u | (seed >> 8);
    }
    return block;
}

// What the saved document must read back as: the canvas, and each layer's kind, tiles and a sample of
// its pixels.
std::string Digest(const CMangaEngine& doc) {
    std::string s = std::to_string(doc.width) + "x" + std::to_string(doc.height);
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        const CImageTile32& grid = layer->tiles32;
        uint64_t h = 1469598103934665603ull;
        for (int32_t t = 0; t < grid.tileSlots; t += 3)
            if (const CImage32* tile = grid.tiles[t])
                for (int k = 0; k < 128 * 128; k += 97) h = (h ^ tile->pixels[k]) * 1099511628211ull;
        s += ";" + std::to_string(int(layer->kind)) + ":" + std::to_string(grid.CountTiles()) + ":" + std::to_string(h);
    }
    return s;
}

constexpr int64_t kGroupLimit = 640 * kMB;
constexpr int kPageWidth = 2480, kPageHeight = 3508;
constexpr int kNoiseLayers = 3;

class SaveInAMemoryGroup : public SaveInLittleMemory {
protected:
    static std::string GroupName() {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        return "sorvel_save_" + std::to_string(child ? getppid() : getpid());
    }
    // Where the child leaves its files and its report for the parent.
    static std::string Shared() {
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        const char* temp = std::getenv("TMPDIR");
        return std::string(temp && *temp ? temp : "/tmp") + "/sorvel-save-group-" +
               std::to_string(child ? getppid() : getpid()) + "/";
    }

    // Grows the page near the group's limit, saves it in every form and writes the report; the
    // child's exit code says whether it found nothing wrong.
    void InTheGroup() {
        const std::string group = test::CMemoryGroups::FolderFor(GroupName());
        std::string problems;
        std::string report;
        if (!test::CMemoryGroups::Enter(group)) {
            problems = "the child could not enter its group\n";
        } else {
            problems = GrowAndSave(group, &report);
        }
        std::ofstream(Shared() + "report.txt") << report;
        std::fprintf(stderr, "%s", problems.c_str());
        std::fflush(stderr);
        std::_Exit(problems.empty() ? 0 : 1);
    }

    std::string GrowAndSave(const std::string& group, std::string* report) {
        MemoryClipboardStore clipboard;
        SetClipboardStoreForTesting(&clipboard);
        // The page's window as beside the tool windows of a large screen: its view's pictures are
        // the window's size.
        main_->childWidth = 1900;
        main_->childHeight = 1300;
        main_->SyncDocumentWindowHost();
        TMDIChild* child = NewWindow(kPageWidth, kPageHeight);
        if (!child) return "no page\n";
        // A few layers of noise pasted from another program, which the native formats cannot
        // shrink, then filled layers, and smaller pastes, until the program refuses each.
        for (int i = 0; i < kNoiseLayers; ++i) {
            clipboard.formats[kClipboardDib] = NoiseDib(kPageWidth, kPageHeight, uint32_t(i + 1));
            // The question a pasted picture brings, answered as the later pastes answer it.
            PushScriptedMessageBoxAnswer(1);
            main_->ChooseMenuItem("EditPasteItem");
            test::Pump();
        }
        clipboard.formats.clear();
        const int noise = child->document->GetLayerCount();
        // A new layer filled whole, until the program refuses the layer or its fill.
        for (int step = 0; step < 60; ++step) {
            ClearShownMessageBoxes();
            PushScriptedMessageBoxAnswer(1);
            const int layers = child->document->GetLayerCount();
            test::Click(FormLayer->SpeedButtonAdd32, 4, 4);
            test::Pump();
            if (child->document->GetLayerCount() == layers) break;
            main_->ChooseMenuItem("SelectAllItem");
            AdvanceClock(1000);
            main_->ChooseMenuItem("EditFillItem");
            test::Pump();
            if (!ShownMessageBoxes().empty()) break;
        }
        // Then pictures pasted, each size until the program refuses it, down to pictures of a
        // few tiles, so that what is left at the end is no more than the smallest paste needs.
        std::string refusal;
        for (int side = kPageWidth / 2; side >= 64; side /= 2) {
            clipboard.formats[kClipboardDib] = NoiseDib(side, side, 7);
            for (int n = 0; n < 16; ++n) {
                ClearShownMessageBoxes();
                PushScriptedMessageBoxAnswer(1);
                const int layers = child->document->GetLayerCount();
                main_->ChooseMenuItem("EditPasteItem");
                test::Pump();
                if (child->document->GetLayerCount() == layers) {
                    for (const TShownMessageBox& box : ShownMessageBoxes()) refusal = box.text;
                    break;
                }
            }
        }
        SetClipboardStoreForTesting(nullptr);
        ClearShownMessageBoxes();
        const int64_t grown = GroupNumber(group, "memory.usage_in_bytes", "memory.current");
        // The page looked over before it is saved: dragged about with the space bar held, scrolled
        // down and across with the bars a step at a time, zoomed in and out with the wheel.
        test::KeyDown(child, VK_SPACE);
        test::MouseDown(child, 900, 700);
        for (int i = 1; i <= 8; ++i) {
            test::MouseMove(child, 900 - 60 * i, 700 - 50 * i);
            test::Pump();
        }
        test::MouseUp(child, 420, 300);
        test::KeyUp(child, VK_SPACE);
        test::Pump();
        for (int i = 0; i < 4; ++i) {
            child->ScrollBarY->UserScroll(scPageDown);
            test::Pump();
            child->ScrollBarX->UserScroll(scLineDown);
            test::Pump();
        }
        test::Wheel(child, 400, 300, -120);
        test::Pump();
        test::Wheel(child, 400, 300, 120);
        test::Pump();
        const int64_t limit = GroupNumber(group, "memory.limit_in_bytes", "memory.max");
        const int64_t used = GroupNumber(group, "memory.usage_in_bytes", "memory.current");
        const int64_t room = platform::MemoryRoom();
        const int64_t cache = GroupStat(group, "cache", "file");
        // On one line of the report, readable in the test's log.
        refusal = SjisToUtf8(refusal);
        for (char& c : refusal)
            if (c == '\n') c = ' ';
        std::string problems;
        if (child->document->GetLayerCount() < noise + 2)
            problems += "the page held only " + std::to_string(child->document->GetLayerCount()) + " layers\n";

        // What the saves leave unwritten, sampled while they run.
        std::atomic<bool> sampling{true};
        std::atomic<int64_t> unwritten{0};
        std::thread sampler([&] {
            while (sampling) {
                unwritten = std::max(unwritten.load(), UnwrittenPages(group));
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::string outcomes;
        for (const char* ext : {".svk", ".svl"}) {
            const TSaveRun run = Save(child, Shared() + "page" + ext);
            outcomes += std::string(ext) + " " + run.outcome + "; ";
            if (run.outcome != "saved") problems += std::string(ext) + " was not saved: " + run.message + "\n";
        }
        std::vector<std::string> others;
        for (const char* ext : kExports) others.push_back(std::string("page") + ext);
        others.push_back("page.psd");
        for (const std::string& name : others) {
            const std::string path = Shared() + name;
            std::ofstream(path) << "old";
            const TSaveRun run = Save(child, path);
            outcomes += name + " " + run.outcome + "; ";
            if (run.outcome == "refused") {
                if (ReadAll(path) != "old") problems += name + " was refused but its old file changed\n";
            } else if (run.outcome != "saved") {
                problems += name + " neither written nor refused: " + run.message + "\n";
            }
            if (HasTemporaryFile(Shared())) problems += name + " left a temporary file\n";
        }
        sampling = false;
        sampler.join();
        *report = Digest(*child->document) + "\n" + std::to_string(unwritten.load()) + "\n" + std::to_string(used) +
                  "\n" + std::to_string(limit) + "\n" + std::to_string(grown) + " grown, " + std::to_string(used) +
                  " looked over, of " + std::to_string(limit) + ", " +
                  std::to_string(child->document->GetLayerCount()) + " layers, file cache " + std::to_string(cache) +
                  ", room left " + std::to_string(room) +
                  ", the last paste refused: " + refusal + "; " + outcomes + "\n";
        return problems;
    }
};

TEST_F(SaveInAMemoryGroup, APageGrownToTheLimitIsSavedInItsOwnFormatsAndOtherFormsAreWrittenOrRefused) {
    std::optional<test::CMemoryGroups> groups;
    if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
        groups.emplace(GroupName(), 0, kGroupLimit);
        if (!groups->Made()) GTEST_SKIP() << groups->Why();
        fs::remove_all(Shared());
        fs::create_directories(Shared());
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The sanitizer's quarantine of freed blocks counts against the group too: a small one, so that
    // what the program gives back is given back.
    const test::CChildSanitizerOptions options(test::kSmallQuarantine);
    EXPECT_EXIT(InTheGroup(), testing::ExitedWithCode(0), "");

    // Read back here, outside the group: both files hold the page the child held.
    std::istringstream report(ReadAll(Shared() + "report.txt"));
    std::string digest, unwritten, used, limit, summary;
    std::getline(report, digest);
    std::getline(report, unwritten);
    std::getline(report, used);
    std::getline(report, limit);
    std::getline(report, summary);
    std::printf("%sunwritten at most %s bytes\n", summary.c_str(), unwritten.c_str());
    ASSERT_FALSE(digest.empty());
    EXPECT_LT(std::atoll(unwritten.c_str()), 64 * kMB) << "unwritten pages of the saves";
    // The page was grown to the edge of what the group holds, as the group counts it.
    EXPECT_GE(std::atof(used.c_str()), 0.95 * std::atof(limit.c_str())) << summary;
    for (const char* ext : {".svk", ".svl"}) {
        CMangaEngine back(nullptr, nullptr);
        const std::string path = Shared() + "page" + ext;
        ASSERT_TRUE(ext[3] == 'k' ? LoadSvk(&back, path, nullptr, nullptr) : LoadSvl(&back, path, nullptr, nullptr))
            << ext;
        EXPECT_EQ(Digest(back), digest) << ext;
    }
    fs::remove_all(Shared());
}

}  // namespace
}  // namespace tavu::save_memory_test
