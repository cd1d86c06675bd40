// Screen recording as a user makes one: File > Desktop recording > Begin, the settings dialog, the
// file name, frames while the clock runs, End; the file is then read by ffprobe and decoded by
// ffmpeg, frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "formats/images/form_movie.h"
#include "platform/avi_file.h"
#include "platform/forms_check_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_menus.h"
#include "platform/forms_status_bar.h"
#include "platform/screen_capture.h"
#include "platform/services_file_dialog.h"
#include "platform/test_tools.h"
#include "support/file_services.h"
#include "support/textcode/sjis_utf8.h"

using namespace tavu;
using namespace platform;
using testtools::CommandOutput;

namespace {

class Recording : public ShellFixture {
protected:
    void SetUp() override {
        path_ = ShellFolder() + "rec.avi";
        std::remove(path_.c_str());
        SetAviOptionsChooser([](AviCompressOptions& o) {
            o.handler = kHandlerDib;
            return true;
        });
        main_->recordingClock = [this] { return now_; };
        // The screen shows a grey that follows the clock: each frame tells when it was taken.
        SetScreenSourceForTesting([this](int, int, int w, int h, uint32_t* out, int stride) {
            const uint32_t grey = (now_ - 900) / 5;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) out[y * stride + x] = 0xFF000000u | grey * 0x010101u;
            return true;
        });
    }
    void TearDown() override {
        if (main_->recording) main_->StopRecording();
        main_->recordingClock = nullptr;
        SetScreenSourceForTesting(nullptr);
        SetAviOptionsChooser(nullptr);
        std::remove(path_.c_str());
        ShellFixture::TearDown();
    }
    // Begin, the dialog answered with the area and rate given, the file name confirmed.
    void Begin(const char* x, const char* w, const char* h, int sizeItem, const char* fps) {
        TFormMovie& movie = MovieForm();
        test::RunSoon([&movie, x, w, h, sizeItem, fps] {
            movie.EditX->SetText(x);
            movie.EditY->SetText("0");
            movie.EditWidth->SetText(w);
            movie.EditHeight->SetText(h);
            test::ChooseComboItem(movie.ComboBoxSize, sizeItem);
            movie.ComboBoxFps->SetText(fps);
            test::Click(movie.BitBtnOk, 10, 10);
        });
        TScriptedFileAnswer answer;
        answer.ok = true;
        answer.files = {path_};
        PushScriptedFileAnswer(answer);
        test::OpenMenu(main_->Item("FileItem"));
        ASSERT_TRUE(main_->Item("FileMovieBeginItem")->Enabled());
        ASSERT_TRUE(main_->ChooseMenuItem("FileMovieBeginItem"));
        test::Pump();
    }
    std::string path_;
    uint32_t now_ = 1000;
};

