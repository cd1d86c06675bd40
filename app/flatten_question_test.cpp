// A page of several layers saved as a flat picture, as a user does it with the keys: Save As, Save of a
// document named after a picture and the save of the close question each ask first whether the layers
// may be merged. Cancel writes nothing and leaves the document as it was (its name, its changes still
// to be saved, its window open); OK writes the merged page, which another program reads back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "document/save_state.h"
#include "formats/images/form_export.h"
#include "platform/forms_button.h"
#include "platform/fs_file.h"
#include "platform/fs_path.h"
#include "platform/input_key_state.h"
#include "platform/input_virtual_keys.h"
#include "platform/test_tools.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "widgets/message_box.h"

using namespace tavu;
using namespace platform;

namespace {

// Answers the windows a save brings up, as a user does, until stopped: the save dialog (once) gets
// the name typed, the export settings their OK, and any other window Escape; the progress window of
// the writing is let be. Message boxes take the scripted answers.
struct TModalAnswers : std::enable_shared_from_this<TModalAnswers> {
    std::string fileName;
    int dialogs = 0;
    int exports = 0;
    int unexpected = 0;
    bool stopped = false;

    void Tick() {
        if (stopped) return;
        // The next look is asked for before the key or click that may open a window whose loop it
        // then runs in.
        const auto again = [self = shared_from_this()] { test::RunSoon([self] { self->Tick(); }); };
        if (FormExport && FormExport->Visible()) {
            ++exports;
            again();
            test::Click(FormExport->BitBtnOk, 5, 5);
        } else if (IsProgressVisible()) {
            again();
        } else if (test::ModalWindowShown()) {
            if (!fileName.empty() && dialogs == 0) {
                ++dialogs;
                test::KeyPressInFocus('A', ssCtrl);
                test::TypeInFocus(fileName);
                again();
                test::KeyPressInFocus(VK_RETURN);
            } else {
                ++unexpected;
                again();
                test::KeyPressInFocus(VK_ESCAPE);
            }
        } else {
            again();
        }
    }
};

// Pillow's view of a picture file: its width and height, then "white" or "dark" for each point.
std::string PillowPixels(const std::string& path, const std::vector<std::pair<int, int>>& points) {
    std::string list;
    for (const auto& [x, y] : points) list += "(" + std::to_string(x) + "," + std::to_string(y) + "),";
    const std::string script = "from PIL import Image; im = Image.open('" + path +
                               "').convert('RGB'); print(*im.size, *['white' if im.getpixel(p) == "
                               "(255, 255, 255) else 'dark' for p in [" +
                               list + "]])";
    std::string answer = testtools::CommandOutput("/usr/bin/python3 -c \"" + script + "\" 2>/dev/null");
    while (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
}

class FlattenQuestion : public ShellFixture {
protected:
    void SetUp() override {
        if (!testtools::CommandWorks("/usr/bin/python3 -c 'import PIL'"))
            GTEST_SKIP() << "python3 with Pillow is not installed";
        ClearKeyStates();
        ClearScriptedMessageBoxAnswers();
        ClearShownMessageBoxes();
    }
    void TearDown() override {
        ClearScriptedMessageBoxAnswers();
        ClearKeyStates();
        ShellFixture::TearDown();
    }

    // A new page (a drawing layer over a white background layer) with a stroke across row 40.
    TMDIChild* LayeredPage() {
        TMDIChild* child = NewWindow(kWidth, kHeight);
        if (!child) return nullptr;
        EXPECT_EQ(child->document->GetLayerCount(), 2);
        Stroke(child, 40);
        return child;
    }
    // A stroke along a row of the page, drawn with the mouse.
    static void Stroke(TMDIChild* child, int canvasY) {
        DragAlongRow(child, canvasY);
        AdvanceClock(1000);
    }
    // Presses the keys (Ctrl held) with the answers: the message boxes' in turn, the save dialog's name.
    std::shared_ptr<TModalAnswers> Press(TMDIChild* child, int key, TShiftState shift,
                                         const std::vector<int>& boxAnswers,
                                         const std::string& fileName = "") {
        ClearShownMessageBoxes();
        for (const int a : boxAnswers) PushScriptedMessageBoxAnswer(a);
        auto answers = std::make_shared<TModalAnswers>();
        answers->fileName = fileName;
        test::RunSoon([answers] { answers->Tick(); });
        test::KeyDown(child, key, shift);
        test::KeyUp(child, key, shift);
        test::Pump();
        answers->stopped = true;
        EXPECT_EQ(ScriptedMessageBoxAnswersLeft(), 0) << "every box expected was asked";
        EXPECT_EQ(answers->unexpected, 0) << "no other window came up";
        return answers;
    }
    // The boxes shown end with the flattening question, asked once, with the information icon,
    // OK and Cancel.
    static void ExpectFlatteningAsked() {
        const std::vector<TShownMessageBox>& shown = ShownMessageBoxes();
        ASSERT_FALSE(shown.empty());
        int asked = 0;
        for (const TShownMessageBox& box : shown) asked += box.text == GetMessageText(8);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(shown.back().text, GetMessageText(8)) << "nothing said after it";
        EXPECT_EQ(shown.back().iconKind, int(kMessageIconInformation));
        EXPECT_EQ(shown.back().buttonKind, int(kMessageButtonsOkCancel));
    }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        testtools::ReadWholeFile(path, &bytes);
        return bytes;
    }
    static bool Unsaved(TMDIChild* child) { return DocumentDiffersFromSaved(*child->document, child->undo); }
    // The page as Pillow reads it: its size, a point of each stroke row and a corner.
    static std::string Picture(const std::string& path) {
        return PillowPixels(path, {{kWidth / 2, 40}, {kWidth / 2, 100}, {2, 2}});
    }
    // A saved page as a fresh start for the roads that save under the document's name.
    TMDIChild* LayeredPageSavedAs(const std::string& path) {
        TMDIChild* child = LayeredPage();
        if (!child) return nullptr;
        Press(child, 'S', ssCtrl | ssShift, {kMessageAnswerOk}, path);
        EXPECT_EQ(child->document->GetName(), path);
        EXPECT_FALSE(Unsaved(child));
        Stroke(child, 100);  // a change made after the picture was saved
        EXPECT_TRUE(Unsaved(child));
        return child;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 160;
};

TEST_F(FlattenQuestion, SaveAsAsksBeforeWritingTheMergedPage) {
    TMDIChild* child = LayeredPage();
    ASSERT_NE(child, nullptr);
    const std::string path = ShellFolder() + "save_as.png";
    RemoveFile(path);

    const auto declined = Press(child, 'S', ssCtrl | ssShift, {kMessageAnswerCancel}, path);
    EXPECT_EQ(declined->dialogs, 1);
    ExpectFlatteningAsked();
    EXPECT_EQ(ShownMessageBoxes().size(), 1u) << "a declined save is no failure";
    EXPECT_EQ(declined->exports, 0);
    EXPECT_FALSE(PathExists(path));
    EXPECT_EQ(child->document->GetName(), "Untitled");
    EXPECT_TRUE(Unsaved(child));

    const auto agreed = Press(child, 'S', ssCtrl | ssShift, {kMessageAnswerOk}, path);
    ExpectFlatteningAsked();
    EXPECT_EQ(agreed->exports, 1) << "then the export settings";
    EXPECT_EQ(Picture(path), "240 160 dark white white");
    EXPECT_EQ(child->document->GetName(), path);
    EXPECT_FALSE(Unsaved(child));
}

TEST_F(FlattenQuestion, SaveAndTheCloseQuestionAskForADocumentNamedAfterAPicture) {
    const struct {
        const char* road;
        int key;
        std::vector<int> first;  // the answers before the flattening question
    } roads[] = {{"Ctrl+S", 'S', {}}, {"Ctrl+W, then Yes to saving", 'W', {kMessageAnswerYes}}};
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        const std::string path = ShellFolder() + "named_" + char(r.key) + ".png";
        RemoveFile(path);
        TMDIChild* child = LayeredPageSavedAs(path);
        ASSERT_NE(child, nullptr);
        const std::vector<uint8_t> before = Bytes(path);
        ASSERT_FALSE(before.empty());

        std::vector<int> answers = r.first;
        answers.push_back(kMessageAnswerCancel);
        Press(child, r.key, ssCtrl, answers);
        ExpectFlatteningAsked();
        ASSERT_EQ(ShownMessageBoxes().size(), answers.size());
        if (r.key == 'W') {
            EXPECT_EQ(ShownMessageBoxes()[0].text.rfind(GetMessageText(87), 0), 0u) << "save before closing?";
        }
        ASSERT_EQ(main_->MDIChildCount(), 1) << "the window stays open";
        EXPECT_EQ(Bytes(path), before) << "the picture on disk stays";
        EXPECT_EQ(child->document->GetName(), path);
        EXPECT_TRUE(Unsaved(child)) << "the change is still to be saved";

        answers.back() = kMessageAnswerOk;
        const auto agreed = Press(child, r.key, ssCtrl, answers);
        ExpectFlatteningAsked();
        EXPECT_EQ(agreed->exports, 1);
        EXPECT_EQ(Picture(path), "240 160 dark dark white");
        if (r.key == 'W') {
            EXPECT_EQ(main_->MDIChildCount(), 0) << "saved, then closed";
        } else {
            EXPECT_FALSE(Unsaved(child));
            child->Close();
            test::Pump();
        }
    }
}

}  // namespace
