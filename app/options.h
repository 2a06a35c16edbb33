// The command line shared by both front ends.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace fd::app {

struct Options {
    bool headless = false;
    std::string saveDir;  // empty: the XDG data folder
    std::string scene;    // empty: the title scene (the main scene while there is none)
    std::string platform = "desktop";
    std::string ads = "ok";
    std::string banner = "ok";
    double videoSeconds = 3;
    std::string contentDir;
    std::string language;  // empty: the player's setting, else the system's
    // Window only.
    std::string screenshot;
    double after = 0;
    std::string script;
    std::string size;
    int benchFrames = 0;
    bool speak = false;
};

// The version and the build settings, as --version prints them.
void PrintVersion(std::ostream& out);

// Parses argv; on --help, --version or a bad command line it prints and returns the exit code.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace fd::app
