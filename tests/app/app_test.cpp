// The program as a whole: its command line, its start with a damaged save or damaged content,
// and the driver's answers for taps a player could not make.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Holds the `tiny` content, which the game can start with, and the `broken` content, which it must
// refuse.
const fs::path kData = fs::path(FD_TEST_DATA_DIR) / "app";

struct Result {
    // The exit code, or -1 if the command could not be started or did not end by exiting.
    int code;
    std::string out;  // stdout and stderr together
};

// Runs the game with its input from a file; arguments are our own fixed test paths.
Result RunGame(const std::string& args, const std::string& input = "") {
    // Must live until the command has been waited for, since the game reads its input from a file
    // in this folder.
    const fd::test::TempFolder scratch("fd_app");
    const fs::path in = scratch.path() / "input.txt";
    // The unnamed stream is closed at the end of this statement, so the input is completely
    // written before the shell opens the file.
    std::ofstream(in) << input;
    // A shell splits `args` into words, so paths passed there must not contain spaces or other
    // characters special to it; just the input path is quoted. `popen` reads stdout alone, so
    // stderr is joined to it here.
    std::string cmd = std::string(FD_BINARY) + " " + args + " < '" + in.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, ""};
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) r.out += buf;
    // The output is read to its end before this, so the game cannot block on a full pipe while
    // `pclose` waits for it. A status of -1 does not count as a normal exit, so a failed start
    // also gives the code -1.
    int status = p ? pclose(p) : -1;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CommandLine, BadOptionsExitTwoWithAClearMessage) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Each message must name the option or the value at fault. In "540x960x2" a valid size is
    // followed by something more, and that must be refused, not cut off.
    const Case cases[] = {{"--no-such-option", "--no-such-option"},
                          {"--ads sometimes", "--ads"},
                          {"--banner maybe", "--banner"},
                          {"--platform ios", "--platform"},
                          {"--video-seconds -1", "--video-seconds"},
                          // not a number compares false with both ends of a range
                          {"--video-seconds nan", "--video-seconds"},
                          {"--after -nan", "--after"},
                          {"--video-seconds inf", "--video-seconds"},
                          {"--size 540x960x2", "--size"},
                          {"--headless --scene NoSuchScene", "NoSuchScene"}};
    for (const auto& c : cases) {
        Result r = RunGame(c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST(CommandLine, HelpAndVersion) {
    Result help = RunGame("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    Result version = RunGame("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_NE(version.out.find("privacy policy: http"), std::string::npos) << version.out;
}

TEST(Startup, AContentErrorNamesFileAndObjectAndExitsTwo) {
    // `quit` matters if the content is accepted by mistake: the run then ends in an orderly way
    // with a code other than 2, and the test fails.
    Result r = RunGame("--headless --content " + (kData / "broken").string(), "quit\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("Bad.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Bad/Door"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("OpenSesame"), std::string::npos) << r.out;
}

// Every scene the game's code loads by name must be in the content folder, or the game does not
// start: a missing one would leave a play stuck where it is asked for. An empty folder says so.
TEST(Startup, AContentFolderLackingASceneTheGameLoadsIsALoadError) {
    struct Case {
        const char* what;
        std::vector<std::string> scenes;  // copied from the tiny content
        std::string args;
        // All of these texts must appear in the output, in any order.
        std::vector<std::string> says;
        // Text that must not appear; empty means no such check. It is "--scene" where the case
        // passes no such option, so that the message does not blame something the user never
        // typed.
        std::string never;
    };
    const fd::test::TempFolder scratch("fd_app");
    // The second case starts in a scene that is present and must still fail for the missing
    // TitleScene, so the check covers the scenes the game will load later, not just the first.
    const std::vector<Case> cases = {
        {"no EndScene",
         {"TitleScene", "MainScene"},
         "",
         {"EndScene/scene.json", "no such file: the game loads the scene EndScene"},
         "--scene"},
        {"no TitleScene, starting in the main scene",
         {"MainScene", "EndScene"},
         "--scene MainScene",
         {"TitleScene/scene.json", "the game loads the scene TitleScene"},
         ""},
        {"no scenes at all", {}, "", {"holds no scenes", "empty"}, "--scene"},
        {"no scenes at all, a scene asked for", {}, "--scene MainScene", {"holds no scenes"}, ""},
        {"every scene there, one asked for that is not",
         {"TitleScene", "MainScene", "EndScene"},
         "--scene Nowhere",
         {"--scene: no scene named Nowhere"},
         ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so that scenes copied for one cannot fill a gap in
        // the next.
        const fs::path content = scratch.path() / ("empty" + std::to_string(n++));
        // Needed for the cases without scenes too, which test an empty folder and not a missing
        // one.
        fs::create_directories(content);
        for (const auto& scene : c.scenes)
            fs::copy(kData / "tiny" / scene, content / scene, fs::copy_options::recursive);
        const Result r = RunGame("--headless " + c.args + " --content " + content.string() +
                                     " --save-dir " + (scratch.path() / "save").string(),
                                 "quit\n");
        EXPECT_EQ(r.code, 2) << r.out;
        for (const auto& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << r.out;
        if (!c.never.empty()) {
            EXPECT_EQ(r.out.find(c.never), std::string::npos) << r.out;
        }
    }
}

TEST(Startup, ACorruptSaveIsKeptAsideAndTheGameStarts) {
    const fd::test::TempFolder save("fd_app");
    const fs::path& dir = save.path();
    // Starts like a valid save and then breaks off, so it can be opened and read but not parsed.
    std::ofstream(dir / "prefs.json") << "{\"KeyToruSave\": 1, oops";
    Result r = RunGame("--headless --scene MainScene --content " + (kData / "tiny").string() +
                           " --save-dir " + dir.string(),
                       "scene\nlog\nquit\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("MainScene"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("corrupt"), std::string::npos)
        << r.out;  // the warning, on stderr and in the log
    int kept = 0;
    // The name of the copy ends in a part the test does not know, so the folder is searched for
    // the prefix; `rfind` with position 0 matches at the start of the name alone.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
            std::ifstream f(e.path());
            std::stringstream s;
            s << f.rdbuf();
            // The damaged text must survive unchanged, so that a player's data could still be
            // recovered by hand.
            EXPECT_EQ(s.str(), "{\"KeyToruSave\": 1, oops");
            ++kept;
        }
    // Exactly one copy: none would mean the save was lost, and more would mean it was set aside
    // repeatedly in one start.
    EXPECT_EQ(kept, 1);
}

TEST(Driver, TapsThatAPlayerCouldNotMakeAreRefused) {
    const fd::test::TempFolder save("fd_app");
    const fs::path& dir = save.path();
    Result r = RunGame("--headless --scene MainScene --content " + (kData / "tiny").string() +
                           " --save-dir " + dir.string(),
                       "taps\n"
                       "tap-object Plain/Covered\n"
                       "tap-object Plain/Target\n"
                       "tap-object Plain/Nowhere\n"
                       "tap KaitenScript.RightButton\n"
                       "tap-object Plain/Hider\n"
                       "shown\n"
                       "wait x\n"
                       "frobnicate\n"
                       "prefs\n"
                       "quit\n"
                       "scene\n");
    std::istringstream lines(r.out);
    std::vector<std::string> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(l);
    // Twelve commands give eleven answers, because nothing after `quit` is read. Since stderr is
    // mixed in, a stray warning would also change the count; the assertion stops the test before
    // the answers are indexed.
    ASSERT_EQ(answers.size(), 11u) << r.out;
    // The one object that can be tapped at the start. The refused taps in between must leave it
    // so, as its own tap is accepted later.
    EXPECT_EQ(answers[0], R"(["@Plain/Hider"])");
    EXPECT_EQ(answers[1], "error: not tappable: Plain/Covered is hidden or covered");
    EXPECT_EQ(answers[2], "error: not tappable: Plain/Target has no tap area");
    EXPECT_EQ(answers[3], "error: no object Plain/Nowhere");
    EXPECT_EQ(answers[4], "error: not tappable: no tap area is bound to KaitenScript.RightButton");
    EXPECT_EQ(answers[5], "ok");
    // Asked after the tap on Plain/Hider was accepted, so this describes the screen that follows
    // it.
    EXPECT_EQ(answers[6].find("Plain/Target"), std::string::npos) << answers[6];
    EXPECT_EQ(answers[7].rfind("error: wait", 0), 0u);
    EXPECT_EQ(answers[8], "error: unknown command: frobnicate");
    EXPECT_EQ(answers[9], "{}");   // no save file yet
    EXPECT_EQ(answers[10], "ok");  // `quit` ends the input: `scene` is never read
}

// The window's libraries are loaded only when a window or a picture is asked for: the dynamic
// loader's own record of the files it opens says which were.
TEST(Startup, OnlyAWindowOrAPictureLoadsTheWindowsLibraries) {
    const fd::test::TempFolder save("fd_app");
    const std::string common =
        "--content " + (kData / "tiny").string() + " --save-dir " + save.path().string();
    struct Case {
        std::string args;
        bool loadsSdl;
    };
    const Case cases[] = {
        {"--headless " + common, false},
        {"--help", false},
        {"--version", false},
        {"--screenshot " + (save.path() / "shot.png").string() + " " + common, true},
    };
    // Makes the glibc loader report the files it handles on stderr, which `RunGame` collects. The
    // game gets the setting because child processes inherit the environment.
    setenv("LD_DEBUG", "files", 1);
    // SDL's offscreen driver needs no display, so the screenshot case can run on a machine without
    // one.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const auto& c : cases) {
        const Result r = RunGame(c.args, "quit\n");
        EXPECT_EQ(r.code, 0) << c.args << "\n" << r.out;
        // Compares two truth values, so it fails both when a text-only run loads SDL and when the
        // screenshot run does not.
        EXPECT_EQ(r.out.find("file=libSDL2") != std::string::npos, c.loadsSdl) << c.args;
    }
    // Later runs in this process would otherwise print the loader's lines too, which would upset a
    // test that counts lines of output.
    unsetenv("LD_DEBUG");
}

}  // namespace