TEST_F(Recording, AFewFramesPlayBackAtTheirTimesInOtherPlayers) {
    Begin("0", "64", "48", 1, "10");
    ASSERT_TRUE(main_->recording);
    EXPECT_EQ(LastFileDialog().defaultExt, "avi");
    EXPECT_EQ(LastFileDialog().fileName.size(), 15u) << "date_time digits";
    test::OpenMenu(main_->Item("FileItem"));
    EXPECT_FALSE(main_->Item("FileMovieBeginItem")->Enabled());
    EXPECT_TRUE(main_->Item("FileMovieEndItem")->Enabled());
    // Frames at 0, 100, 350 and 450 ms: the one 250 ms late holds its predecessor for two slots.
    for (uint32_t t : {1000u, 1100u, 1350u, 1450u}) {
        now_ = t;
        main_->RecordingTick();
        test::Pump();
    }
    EXPECT_EQ(main_->aviEncoder.Position(), 4);
    EXPECT_NE(main_->StatusBar->PanelText(0).find(Utf8ToSjis("録画負荷 ")), std::string::npos);
    ASSERT_TRUE(main_->ChooseMenuItem("FileMovieEndItem"));
    test::Pump();
    EXPECT_FALSE(main_->recording);
    EXPECT_EQ(main_->StatusBar->PanelText(0), "");
    EXPECT_TRUE(ShownMessageBoxes().empty());

    const std::string probe = CommandOutput(
        "ffprobe -v error -select_streams v:0 -show_entries stream=codec_name,width,height,r_frame_rate,nb_frames "
        "-of default=nw=1 '" + path_ + "' 2>&1");
    EXPECT_NE(probe.find("width=32\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=24\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("r_frame_rate=10/1\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_frames=5\n"), std::string::npos) << probe;

    // The frames sit at their slots (the held one leaves a gap that players fill), and ffmpeg
    // decodes each; the centre of each shows the grey of its moment (the pointer is drawn near the
    // corner).
    EXPECT_EQ(CommandOutput("ffprobe -v error -select_streams v:0 -show_entries frame=pts -of csv=p=0 '" + path_ +
                            "' 2>&1"),
              "0\n1\n3\n4\n");
    const std::string raw = ShellFolder() + "rec.rgb";
    ASSERT_EQ(std::system(("ffmpeg -v error -y -i '" + path_ + "' -fps_mode passthrough -f rawvideo -pix_fmt rgb24 '" +
                           raw + "'")
                              .c_str()),
              0);
    std::ifstream in(raw, std::ios::binary);
    const std::string rgb((std::istreambuf_iterator<char>(in)), {});
    std::remove(raw.c_str());
    const size_t frameBytes = 32 * 24 * 3;
    ASSERT_EQ(rgb.size(), 4 * frameBytes);
    const int greys[] = {20, 40, 90, 110};
    for (size_t i = 0; i < 4; ++i) {
        const size_t centre = i * frameBytes + (12 * 32 + 24) * 3;
        EXPECT_EQ(uint8_t(rgb[centre]), greys[i]) << "frame " << i;
        EXPECT_EQ(uint8_t(rgb[centre + 2]), greys[i]) << "frame " << i;
    }
}

TEST_F(Recording, AnAreaThatReducesToNothingOrACancelledCompressionStartsNothing) {
    const std::string failed = Utf8ToSjis("録画の初期化に失敗しました");
    PushScriptedMessageBoxAnswer(1);
    Begin("0", "3", "48", 2, "8");  // 3 pixels wide at a quarter
    EXPECT_FALSE(main_->recording);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, failed);
    EXPECT_FALSE(PathExists(path_));

    ClearShownMessageBoxes();
    SetAviOptionsChooser([](AviCompressOptions&) { return false; });
    PushScriptedMessageBoxAnswer(1);
    Begin("0", "64", "48", 0, "8");
    EXPECT_FALSE(main_->recording);
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, failed);

    // A rate that is not a number cancels the start without a word.
    ClearShownMessageBoxes();
    Begin("0", "64", "48", 0, "fast");
    EXPECT_FALSE(main_->recording);
    EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(Recording, TheDialogReadsTheAreaAndHoldsTheRate) {
    TFormMovie& movie = MovieForm();
    struct Case {
        const char *x, *w, *fps;
        bool ok;
        int32_t x0, width, rate;
    };
    const Case cases[] = {
        {"-20", "100", "0", true, -20, 100, 1}, {"5", "0", "-5", true, 5, 1, 1},  {"5", "10", "100", true, 5, 10, 60},
        {"5", "10", "30", true, 5, 10, 30},     {"5", "1.5", "8", false, 0, 0, 0}, {"", "10", "8", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        movie.EditX->SetText(c.x);
        movie.EditY->SetText("7");
        movie.EditWidth->SetText(c.w);
        movie.EditHeight->SetText("9");
        movie.ComboBoxFps->SetText(c.fps);
        int32_t x = 0, y = 0, w = 0, h = 0, fps = 0;
        ASSERT_EQ(movie.GetRecordingArea(&x, &y, &w, &h, &fps), c.ok) << c.x << " " << c.w << " " << c.fps;
        if (!c.ok) continue;
        EXPECT_EQ(x, c.x0);
        EXPECT_EQ(y, 7);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, 9);
        EXPECT_EQ(fps, c.rate);
    }
}

TEST_F(Recording, ItsStatusLinesAndMessagesFollowTheInterfaceLanguage) {
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    // The area dialog names the pointer's place and its distance from X, Y as the pointer moves.
    MovieForm().TimerTimer(nullptr);
    EXPECT_EQ(MovieForm().StatusBar->SimpleText().rfind("Cursor (", 0), 0u)
        << MovieForm().StatusBar->SimpleText();
    EXPECT_NE(MovieForm().StatusBar->SimpleText().find("Width, height from X,Y ( "), std::string::npos);
    Begin("0", "64", "48", 1, "10");
    ASSERT_TRUE(main_->recording);
    // A frame falls due: the idle handler may already have taken the one at the start, and the main
    // window's timer clears the line when the window in front changes.
    now_ = 1100;
    main_->RecordingTick();
    EXPECT_EQ(main_->StatusBar->PanelText(0).rfind("Recording load ", 0), 0u)
        << main_->StatusBar->PanelText(0);
    ASSERT_TRUE(main_->ChooseMenuItem("FileMovieEndItem"));
    test::Pump();
    // A recording that cannot start says so in English.
    ClearShownMessageBoxes();
    PushScriptedMessageBoxAnswer(1);
    Begin("0", "3", "48", 2, "8");
    ASSERT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(ShownMessageBoxes()[0].text, "Could not start the recording");
    main_->SelectJapanese();
}

}  // namespace
