// The headless driver: one command per input line, exactly one answer line per command.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

#include "engine/runtime/engine.h"

namespace fd::common {

struct DriverHooks {
    // The store as read back from the save file on disk.
    std::function<std::map<std::string, int>()> readSaveFile;
    // What the simulated networks show now: banner and video state names.
    std::function<std::string()> bannerState;
    std::function<std::string()> videoState;
    // The simulated ads lie over the game: true when they take a click at that reference point.
    std::function<bool(float x, float y)> adsTakeClick;
};

// Driver commands from a stream, one per line: blank lines and lines starting with '#' are
// skipped. Standard input and the window's script files are both read this way.
class CommandReader {
  public:
    explicit CommandReader(std::istream& in) : in_(in) {}
    // The next command without its surrounding blanks; nothing at the end of the input.
    std::optional<std::string> Next();
    // The line number (from 1) of the command Next() returned last.
    int LineNumber() const { return line_; }

  private:
    std::istream& in_;
    int line_ = 0;
};

// A tap area that a player could tap now: shown, and the top-most catcher at its centre.
bool IsTappable(const engine::Engine& engine, const engine::Object& obj);

class Driver {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    Driver(engine::Engine& engine, DriverHooks hooks);
    // Answers one command line; sets Finished() after `quit`.
    std::string Execute(const std::string& line);
    bool Finished() const { return finished_; }
    // Reads commands until `quit` or the end of input and answers each on `out`. Blank lines
    // and lines starting with '#' are skipped without an answer.
    void Run(std::istream& in, std::ostream& out);

  private:
    std::string Tap(const std::string& rest);
    std::string TapObject(const std::string& rest);
    std::string Taps();
    std::string Wait(const std::string& rest);
    std::string State();
    std::string Prefs();
    std::string Shown();
    std::string Rect(const std::string& rest);
    std::string FrameOf(const std::string& rest);
    std::string Click(const std::string& rest);
    std::string Ads();
    std::string Describe();
    bool Tappable(const engine::Object& obj) const { return IsTappable(engine_, obj); }
    void TapAt(const engine::Object& obj);
    void RunFrame() { engine_.Frame(kFrameSeconds); }

    engine::Engine& engine_;
    DriverHooks hooks_;
    bool finished_ = false;
};

// "Type.Operation[ arg]" for a call, "@Area/Name" for a content action.
std::string TapName(const engine::Object& obj);

}  // namespace fd::common
