// The user's choice of platform in each spelling, and what a start decides of it before the toolkit
// starts: a platform that cannot start here is refused with a reason, the ones that can are asked for.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform_choice.h"
#include "platform/temp_folder.h"

using namespace platform;

namespace {

// The variables the choice depends on, set for one case and put back afterwards.
class CEnvironment {
public:
    // Only the variables that are set get an entry, so that Set(kept_) at the end unsets the
    // others again instead of leaving them empty. The values are copied into strings because a
    // later setenv may overwrite what getenv pointed to.
    CEnvironment() {
        for (const char* name : kNames)
            if (const char* v = std::getenv(name)) kept_[name] = v;
    }
    ~CEnvironment() { Set(kept_); }
    // Every variable of the list not given is unset.
    void Set(const std::map<std::string, std::string>& values) {
        // Clearing the rest keeps a case free of the machine's own session and of the case before
        // it: with DISPLAY alone given, the other five variables are unset.
        for (const char* name : kNames) {
            const auto given = values.find(name);
            if (given != values.end())
                setenv(name, given->second.c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    // Variables outside this list, such as QT_PLUGIN_PATH, keep the machine's values, so the
    // plugins are looked for where this machine has them.
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "DISPLAY",         "WAYLAND_DISPLAY",
                                             "WAYLAND_SOCKET",  "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE"};
    std::map<std::string, std::string> kept_;
};

// Only the reading of the arguments is tested here. No platform is resolved or started, so the
// names need not be installed and no display has to answer.
TEST(PlatformChoice, EverySpellingOfTheOptionIsOneChoiceAndLeavesTheArguments) {
    CEnvironment env;
    const struct {
        const char* platformVariable;
        std::vector<const char*> args;
        const char* name;
        bool chosen;
        bool error;
        // The arguments expected to remain, without the program's name.
        std::vector<std::string> left;
    } cases[] = {
        {nullptr, {"-platform", "wayland", "page.svk"}, "wayland", true, false, {"page.svk"}},
        {nullptr, {"page.svk", "--platform", "wayland"}, "wayland", true, false, {"page.svk"}},
        {nullptr, {"-platform=wayland"}, "wayland", true, false, {}},
        {nullptr, {"--platform=xcb;wayland", "page.svk"}, "xcb;wayland", true, false, {"page.svk"}},
        // The option outweighs the variable, and the last option the earlier ones.
        {"offscreen", {"--platform=wayland"}, "wayland", true, false, {}},
        {nullptr, {"-platform", "xcb", "--platform=wayland"}, "wayland", true, false, {}},
        {"wayland", {"page.svk"}, "wayland", true, false, {"page.svk"}},
        {nullptr, {"page.svk"}, "", false, false, {"page.svk"}},
        // Options that only begin like it are not it.
        {nullptr, {"-platformtheme", "gtk3"}, "", false, false, {"-platformtheme", "gtk3"}},
        // Without a name.
        {nullptr, {"--platform"}, "", true, true, {}},
        {nullptr, {"--platform="}, "", true, true, {}},
        {"xcb", {"page.svk", "-platform"}, "", true, true, {"page.svk"}},
    };
    for (const auto& c : cases) {
        // Cases without the variable get a DISPLAY instead, which shows that a display alone is no
        // choice: "page.svk" by itself must leave chosen false.
        env.Set(c.platformVariable
                    ? std::map<std::string, std::string>{{"QT_QPA_PLATFORM", c.platformVariable}}
                    : std::map<std::string, std::string>{{"DISPLAY", ":0"}});
        // All strings have to be in place before pointers to them are taken, since a growing
        // vector would move them. The storage then has to outlive argv, whose entries point into
        // it.
        std::vector<std::string> storage = {"sorvel"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);
        // Counts the arguments without the closing null. "-platform wayland page.svk" gives argc 4
        // and five pointers; after the call argc is 2, argv[1] is "page.svk" and argv[2] is null.
        int argc = int(storage.size());
        const TPlatformChoice choice = TakePlatformChoice(argc, argv.data());
        const std::string shown = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(choice.name, c.name) << shown;
        EXPECT_EQ(choice.chosen, c.chosen) << shown;
        EXPECT_EQ(!choice.error.empty(), c.error) << shown;
        std::vector<std::string> left(argv.begin() + 1, argv.begin() + argc);
        EXPECT_EQ(left, c.left) << shown;
        EXPECT_EQ(argv[size_t(argc)], nullptr) << shown;
    }
}

// A socket that accepts connections, as a compositor's does, in a runtime folder of the test's own.
class CFakeCompositor {
public:
    CFakeCompositor() {
        // The process id keeps test programs that run at the same time out of each other's folder.
        folder_ = GetPrivateTempFolder() + "platform_choice_" + std::to_string(getpid());
        mkdir(folder_.c_str(), 0700);
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const std::string path = folder_ + "/wayland-7";
        // The address was zeroed and the copy stops one byte short, so the path ends in a null.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        // bind fails when the path exists, as it would after a run with the same process id that
        // ended before its destructor.
        unlink(path.c_str());
        // Nothing here calls accept: a client's connect to a listening Unix socket succeeds as
        // long as the queue has room.
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 4) == 0;
    }
    // Closing the socket leaves its file behind, and rmdir removes only an empty folder, so the
    // file has to go first.
    ~CFakeCompositor() {
        close(fd_);
        unlink((folder_ + "/wayland-7").c_str());
        rmdir(folder_.c_str());
    }
    const std::string& Folder() const { return folder_; }
    // The constructor cannot fail a test by itself, so the test asserts this before it runs its
    // cases.
    bool Listening() const { return listening_; }

private:
    std::string folder_;
    int fd_ = -1;
    bool listening_ = false;
};

// Needs the wayland, xcb, linuxfb, offscreen and minimal plugins installed. If one were missing
// from the list read, its cases would meet "no platform of that name is installed" in place of the
// reason or the success they expect.
TEST(PlatformChoice, APlatformThatCannotStartIsRefusedWithItsReasonAndOneThatCanIsAskedFor) {
    CEnvironment env;
    CFakeCompositor compositor;
    ASSERT_TRUE(compositor.Listening());
    // The socket in this folder is called wayland-7. The case without WAYLAND_DISPLAY is expected
    // to look for wayland-0 beside it, where nothing listens.
    const std::string runtime = compositor.Folder();
    const struct {
        const char* what;
        std::map<std::string, std::string> environment;
        // An empty string differs from none: it stands for an option given without its name.
        std::optional<std::string> choice;  // none: nothing chosen
        std::string platform;               // asked for; empty: refused
        std::vector<std::string> said;      // in the message
    } cases[] = {
        {"an unknown name",
         {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-7"}},
         "bogus",
         "",
         {"platform \"bogus\": no platform of that name is installed",
          "The platforms installed are: ", "offscreen", "wayland"}},
        {"Wayland without a compositor",
         {{"XDG_RUNTIME_DIR", runtime}, {"DISPLAY", ":0"}},
         "wayland",
         "",
         {"platform \"wayland\": no Wayland compositor answers at \"" + runtime + "/wayland-0\""}},
        {"Wayland without a runtime folder", {}, "wayland", "", {"XDG_RUNTIME_DIR is unset"}},
        {"X without a display",
         {{"XDG_RUNTIME_DIR", runtime}},
         "xcb",
         "",
         {"platform \"xcb\": no X display is named"}},
        {"an option without a name", {}, std::string(), "", {"needs the name of a platform"}},
        {"a frame buffer that is not there",
         {},
         "linuxfb:fb=/dev/no-such-fb",
         "",
         {"the frame buffer \"/dev/no-such-fb\" cannot be opened"}},
        {"Wayland with a compositor",
         {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-7"}},
         "wayland",
         "wayland",
         {}},
        {"a compositor named by its path",
         {{"WAYLAND_DISPLAY", runtime + "/wayland-7"}},
         "wayland",
         "wayland",
         {}},
        {"a list keeps the names that can start", {}, "xcb;offscreen", "offscreen", {}},
        {"options of a platform stay with it", {}, "minimal:enable_fonts", "minimal:enable_fonts", {}},
        {"nothing chosen on a Wayland session without X",
         {{"XDG_RUNTIME_DIR", runtime}, {"WAYLAND_DISPLAY", "wayland-7"}},
         std::nullopt,
         "wayland",
         {}},
        {"nothing chosen and nothing named", {}, std::nullopt, "", {"no display is named", "xvfb-run"}},
    };
    for (const auto& c : cases) {
        env.Set(c.environment);
        TPlatformChoice choice;
        // Builds by hand what TakePlatformChoice would answer. With nothing chosen, the structure
        // keeps its defaults and the display variables decide.
        if (c.choice) {
            choice.chosen = true;
            choice.name = *c.choice;
            if (c.choice->empty()) choice.error = "the option \"--platform\" needs the name of a platform";
        }
        std::string platform, message;
        const bool ok = ResolveToolkitPlatform(choice, &platform, &message);
        EXPECT_EQ(ok, !c.platform.empty()) << c.what << ": " << message;
        EXPECT_EQ(platform, c.platform) << c.what;
        // Each text has to occur somewhere in the message, in no set order. Cases that succeed
        // list none.
        for (const std::string& words : c.said)
            EXPECT_NE(message.find(words), std::string::npos) << c.what << ": " << message;
    }
}

}  // namespace
