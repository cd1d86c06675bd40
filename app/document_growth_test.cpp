// A page grown as a person grows it, a new layer and Edit > Fill at a time, on a machine of little
// memory: the program lets it grow to what it can hold, refuses the next layer or its fill with "Not
// enough memory" and the page as it was before, saves it in its own forms, and each file opens again in a fresh
// process of the same memory. A PSD export, which needs a copy of the page beside it, is written or
// refused with the memory message. Each process is this test program started
// again for the test (a child), its memory held to the same room by the counting operator new.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/shell_fixture.h"
#include "document/manga_engine.h"
#include "formats/images/form_psd_option.h"
#include "formats/native/document_open.h"
#include "panels/layers/form_layer.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/services_message_box.h"
#include "platform/test_memory_limit.h"

namespace tavu {
namespace {

using namespace platform;

constexpr int kWidth = 2000, kHeight = 2800;
constexpr int64_t kMB = 1 << 20;

void ExitWith(const std::string& problems) {
    if (!problems.empty()) std::fprintf(stderr, "%s\n", problems.c_str());
    std::fflush(stderr);
    std::_Exit(problems.empty() ? 0 : 1);
}

// What a refused growth must leave as it was, cheaply enough to take at every step: the layers, their
// kinds and tiles, and the layer chosen.
std::string Outline(const CMangaEngine& doc) {
    std::string outline = std::to_string(doc.GetLayerCount()) + " layers, active " + std::to_string(doc.GetActiveLayerIndex());
    for (int i = 0; i < doc.GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc.GetLayerAt(i);
        outline += "; " + std::to_string(int(layer->kind)) + ":" +
                   std::to_string(layer->tiles32.CountTiles() + layer->tiles8.CountTiles() + layer->tiles1.CountTiles());
    }
    return outline;
}

bool MessageShownWith(const std::string& text) {
    for (const TShownMessageBox& box : ShownMessageBoxes())
        if (box.text.find(text) != std::string::npos) return true;
    return false;
}

class DocumentGrowth : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The children run this test again from the start: they share the folder of the process
        // that started them.
        child_ = !GTEST_FLAG_GET(internal_run_death_test).empty();
        folder_ = (std::filesystem::temp_directory_path() /
                   ("sorvel_grown_" + std::to_string(child_ ? getppid() : getpid()))).string() + "/";
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        if (!child_) std::filesystem::remove_all(folder_);
        ShellFixture::TearDown();
    }

    // The body in a child process whose memory is held to `room` from here on; it must end well.
    static void RunInChild(int64_t room, const std::function<std::string()>& body) {
        EXPECT_EXIT(
            {
                test::LimitAllocations(room);
                std::string problems = body();
                if (testing::Test::HasFailure()) problems += "an expectation failed in the child\n";
                ExitWith(problems);
            },
            testing::ExitedWithCode(0), "");
    }

    // A new page grown by layers of the kind, each filled whole, until the program refuses the next
    // one or its fill; then saved as .svk, .svl and .psd. Answers the problems; *layers the layers it then held,
    // *saved the forms written.
    std::string GrowAndSave(TSpeedButton* add, int* layers, std::string* saved) {
        TMDIChild* child = NewWindow(kWidth, kHeight);
        if (!child) return "no page";
        std::string problems;
        for (int step = 0;; ++step) {
            if (step > 200) return "the page never stopped growing: " + Outline(*child->document).substr(0, 300);
            const int before = child->document->GetLayerCount();
            const std::string state = Outline(*child->document);
            ClearShownMessageBoxes();
            for (int i = 0; i < 4; ++i) PushScriptedMessageBoxAnswer(1);
            test::Click(add, add->Width() / 2, add->Height() / 2);
            test::Pump();
            if (child->document->GetLayerCount() == before) {
                if (!MessageShownWith("Not enough memory")) problems += "a layer was refused without a reason\n";
                if (Outline(*child->document) != state) problems += "the refused layer changed the page\n";
                break;
            }
            AdvanceClock(1000);  // a person's pace, clear of the key-repeat guard
            main_->ChooseMenuItem("SelectAllItem");
            const std::string added = Outline(*child->document);
            ClearShownMessageBoxes();
            main_->ChooseMenuItem("EditFillItem");
            test::Pump();
            if (!ShownMessageBoxes().empty()) {
                if (!MessageShownWith("Not enough memory")) problems += "a fill was refused without a reason\n";
                if (Outline(*child->document) != added) problems += "the refused fill changed the page\n";
                break;
            }
        }
        ClearScriptedMessageBoxAnswers();
        *layers = child->document->GetLayerCount();
        if (*layers < 4) problems += "the room held only " + std::to_string(*layers) + " layers\n";
        for (const char* ext : {".svk", ".svl", ".psd"}) {
            if (std::string(ext) == ".psd")
                test::RunSoon([] {
                    // The layered export: one layer of the file for each of the page's.
                    TCheckBox* combine = FormPSDOption()->CheckBoxCombine;
                    if (combine->Checked()) test::Click(combine, 4, combine->Height() / 2);
                    test::Click(FormPSDOption()->BitBtnOk, 10, 10);
                });
            ClearShownMessageBoxes();
            PushScriptedMessageBoxAnswer(1);
            if (child->SaveToFile(folder_ + "page" + ext))
                *saved += std::string(ext) + ' ';
            else if (std::string(ext) != ".psd" || !MessageShownWith("Not enough memory"))
                problems += std::string("the page did not save as ") + ext + ": " +
                            (ShownMessageBoxes().empty() ? "" : ShownMessageBoxes()[0].text) + "\n";
            ClearScriptedMessageBoxAnswers();
        }
        return problems;
    }

    // The file opened in this process: answers the problems.
    std::string OpensWith(const std::string& path, int layers) {
        ClearShownMessageBoxes();
        PushScriptedMessageBoxAnswer(1);
        const bool opened = OpenDocument(main_, path, false);
        ClearScriptedMessageBoxAnswers();
        test::Pump();
        if (!opened)
            return path + " did not open again: " + (ShownMessageBoxes().empty() ? "" : ShownMessageBoxes()[0].text) + "\n";
        TMDIChild* child = main_->GetActiveChild();
        if (!child || child->document->GetLayerCount() != layers) return path + " opened with other layers\n";
        return std::string();
    }

    void GrowSaveAndReopen(int64_t room, TSpeedButton* TFormLayer::*button) {
        RunInChild(room, [&] {
            int layers = 0;
            std::string saved;
            std::string problems = GrowAndSave(FormLayer->*button, &layers, &saved);
            std::ofstream(folder_ + "layers") << layers << ' ' << saved;
            return problems;
        });
        int layers = 0;
        std::string saved;
        std::ifstream list(folder_ + "layers");
        list >> layers;
        std::getline(list, saved);
        ASSERT_GT(layers, 0);
        for (const char* ext : {".svk", ".svl", ".psd"})
            if (saved.find(std::string(ext) + ' ') != std::string::npos)
                RunInChild(room, [&] { return OpensWith(folder_ + "page" + ext, layers); });
    }

    std::string folder_;
    bool child_ = false;
};

TEST_F(DocumentGrowth, APageOf32BitLayersGrownToTheRoomSavesAndOpensAgain) {
    GrowSaveAndReopen(400 * kMB, &TFormLayer::SpeedButtonAdd32);
}

TEST_F(DocumentGrowth, APageOf8BitLayersGrownToTheRoomSavesAndOpensAgain) {
    GrowSaveAndReopen(300 * kMB, &TFormLayer::SpeedButtonAdd8);
}

}  // namespace
}  // namespace tavu
