/*
 * Declares each command-line option with CLI11, bound straight to a field of the caller's Options,
 * so an option that isn't given leaves that field's default alone. Checks attached to the options
 * run while CLI11 parses; the version flag and the size are looked at after it. The caller goes on
 * only when no exit code comes back: 0 follows help or version, 2 follows a bad command line.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>

namespace fd::app {

namespace {

// Seconds from `lo` to `hi`, written as a plain number. CLI11's own range lets "nan" through,
// since it compares false with both ends; here only what lies between them passes.
CLI::Validator Seconds(double lo, double hi) {
    // The same text serves the error and the help: Seconds(0, 600) gives "[0 - 600]". The lambda
    // keeps its own copy, since it outlives this call.
    std::ostringstream range;
    range << "[" << lo << " - " << hi << "]";
    return CLI::Validator(
        [lo, hi, range = range.str()](std::string& text) {
            std::istringstream in(text);
            double v = 0;
            // "3s" reads 3, leaves "s" and is refused. Reading "3" already reaches the end, where
            // skipping blanks can fail the stream, so eof() is asked rather than the stream's
            // state.
            if (!(in >> v) || !(in >> std::ws).eof() || !(v >= lo && v <= hi))
                return "Value " + text + " is not a number of seconds in " + range;
            // An empty string tells CLI11 that the value passed.
            return std::string();
        },
        "SECONDS in " + range.str());
}

// "WxH" with both sides from 16 to 8192 and nothing after it.
bool IsSize(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // "540x960" reads as 540, 'x', 960. "540x960x2" leaves "x2" and fails, and a number too big
    // for int fails the read itself.
    return in >> w >> x >> h && x == 'x' && (in >> std::ws).eof() && w >= 16 && h >= 16 &&
           w <= 8192 && h <= 8192;
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Four Doors: an escape-room game in a round hall with four doors."};
    cli.name("fourdoors");
    bool version = false;
    cli.add_flag("--headless", o.headless,
                 "Run the headless driver: commands on stdin, one answer line each");
    cli.add_option("--save-dir", o.saveDir, "Folder of the save file (default: XDG data folder)");
    cli.add_option("--scene", o.scene, "Scene to start in (default TitleScene)");
    cli.add_option("--platform", o.platform, "What the game is told it runs on")
        ->check(CLI::IsMember({"android", "desktop"}));
    cli.add_option("--ads", o.ads, "Simulated rewarded-video network")
        ->check(CLI::IsMember({"ok", "no-fill", "init-fails", "show-fails", "skipped", "none"}));
    cli.add_option("--banner", o.banner, "Simulated banner network")
        ->check(CLI::IsMember({"ok", "fails", "none"}));
    cli.add_option("--video-seconds", o.videoSeconds, "Length of a simulated video")
        ->check(Seconds(0, 600));
    cli.add_option("--lang", o.language,
                   "Language of the game's texts (default: the one chosen on the title screen, "
                   "else the system's)")
        ->check(CLI::IsMember({"en", "ja"}));
    cli.add_option("--content", o.contentDir, "Content folder (default: the built-in one)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--screenshot", o.screenshot, "Render off screen and write a PNG, then exit");
    cli.add_option("--after", o.after, "Seconds of game time before the screenshot")
        ->check(Seconds(0, 3600));
    cli.add_option("--script", o.script, "Driver commands to play before the screenshot")
        ->check(CLI::ExistingFile);
    cli.add_option("--size", o.size, "Picture or window size WxH");
    cli.add_flag("--speak", o.speak,
                 "Speak the screen from the start (otherwise once Tab or Enter is used)");
    // The range starts at 1, so 0, the field's default, can only mean that no benchmark was asked
    // for.
    cli.add_option("--bench-frames", o.benchFrames,
                   "Draw N frames of the start scene off screen and print the time per frame")
        ->check(CLI::Range(1, 1000000));
    cli.add_flag("--version", version, "Print the version and build settings");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CLI11's CallForHelp is itself a ParseError, so it must be caught first, or --help would
        // end with 2.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "fourdoors: " << e.what() << "\nRun fourdoors --help for the options.\n";
        return 2;
    }
    // Looked at only after a full parse: a bad option beside --version still returns 2.
    if (version) {
        PrintVersion(std::cout);
        return 0;
    }
    if (!o.size.empty() && !IsSize(o.size)) {
        std::cerr << "fourdoors: --size must read WxH, for example 540x960\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace fd::app
