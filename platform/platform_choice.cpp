/*
 * Takes the platform option out of the command line and turns it, or the environment when no
 * option was given, into a platform list for the toolkit. TakePlatformChoice comes first, since
 * ResolveToolkitPlatform works on its result. A named choice is tested entry by entry against the
 * installed plugins and, for some platforms, a display server or device; without one, the display
 * variables decide. The probes answer a reason as text, and an empty text means that they found
 * nothing against the platform.
 */
#include "platform/platform_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <vector>

#include "platform/display_probe.h"
#include "platform/environment_value.h"

namespace platform {

namespace {

const char* const kNoSuchPlatform = "no platform of that name is installed";

// Empty pieces are kept, so callers have to expect them: "a::b" gives "a", "" and "b". An empty
// text gives one empty piece, so the result has at least one element.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

std::string Lower(std::string text) {
    // The cast matters for bytes above 127: where char is signed they are negative, and
    // std::tolower is undefined for such values.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The folders the toolkit looks for its platforms in.
std::vector<QString> PlatformFolders() {
    // A folder may turn up twice here without harm, because InstalledPlatforms gathers the names
    // in a set.
    std::vector<QString> folders;
    if (const std::string own = EnvironmentValue("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty())
        folders.push_back(QString::fromLocal8Bit(own.c_str()));
    for (const std::string& path : Split(EnvironmentValue("QT_PLUGIN_PATH"), ':'))
        if (!path.empty()) folders.push_back(QString::fromLocal8Bit(path.c_str()) + "/platforms");
    folders.push_back(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    char exe[4096];
    // readlink writes no terminating null, so one byte of the buffer is held back for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        exe[n] = 0;
        std::string folder(exe);
        // The slash stays: "/opt/app/bin" becomes "/opt/app/", to which "platforms" is added
        // directly.
        folder.erase(folder.rfind('/') + 1);
        folders.push_back(QString::fromLocal8Bit(folder.c_str()) + "platforms");
    }
    return folders;
}

// The names of the platforms installed, in lower case, as the plugins declare them (the file names
// differ: "wayland" is in libqwayland-generic.so). The plugins are not loaded, only their
// descriptions read.
std::set<std::string> InstalledPlatforms() {
    std::set<std::string> names;
    for (const QString& folder : PlatformFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            // A library that is no platform plugin, or has no description at all, lacks this IID
            // and is passed over.
            if (!meta.value(QStringLiteral("IID"))
                     .toString()
                     .contains(QStringLiteral("QPlatformIntegration")))
                continue;
            for (const QJsonValue& key :
                 meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
                names.insert(Lower(key.toString().toStdString()));
        }
    }
    return names;
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Why a Wayland platform cannot start here; empty when a compositor answers.
std::string WaylandFailure() {
    if (!EnvironmentValue("WAYLAND_SOCKET").empty())
        return std::string();  // a connection handed over, not a socket to find
    const std::string socket = WaylandSocketPath();
    if (socket.empty()) return "no Wayland compositor can be found (XDG_RUNTIME_DIR is unset)";
    if (!WaylandAnswers(socket)) return "no Wayland compositor answers at \"" + socket + "\"";
    return std::string();
}

// The reason a display server gave, as the end of a message; nothing where it gave none.
std::string Given(const std::string& reason) {
    return reason.empty() ? std::string() : " (" + reason + ")";
}

// Why the X platform cannot start here; empty when the X server answers.
std::string XFailure() {
    const std::string display = EnvironmentValue("DISPLAY");
    if (display.empty()) return "no X display is named (DISPLAY is unset)";
    std::string refusal;
    if (!XDisplayAnswers(display, &refusal)) return "the X display \"" + display + "\" cannot be opened" + Given(refusal);
    return std::string();
}

// Why the frame-buffer platform cannot start here (its toolkit plugin does not survive a missing
// device); empty when the device it would draw on opens.
std::string FrameBufferFailure(const std::string& entry) {
    // The device follows from the options of the entry: "linuxfb:fb=/dev/fb1" splits into
    // "linuxfb" and "fb=/dev/fb1", and cutting three characters leaves "/dev/fb1". Of several fb=
    // options the last one counts.
    std::string device = "/dev/fb0";
    for (const std::string& option : Split(entry, ':'))
        if (option.rfind("fb=", 0) == 0) device = option.substr(3);
    const int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return "the frame buffer \"" + device + "\" cannot be opened";
    close(fd);
    return std::string();
}

bool IsPlatformOption(const std::string& arg) {
    return arg == "-platform" || arg == "--platform";
}

// Answers the length of the prefix, which is where the name starts: 10 for "-platform=xcb", 11 for
// "--platform=xcb". Zero means another argument, such as "-platformtheme".
size_t PlatformOptionWithValue(const std::string& arg) {
    for (const char* prefix : {"-platform=", "--platform="})
        if (arg.rfind(prefix, 0) == 0) return std::string(prefix).size();
    return 0;
}

// Sorts the entries into usable ones, joined again in the order given, and failures, one message
// each. A single usable entry is enough for success, and the failures are then not reported:
// "xcb;offscreen" without DISPLAY gives "offscreen". Only when nothing is usable do all the
// reasons go into the message.
bool ResolveChoice(const TPlatformChoice& choice, std::string* toolkitPlatform, std::string* message) {
    std::set<std::string> installed;
    bool listedInstalled = false;
    std::string usable, failures;
    bool unknown = false;
    for (const std::string& entry : Split(choice.name, ';')) {
        // Only the part before the first colon is compared, in lower case: "VNC:size=800x600" is
        // looked up as "vnc". The entry itself goes on to the toolkit unchanged, options included.
        const std::string key = Lower(entry.substr(0, entry.find(':')));
        std::string reason;
        // A stray separator, as in "xcb;", yields such an empty entry. It counts as a failure of
        // its own and does not spoil the others.
        if (key.empty()) {
            reason = "no platform is named";
        } else {
            // Listing reads the description of every plugin found, so it is done at most once per
            // call, and only when an entry has a name to look up. The flag is separate from the
            // set because the list may rightly come out empty.
            if (!listedInstalled) {
                installed = InstalledPlatforms();
                listedInstalled = true;
            }
            // Without any description to read, the toolkit is left to find the platform itself.
            if (!installed.empty() && !installed.count(key))
                reason = kNoSuchPlatform;
            else if (key == "xcb")
                reason = XFailure();
            else if (key.rfind("wayland", 0) == 0)
                reason = WaylandFailure();
            else if (key == "linuxfb")
                reason = FrameBufferFailure(entry);
            unknown = unknown || reason == kNoSuchPlatform;
        }
        if (reason.empty())
            usable += (usable.empty() ? "" : ";") + entry;
        else
            failures += PlatformFailureMessage(entry, reason);
    }
    if (!usable.empty()) {
        *toolkitPlatform = usable;
        return true;
    }
    *message = failures;
    if (unknown) *message += "The platforms installed are: " + Join(installed) + ".\n";
    return false;
}

bool ResolveDefault(std::string* toolkitPlatform, std::string* message) {
    const std::string x = EnvironmentValue("DISPLAY");
    const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
    const bool waylandSession = !wayland.empty() || EnvironmentValue("XDG_SESSION_TYPE") == "wayland";
    // Outside a Wayland session the compositor is not probed at all, and Wayland is then not
    // offered either.
    const bool waylandAnswers = waylandSession && WaylandFailure().empty();
    std::string refusal;
    // A refusal noted here is used further down, in the message, if Wayland does not answer
    // either.
    if (!x.empty() && XDisplayAnswers(x, &refusal)) {
        *toolkitPlatform = waylandAnswers ? "xcb;wayland" : "xcb";
        return true;
    }
    if (waylandAnswers) {
        *toolkitPlatform = "wayland";
        return true;
    }
    // Names the display that was tried, DISPLAY before WAYLAND_DISPLAY. A session known to be
    // Wayland only by XDG_SESSION_TYPE has neither name to show and gets the last wording.
    const std::string reason = !x.empty() ? "the display \"" + x + "\" cannot be opened" + Given(refusal)
                               : !wayland.empty()
                                   ? "the display \"" + wayland + "\" cannot be opened"
                                   : "no display is named (DISPLAY and WAYLAND_DISPLAY are unset)";
    *message = "Sorvel cannot show its windows: " + reason +
               ".\n"
               "To run it without a display, use a virtual one:\n"
               "  xvfb-run -a ./build.sh run\n";
    return false;
}

}  // namespace

TPlatformChoice TakePlatformChoice(int& argc, char** argv) {
    TPlatformChoice choice;
    // The program's own name in argv[0] is not examined and stays.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (IsPlatformOption(arg)) {
            // An empty next argument is not taken as the name; it stays in argv like any other.
            if (i + 1 < argc && argv[i + 1] && argv[i + 1][0]) {
                choice.name = argv[++i];
                // A later option with a name makes good an earlier one without, so the last one
                // decides.
                choice.error.clear();
            } else {
                // An earlier name may still stand in choice.name here, as after "-platform xcb
                // --platform". The error outweighs it, since ResolveToolkitPlatform looks at the
                // error first.
                choice.error = "the option \"" + arg + "\" needs the name of a platform";
            }
            choice.chosen = true;
        } else if (const size_t prefix = PlatformOptionWithValue(arg)) {
            choice.name = arg.substr(prefix);
            choice.error =
                choice.name.empty() ? "the option \"" + arg + "\" needs the name of a platform" : "";
            choice.chosen = true;
        } else {
            // Moving the arguments down in place is sound because kept never passes i.
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // argv needs a slot past its last argument, as main's has: when nothing was taken out, this
    // writes to that very slot.
    argv[argc] = nullptr;
    // An option without a name also counts as chosen, so the variable does not stand in for it. A
    // variable that is set but empty is no choice.
    if (!choice.chosen) {
        choice.name = EnvironmentValue("QT_QPA_PLATFORM");
        choice.chosen = !choice.name.empty();
    }
    return choice;
}

bool ResolveToolkitPlatform(const TPlatformChoice& choice, std::string* toolkitPlatform,
                            std::string* message) {
    // Both texts start empty, so on success message is empty and on failure toolkitPlatform is.
    toolkitPlatform->clear();
    message->clear();
    if (!choice.error.empty()) {
        *message = "Sorvel cannot start: " + choice.error + ".\n";
        return false;
    }
    return choice.chosen ? ResolveChoice(choice, toolkitPlatform, message)
                         : ResolveDefault(toolkitPlatform, message);
}

std::string PlatformFailureMessage(const std::string& name, const std::string& reason) {
    return "Sorvel cannot start on the platform \"" + name + "\": " + reason + ".\n";
}

std::string NoAnswerMessage(const TPlatformChoice& choice, const std::string& toolkitPlatform, int seconds) {
    const std::string within = " did not answer within " + std::to_string(seconds) + " seconds";
    // The list being started is the most exact name for what hangs. The user's choice comes next,
    // unless it was faulty, and last the display variables.
    if (!toolkitPlatform.empty()) return PlatformFailureMessage(toolkitPlatform, "the display server" + within);
    if (choice.chosen && choice.error.empty()) return PlatformFailureMessage(choice.name, "the display server" + within);
    // Without a choice the X server named is asked first, as the start resolves it.
    const std::string x = EnvironmentValue("DISPLAY"), wayland = EnvironmentValue("WAYLAND_DISPLAY");
    const std::string display = !x.empty() ? x : wayland;
    return "Sorvel cannot show its windows: " +
           (display.empty() ? std::string("the display server") : "the display \"" + display + "\"") + within + ".\n";
}

}  // namespace platform
