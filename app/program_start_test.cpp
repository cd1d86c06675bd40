// The program started as a user starts it, twice: the second start hands its document to the first
// and ends; a second start that gets no answer says so and ends with a failure status, and one
// without a display it can open does the same at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/temp_folder.h"

namespace {

// Starts the program with a private settings and runtime folder; the environment is the test's.
// With a display name, the program is started on that X display instead of the offscreen platform.
pid_t Start(const std::string& folder, const std::string& argument, const char* display = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        if (display) {
            unsetenv("QT_QPA_PLATFORM");
            setenv("DISPLAY", display, 1);
        }
        if (argument.empty()) execl(SORVEL_PROGRAM, SORVEL_PROGRAM, static_cast<char*>(nullptr));
        else execl(SORVEL_PROGRAM, SORVEL_PROGRAM, argument.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status, or -1 when the program is still running after the time allowed.
int WaitFor(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

bool SocketExists(const std::string& runtime) {
    const std::string cmd = "ls '" + runtime + "' 2>/dev/null | grep -q sorvel_app";
    return std::system(cmd.c_str()) == 0;
}

class ProgramStart : public testing::Test {
protected:
    void SetUp() override {
        folder_ = platform::GetPrivateTempFolder() + "/start_" + std::to_string(getpid());
        std::system(("rm -rf '" + folder_ + "'").c_str());
        mkdir(folder_.c_str(), 0700);
        mkdir((folder_ + "/config").c_str(), 0700);
        mkdir((folder_ + "/runtime").c_str(), 0700);
        first_ = Start(folder_, "");
        for (int i = 0; i < 200 && !SocketExists(folder_ + "/runtime"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ASSERT_TRUE(SocketExists(folder_ + "/runtime"));
    }
    void TearDown() override {
        if (first_ > 0) {
            kill(first_, SIGCONT);
            kill(first_, SIGKILL);
            waitpid(first_, nullptr, 0);
        }
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    std::string folder_;
    pid_t first_ = -1;
};

TEST_F(ProgramStart, ASecondStartHandsItsPathOverAndEnds) {
    // The first instance answers before it opens the document, so the second ends at once. The
    // first listens as soon as it holds the lock but answers only once its forms are made, which
    // on a busy machine can take longer than a second start waits (status 2): then start again.
    // The wait is long: the test build starts slowly on a machine busy with other work, and a start
    // that takes its time is not the fault looked for here.
    int status = 2;
    for (int attempt = 0; attempt < 6 && status == 2; ++attempt) {
        const pid_t second = Start(folder_, "page.svk");
        status = WaitFor(second, 90);
        if (status == -1) {
            kill(second, SIGKILL);
            waitpid(second, nullptr, 0);
        }
    }
    EXPECT_EQ(status, 0);
    // The first keeps running.
    EXPECT_EQ(waitpid(first_, nullptr, WNOHANG), 0);
}

TEST_F(ProgramStart, ASecondStartThatGetsNoAnswerSaysSoAndFails) {
    kill(first_, SIGSTOP);
    const pid_t second = Start(folder_, "page.svk");
    const int status = WaitFor(second, 15);
    EXPECT_NE(status, -1);  // it did not hang
    EXPECT_NE(status, 0);
}

TEST(ProgramStartWithoutDisplay, ADisplayThatCannotBeOpenedEndsWithTheProgramsMessage) {
    const std::string folder = platform::GetPrivateTempFolder();
    // No X server answers on display 77 of this machine.
    const pid_t pid = Start(folder, "", ":77");
    EXPECT_EQ(WaitFor(pid, 20), 1);
}

}  // namespace
