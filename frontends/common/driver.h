// The headless driver: one command per input line, exactly one answer line per command.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "frontends/common/ads_click.h"

namespace fd::common {

struct DriverHooks {
    // The store as read back from the save file on disk.
    std::function<std::map<std::string, int>()> readSaveFile;
    // The simulated networks over the game: they take the input that lands on them first, as
    // in the window, and `ads` reports what they show.
    AdsOverGame ads;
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
    std::string Key(const std::string& rest);
    // Why a player could not tap that tap area now, or nothing when they could.
    std::optional<std::string> WhyNotTappable(const engine::Object& obj,
                                              const std::string& name) const;
    bool Tappable(const engine::Object& obj) const;
    // Taps the first of these tap areas that a player could tap now, or says why none is.
    std::string TapFirst(const std::vector<const engine::Object*>& areas, const std::string& name);
    std::string Describe();
    void RunFrame() { engine_.Frame(kFrameSeconds); }

    engine::Engine& engine_;
    DriverHooks hooks_;
    bool finished_ = false;
};

// "Type.Operation[ arg]" for a call, "@Area/Name" for a content action.
std::string TapName(const engine::Object& obj);

}  // namespace fd::common
