// The program as installed: `cmake --install` of this build into a fresh prefix, then the
// installed program played from there, away from the source tree; and a lone copy of the
// program, which must say that it cannot find its content.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::string out;
};

// Runs a command line of paths made by this test (no outside input), stdout and stderr
// together.
Result RunShell(const std::string& command) {
    Result r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quoted(const fs::path& p) {
    std::string out(1, '\'');
    out.append(p.string()).push_back('\'');
    return out;
}

class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fourdoors-install-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        prefix_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(prefix_, ec);
    }
    fs::path prefix_;
};

TEST_F(Installed, TheInstalledProgramFindsItsDataAndPlays) {
    const Result install = RunShell(std::string(FD_CMAKE) + " --install " + Quoted(FD_BUILD_DIR) +
                                    " --prefix " + Quoted(prefix_));
    ASSERT_EQ(install.code, 0) << install.out;
    for (const char* file : {"bin/fourdoors", "share/fourdoors/content/MainScene/scene.json",
                             "share/fourdoors/fourdoors-scenes.bin"})
        EXPECT_TRUE(fs::is_regular_file(prefix_ / file)) << file;
#ifdef FD_WINDOW_MODULE
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "lib/fourdoors" / FD_WINDOW_MODULE));
#endif

    const fs::path script = prefix_ / "play.txt";
    std::ofstream(script) << "scene\nwait 1\ntap TitleEndScript.NextScene\nwait 2\nscene\n"
                             "tap-object Hall/RedDoor\nquit\n";
    const Result play = RunShell(Quoted(prefix_ / "bin/fourdoors") + " --headless --save-dir " +
                                 Quoted(prefix_ / "save") + " < " + Quoted(script));
    EXPECT_EQ(play.code, 0) << play.out;
    EXPECT_EQ(play.out, "TitleScene\nok\nok\nok\nMainScene\nok\nok\n");
}

TEST_F(Installed, ALoneCopyOfTheProgramSaysItsContentIsMissing) {
    fs::create_directories(prefix_ / "bin");
    fs::copy_file(FD_BINARY, prefix_ / "bin/fourdoors");
    fs::permissions(prefix_ / "bin/fourdoors", fs::perms::owner_all);
    const Result r = RunShell(Quoted(prefix_ / "bin/fourdoors") + " --headless < /dev/null");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("cannot find the game's content"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--content"), std::string::npos) << r.out;
}

}  // namespace
