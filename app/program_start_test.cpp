// The program started as a user starts it, twice: the second start hands its document to the first
// and ends; a second start that gets no answer says so and ends with a failure status, and one
// without a display it can open does the same at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "app/free_display.h"
#include "platform/temp_folder.h"

namespace {

// The program started as a user starts it, with a private settings and runtime folder; the
// environment is the test's. With a display name, the program is started on that X display instead
// of the offscreen platform; with an output file, what it says goes there. Whatever the test does,
// the program is ended and reaped as the object goes, so that none outlives its test (nor keeps the
// test runner's output open), nor, should the test itself end, its test process.
class TStartedProgram {
public:
    TStartedProgram(const std::string& folder, const std::string& argument, const std::string& display = "",
                    const std::string& output = "") {
        const pid_t parent = getpid();
        pid_ = fork();
        if (pid_ != 0) return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (!display.empty()) {
            unsetenv("QT_QPA_PLATFORM");
            setenv("DISPLAY", display.c_str(), 1);
        }
        if (!output.empty()) {
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
        }
        if (argument.empty()) execl(SORVEL_PROGRAM, SORVEL_PROGRAM, static_cast<char*>(nullptr));
        else execl(SORVEL_PROGRAM, SORVEL_PROGRAM, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ~TStartedProgram() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    TStartedProgram(const TStartedProgram&) = delete;
    TStartedProgram& operator=(const TStartedProgram&) = delete;

    // The exit status, or -1 when the program is still running after the time allowed.
    int WaitFor(int seconds) {
        for (int i = 0; pid_ > 0 && i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Signal(int signal) const {
        if (pid_ > 0) kill(pid_, signal);
    }

private:
    pid_t pid_ = -1;
};

bool SocketExists(const std::string& runtime) {
    const std::string cmd = "ls '" + runtime + "' 2>/dev/null | grep -q sorvel_app";
    return std::system(cmd.c_str()) == 0;
}

// A folder of the test's own with the program's settings and runtime folders in it, gone with the
// object.
class TStartFolder {
public:
    explicit TStartFolder(const std::string& name)
        : path_(platform::GetPrivateTempFolder() + "/" + name + "_" + std::to_string(getpid())) {
        std::system(("rm -rf '" + path_ + "'").c_str());
        mkdir(path_.c_str(), 0700);
        mkdir((path_ + "/config").c_str(), 0700);
        mkdir((path_ + "/runtime").c_str(), 0700);
    }
    ~TStartFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

class ProgramStart : public testing::Test {
protected:
    void SetUp() override {
        first_ = std::make_unique<TStartedProgram>(folder_.Path(), "");
        for (int i = 0; i < 200 && !SocketExists(folder_.Path() + "/runtime"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(SocketExists(folder_.Path() + "/runtime"));
    }
    TStartFolder folder_{"start"};
    std::unique_ptr<TStartedProgram> first_;
};

TEST_F(ProgramStart, ASecondStartHandsItsPathOverAndEnds) {
    // The first instance answers before it opens the document, so the second ends at once. The
    // first listens as soon as it holds the lock but answers only once its forms are made, which
    // on a busy machine can take longer than a second start waits (status 2): then start again.
    // The wait is long: the test build starts slowly on a machine busy with other work, and a start
    // that takes its time is not the fault looked for here.
    int status = 2;
    for (int attempt = 0; attempt < 6 && status == 2; ++attempt) {
        TStartedProgram second(folder_.Path(), "page.svk");
        status = second.WaitFor(90);
    }
    EXPECT_EQ(status, 0);
    // The first keeps running.
    EXPECT_TRUE(first_->Running());
}

TEST_F(ProgramStart, ASecondStartThatGetsNoAnswerSaysSoAndFails) {
    first_->Signal(SIGSTOP);
    TStartedProgram second(folder_.Path(), "page.svk");
    const int status = second.WaitFor(15);
    EXPECT_NE(status, -1);  // it did not hang
    EXPECT_NE(status, 0);
}

TEST(ProgramStartWithoutDisplay, ADisplayThatCannotBeOpenedEndsWithTheProgramsMessage) {
    // A display that no X server holds, kept so while the program starts on it: another program's
    // server on a display named here in advance would take the start.
    const free_display::TUnansweredDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "no display is free on this machine";
    const TStartFolder folder("no_display");
    TStartedProgram program(folder.Path(), "", display.Name(), folder.Path() + "/said");
    EXPECT_EQ(program.WaitFor(20), 1);
    std::ifstream said(folder.Path() + "/said");
    const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Sorvel cannot show its windows: the display \"" + display.Name() + "\" cannot be opened"),
              std::string::npos)
        << text;
}

}  // namespace
