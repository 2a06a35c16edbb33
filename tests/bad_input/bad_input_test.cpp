// The game against bad input from outside: broken content, unreadable saves, driver commands
// that make no sense, a save folder that cannot be written. Each is said clearly and nothing
// is lost; nothing crashes or hangs.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/driver_session.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using fd::test::DriverSession;
using fd::test::WithSave;

// A fresh folder of this test's own.
struct TempDir : fd::test::TempFolder {
    TempDir() : TempFolder("fd_bad") {}
};

// What one run of the game gave: how it ended, and its stdout and stderr in one string.
struct Outcome {
    // Stays -1 when the shell could not be started or was ended by a signal, so it can never be
    // mistaken for an expected code of 0 or 2.
    int code;
    std::string out;  // stdout and stderr
};

// The game over `input`, stopped if it has not ended within a minute (a hang is a failure).
Outcome RunGame(const TempDir& dir, const std::string& args, const std::string& input) {
    // popen gives a pipe in one direction only and that one is used for reading, so the input goes
    // through a file, which also ends by itself once it has been read.
    const fs::path in = dir.path() / "input.txt";
    std::ofstream(in) << input;
    // When the minute runs out, timeout exits with 124, which matches no code the tests expect, so
    // a hang fails the test. Callers put the paths within args in single quotes themselves. 2>&1
    // merges stderr into what popen reads.
    const std::string cmd =
        "timeout 60 " + std::string(FD_BINARY) + " " + args + " < '" + in.string() + "' 2>&1";
    Outcome r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    // fgets takes at most 4095 characters at a time, so a longer line just arrives in several
    // pieces that are appended in order.
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p)) r.out += buf;
    // The output has been read to its end before pclose waits, so the game cannot be stuck on a
    // full pipe. Without a pipe the status is -1, which WIFEXITED does not accept as a normal
    // exit, and the code becomes -1 too.
    const int status = p ? pclose(p) : -1;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Builds a tree with one child per level, by loops so that the depth costs no stack here.
// Nested(2) gives {"name": "Plain", "children": [{"name": "L1", "children": [{"name": "L2"}]}]}.
// The numbered names let a test see at which level loading stopped.
std::string Nested(int levels) {
    std::string text = R"({"name": "Plain")";
    for (int i = 1; i <= levels; ++i)
        text += R"(, "children": [{"name": "L)" + std::to_string(i) + '"';
    for (int i = 1; i <= levels; ++i) text += "}]";
    return text + "}";
}

// Well-formed JSON with a single string of 50 * 2^20 = 52,428,800 characters, so that the size is
// what gets refused and not the syntax.
std::string Huge() {
    std::string text = R"({"name": "Plain", "note": ")";
    text.append(50u << 20, 'x');
    return text + "\"}";
}

// One broken content folder and the words its error message must contain.
struct ContentCase {
    const char* name;
    // Pasted as raw text behind the "areas" key of scene.json, so a case can also close the list
    // and add a second key after it.
    std::string areas;  // the scene's list
    // Left empty by the cases whose list does not name Plain.json.
    std::string plain;  // Plain.json
    // Pieces that must each occur somewhere in the output; their order is not checked.
    std::vector<std::string> says;
};

// The list for the cases in which scene.json is in order and the problem lies in Plain.json.
const std::string kPlainList = R"(["Plain.json"])";

