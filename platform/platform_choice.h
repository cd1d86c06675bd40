// The toolkit platform a start runs on (X, Wayland, offscreen, ...): the user's choice, read in each of
// its spellings, and whether it can start here, decided before the toolkit starts, because the
// toolkit ends the process when its platform cannot start.
#pragma once

#include <string>

namespace platform {

struct TPlatformChoice {
    // As the user gave it: one name, or names separated by ';' to be tried in turn, each optionally
    // followed by ':' and options of the platform ("wayland", "xcb;wayland", "vnc:size=800x600").
    std::string name;
    // A choice was made: on the command line, or in QT_QPA_PLATFORM.
    bool chosen = false;
    // Set when the option was given without a name.
    std::string error;
};

// The choice of this start: "-platform NAME", "--platform NAME", "-platform=NAME" or
// "--platform=NAME" on the command line (the last one given counts, as with any option), else
// QT_QPA_PLATFORM. Every platform option is taken out of argv (argc shrinks), so that the rest of the
// start sees no document under its name and the toolkit sees the choice one way only.
TPlatformChoice TakePlatformChoice(int& argc, char** argv);

// The platform list to start the toolkit on: of the user's choice, the platforms that can start here
// (a platform that is installed, and for X and Wayland a display server that answers), in the
// user's order; without a choice, the X server that DISPLAY names, with Wayland after it on a Wayland
// session (where a program cannot place its own windows and the tool windows would lose their
// places), or Wayland alone when no X server answers. False, with the message for the user, when
// nothing can start.
bool ResolveToolkitPlatform(const TPlatformChoice& choice, std::string* toolkitPlatform,
                            std::string* message);

// The message for a platform that could not start, for the reason given.
std::string PlatformFailureMessage(const std::string& name, const std::string& reason);

// The message for a start whose display server did not answer within the seconds given: for the
// platform list being started, or, while that is not known yet (empty), for the user's choice or the
// display.
std::string NoAnswerMessage(const TPlatformChoice& choice, const std::string& toolkitPlatform, int seconds);

}  // namespace platform