// Runs the real program once per case on a folder written for it. The expected pieces name the
// file, the object's path where there is one, and the problem. For the deep tree that path is
// Plain/L65, the first object past 64 levels of children; 1e400 lies beyond the largest double,
// about 1.8e308, and is expected to be refused as invalid JSON.
TEST(BadContent, ExitsTwoNamingFileObjectAndProblem) {
    const ContentCase cases[] = {
        {"syntax error",
         kPlainList,
         R"({"name": "Plain", "children": [)",
         {"Plain.json", "not valid JSON"}},
        {"unknown operation",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Door", "tap": {"call": "KaitenScript.OpenSesame"}}]})",
         {"Plain.json", "Plain/Door", "KaitenScript has no operation OpenSesame"}},
        {"wrong argument type",
         kPlainList,
         R"({"name": "Plain", "components": [{"type": "KaitenScript"}], "children": [{"name": "Door", "tap": {"call": "KaitenScript.DoorsOpenButtonClick", "arg": 5}}]})",
         {"Plain.json", "Plain/Door", "takes a text argument"}},
        {"out-of-range dial index",
         kPlainList,
         R"({"name": "Plain", "components": [{"type": "YellowScript"}], "children": [{"name": "Dial", "tap": {"call": "YellowScript.RightSoutiButtonClick", "arg": 3}}]})",
         {"Plain.json", "Plain/Dial", "RightSoutiButtonClick does not take the argument 3"}},
        {"missing object",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Door", "tap": {"hide": "Nowhere"}}]})",
         {"Plain.json", "Plain/Door", "names no object: Nowhere"}},
        {"tree nested 100,000 levels",
         kPlainList,
         Nested(100000),
         {"Plain.json", "Plain/L65", "nest more than 64 levels"}},
        {"50 MB file", kPlainList, Huge(), {"Plain.json", "more than the 8 MB"}},
        {"number too large for a double",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Box", "rect": [0, 0, 1e400, 1]}]})",
         {"Plain.json", "not valid JSON"}},
        {"opacity above 1",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Box", "opacity": 5}]})",
         {"Plain.json", "Plain/Box", "opacity must lie from 0 to 1"}},
        {"empty area entry", R"([""])", "", {"scene.json", "an area file has no name"}},
        {"area entry naming a folder", R"(["Folder"])", "", {"Folder", "is not a file"}},
        // Which of the two would count is not clear: neither does.
        {"a key twice in an object",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Box", "rect": [0, 0, 1, 1], "rect": [0, 0, 2, 2]}]})",
         {"Plain.json", "Plain/Box", R"(the key "rect" appears twice)"}},
        {"a key twice in an area",
         kPlainList,
         R"({"name": "Plain", "opacity": 1, "children": [], "opacity": 0.5})",
         {"Plain.json: Plain:", R"(the key "opacity" appears twice)"}},
        {"a key twice in a tap",
         kPlainList,
         R"({"name": "Plain", "children": [{"name": "Door", "label": "door", "tap": {"hide": "Door", "hide": "Plain"}}]})",
         {"Plain.json", "Plain/Door", R"(the key "hide" appears twice)"}},
        {"a key twice in scene.json",
         R"(["Plain.json"], "areas": ["Plain.json"])",
         R"({"name": "Plain"})",
         {"scene.json", R"(the key "areas" appears twice)"}},
        // Neither blocks a read for ever nor reads without end.
        {"area file a FIFO", R"(["Fifo.json"])", "", {"Fifo.json", "is not a file"}},
        {"area file a link to /dev/zero", R"(["Zero.json"])", "", {"Zero.json", "is not a file"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The folder, the FIFO and the link are made for all cases alike, though only the cases
        // whose list names them touch them.
        const fs::path scene = dir.path() / "content" / "MainScene";
        fs::create_directories(scene / "Folder");
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would wait until
        // the timeout ends the run.
        ASSERT_EQ(::mkfifo((scene / "Fifo.json").c_str(), 0600), 0);
        // Reading through this link would never reach an end, so a loader that reads until end of
        // file would not come back.
        fs::create_symlink("/dev/zero", scene / "Zero.json");
        // For the key that stands twice this gives {"areas": ["Plain.json"], "areas":
        // ["Plain.json"]}. The stream is a temporary that closes at the end of the statement, so
        // the file is complete before the game starts.
        std::ofstream(scene / "scene.json") << R"({"areas": )" << c.areas << "}";
        std::ofstream(scene / "Plain.json") << c.plain;
        // The quit matters only if the content is accepted after all: the game then ends by itself
        // with a code other than 2 instead of running on.
        const Outcome r = RunGame(dir,
                                  "--headless --content '" + (dir.path() / "content").string() +
                                      "' --save-dir '" + (dir.path() / "save").string() + "'",
                                  "quit\n");
        // Cut to 500 characters so that an unexpected flood of output does not fill the test
        // report.
        EXPECT_EQ(r.code, 2) << r.out.substr(0, 500);
        for (const auto& s : c.says) EXPECT_NE(r.out.find(s), std::string::npos) << r.out;
        // A message that repeated the 50 MB text or a path of 100,000 names would break this
        // bound.
        EXPECT_LT(r.out.size(), 2000u) << "one short message";
    }
}

// The bytes of one damaged prefs.json and what the game should rescue from them.
struct SaveCase {
    const char* name;
    // A std::string and not a C string, because one case holds a NUL byte and is compared to its
    // full length.
    std::string bytes;
    // Compared as exact text, hence no spaces in it. The default {} means that nothing could be
    // rescued.
    const char* readable = "{}";  // the driver's `prefs` once the game has started
};

TEST(BadSave, IsKeptAsideAndTheGameStartsFromWhatCouldBeReadWrittenBackAtOnce) {
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits; -2147483649 is one below -2^31 and
    // would wrap to 2147483647. A key with two different values is dropped, while the same value
    // twice is unambiguous and kept, though the file is still set aside. The length 20 covers 18
    // characters of JSON, the NUL and a space.
    const SaveCase cases[] = {
        {"truncated", "{\n  \"KeyToruSave\": 1,\n  \"Ka"},
        {"not JSON", "my save"},
        {"a string", R"("KeyToruSave")"},
        {"a float", R"({"KeyToruSave": 1.5})"},
        {"a 64-bit number", R"({"KeyToruSave": 4294967296, "PotachiToruSave": 1})",
         R"({"PotachiToruSave":1})"},
        {"a number below the 32-bit range", R"({"KeyToruSave": -2147483649, "PotachiToruSave": 1})",
         R"({"PotachiToruSave":1})"},
        {"a key twice with two values",
         R"({"KeyToruSave": 1, "PotachiToruSave": 1, "KeyToruSave": 4})",
         R"({"PotachiToruSave":1})"},
        {"a key twice with one value", R"({"KeyToruSave": 1, "KeyToruSave": 1})",
         R"({"KeyToruSave":1})"},
        {"a NUL byte", std::string("{\"KeyToruSave\": 1}\0 ", 20)},
        {"nested 65,000 levels",
         R"({"a": )" + std::string(65000, '[') + std::string(65000, ']') + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: the first start keeps the file aside and writes back what it could read; the
        // next one starts from that.
        DriverSession first(WithSave(c.bytes));
        // Send only queues a command and returns the index of its answer; the game starts with
        // Run.
        const auto scene = first.Send("scene");
        const auto prefs = first.Send("prefs");
        const auto state = first.Send("state");
        first.Send("quit");
        first.Run();
        EXPECT_EQ(first.ExitCode(), 0);
        EXPECT_EQ(first.Answer(scene), "MainScene");
        EXPECT_EQ(first.Answer(prefs), c.readable);
        // With exceptions turned off, unreadable text gives a discarded value, which the next
        // check reports together with the answer itself.
        const auto held = nlohmann::json::parse(first.Answer(state), nullptr, false);
        ASSERT_TRUE(held.is_object()) << first.Answer(state);
        const auto readable = nlohmann::json::parse(c.readable);
        // What was rescued must be in the running game too, not only in the saved prefs. The state
        // uses the key without its last four characters: PotachiToruSave is looked up as
        // PotachiToru.
        for (const auto& [key, value] : readable.items())
            EXPECT_EQ(held["ItemScript"][key.substr(0, key.size() - 4)], value) << key;
        EXPECT_NE(first.Stderr().find("prefs: cannot read"), std::string::npos) << first.Stderr();
        int kept = 0;
        for (const auto& e : fs::directory_iterator(first.SaveDir())) {
            // rfind with position 0 tests whether the name begins with the prefix; what follows
            // the prefix is left open.
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) != 0) continue;
            // Binary, because the copy must equal the original byte for byte.
            std::ifstream f(e.path(), std::ios::binary);
            std::stringstream s;
            s << f.rdbuf();
            EXPECT_EQ(s.str(), c.bytes);
            ++kept;
        }
        // Exactly one copy: none would mean a lost save, two would mean it was set aside more than
        // once.
        EXPECT_EQ(kept, 1);
        // The same queue runs again on the same folder, so the indexes from above now read the
        // second run's answers. The empty stderr below shows that the file written back reads
        // without complaint.
        first.Run();
        EXPECT_EQ(first.ExitCode(), 0);
        EXPECT_EQ(first.Answer(scene), "MainScene");
        EXPECT_EQ(first.Answer(prefs), c.readable);
        EXPECT_EQ(first.Stderr(), "");
    }
}

// Whatever stands at prefs.json in place of a file (a FIFO, a link to an endless device):
// no hang, no read without end; it is moved aside as it is, said once, and the game saves.
TEST(BadSave, WhatIsNotAFileInTheSavesPlaceIsMovedAsideWithoutAHang) {
    // Each case puts something that is not a regular file at the given path and holds the words
    // the warning must use for it.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* says;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "a FIFO"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path save = dir.path() / "save";
        // Only the folder is made here; prefs.json itself is left to the case.
        fs::create_directories(save);
        c.make(save / "prefs.json");
        const Outcome r =
            RunGame(dir, "--headless --scene MainScene --save-dir '" + save.string() + "'",
                    "prefs\nscene\nquit\n");
        // A read that blocked or never ended would be stopped by the timeout and give 124 here.
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("prefs: cannot read " + (save / "prefs.json").string() + ": it is " +
                             c.says + ", not a regular file; kept it as prefs.json.corrupt-"),
                  std::string::npos)
            << r.out;
        // The answers to prefs and scene, one right after the other: the game runs with empty
        // prefs and has nothing more to say in between.
        EXPECT_NE(r.out.find("{}\nMainScene\n"), std::string::npos) << r.out;
        // symlink_status does not follow links, so a link still in place would not count as a
        // regular file. A real prefs.json has to exist by now.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save / "prefs.json")));
        std::size_t kept = 0;
        for (const auto& e : fs::directory_iterator(save))
            kept += e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
        EXPECT_EQ(kept, 1u);
    }
}

TEST(BadCommands, AnswerAnErrorAndTheDriverGoesOn) {
    // Sent in this order within one session, so a command also shows that the ones before it did
    // no harm to the driver.
    const char* commands[] = {
        "frobnicate",                      // unknown
        "tap",                             // malformed: no operation
        "tap KaitenScript",                // malformed: no operation after the type
        "wait",                            // malformed: no seconds
        "wait soon",                       //
        "wait -1",                         //
        "wait 1e9",                        //
        "wait nan",                        //
        "key",                             //
        "key front",                       //
        "scene now",                       // extra words
        "taps all",                        //
        "state please",                    //
        "wait 1 2",                        //
        "key back back",                   //
        "quit now",                        //
        "tap KaitenScript.RightButton 1",  //
        "tap-object Hall/NoSuchObject",    // no such object
        "tap-object Nowhere",              //
        "tap-object",                      //
        "rect Hall/NoSuchObject",          //
        "rect",                            //
        "tap NoScript.Nothing",            //
        "\x01\x02\xff\xfe",                // not text at all
    };
    DriverSession session;
    session.Send("wait 1");
    std::vector<std::size_t> answers;
    // Keeps answers[i] paired with commands[i], which the message of the check below relies on.
    for (const char* c : commands) answers.push_back(session.Send(c));
    // Asked after the last bad command: a normal answer shows that the driver still works and that
    // the scene has not changed.
    const auto scene = session.Send("scene");
    session.Send("quit");
    session.Run();
    EXPECT_EQ(session.ExitCode(), 0);
    for (std::size_t i = 0; i < answers.size(); ++i)
        EXPECT_EQ(session.Answer(answers[i]).rfind("error: ", 0), 0u)
            << commands[i] << " -> " << session.Answer(answers[i]);
    EXPECT_EQ(session.Answer(scene), "MainScene");
}

// The log answers JSON even when a warning names a folder whose name is not UTF-8.
TEST(BadSave, AWarningNamingAFolderThatIsNotUtf8ReadsInTheLog) {
    TempDir dir;
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8, while a Linux folder name may hold
    // them.
    const fs::path save = dir.path() / "save\xff\xfe";
    fs::create_directories(save);
    // The unreadable save is there to provoke a warning that contains the folder's path.
    std::ofstream(save / "prefs.json") << "not JSON";
    const Outcome r =
        RunGame(dir, "--headless --scene MainScene --save-dir '" + save.string() + "'",
                "log\nscene\nquit\n");
    EXPECT_EQ(r.code, 0) << r.out;
    // The bracket and quote in front belong to the JSON list that answers log; they tell it from
    // the plain warning on stderr, which is in the same output.
    EXPECT_NE(r.out.find("[\"prefs: cannot read "), std::string::npos) << r.out;
    // EF BF BD is U+FFFD, the replacement character, in UTF-8.
    EXPECT_NE(r.out.find("\xef\xbf\xbd"), std::string::npos) << "U+FFFD for the bad bytes";
    EXPECT_NE(r.out.find("MainScene"), std::string::npos) << r.out;
}

// A save folder that is a plain file: said once at the start, the file left as it was.
TEST(BadSaveFolder, AFileInsteadOfAFolderIsReportedOnceAndLeftAlone) {
    TempDir dir;
    const fs::path file = dir.path() / "save";
    std::ofstream(file) << "not a folder";
    // The waits and the tap keep the game running for a while after the start, so that a warning
    // repeated later would be counted as well.
    const Outcome r =
        RunGame(dir, "--headless --scene MainScene --save-dir '" + file.string() + "'",
                "wait 1\ntap KaitenScript.RightButton\nwait 2\nscene\nquit\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("MainScene"), std::string::npos) << r.out;
    std::size_t said = 0;
    // Counts the occurrences by searching on from one character past the last find.
    for (auto at = r.out.find("prefs: "); at != std::string::npos;
         at = r.out.find("prefs: ", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << r.out;
    EXPECT_NE(r.out.find("cannot save in " + file.string()), std::string::npos) << r.out;
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "not a folder");
}

}  // namespace
