// Finishes the game from whatever state it is in, against any driver: the first open step of
// the hint order (read from the driver's `state`) picks a block of tests/walkthrough/finish.txt,
// which plays that step from the hall; after it the step must be done. Once every step is done
// the last block plays again, and the game must end. The file's header explains its lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "walkthrough/walkthrough_play.h"

namespace fd::test {

// FIELD = N, FIELD != N, joined by "and" or by "or", over the driver's `state`.
class Condition {
  public:
    // With no terms and `any_` false, Holds returns true, so a step without an `open while` line
    // counts as open in every state.
    Condition() = default;
    // Returns what is wrong with `text`, or nothing.
    static std::optional<Condition> Parse(const std::string& text, std::string& error) {
        Condition c;
        std::string rest = text;
        // " or " is looked for first and only one joiner is used. A text that mixes both, such as
        // "A = 1 and B = 2 or C = 3", is split at " or ", and AddTerm then refuses "A = 1 and B =
        // 2" for its extra words.
        for (const char* joiner : {" or ", " and "}) {
            if (rest.find(joiner) == std::string::npos) continue;
            c.any_ = std::string(joiner) == " or ";
            break;
        }
        const std::string joiner = c.any_ ? " or " : " and ";
        for (std::size_t at = 0;;) {
            const auto next = rest.find(joiner, at);
            if (!c.AddTerm(rest.substr(at, next - at), error)) return std::nullopt;
            if (next == std::string::npos) break;
            at = next + joiner.size();
        }
        return c;
    }

    // The values its fields hold in `state`: "RenzToru is 1, MikanToru is 4".
    std::string Values(const nlohmann::json& state) const {
        std::string out;
        for (const Term& t : terms_) {
            const auto v = t.Value(state);
            out += (out.empty() ? "" : ", ") + t.Name() + " is " +
                   (v ? std::to_string(*v) : std::string("missing"));
        }
        return out;
    }

    bool Holds(const nlohmann::json& state) const {
        // One loop serves both joiners: with "or" the first term that holds decides for true, with
        // "and" the first that fails decides for false. Running out of terms means the opposite.
        for (const Term& t : terms_)
            if (t.Holds(state) == any_) return any_;
        return !any_;
    }

  private:
    struct Term {
        std::string field;
        int index = -1;  // an array's element, or -1
        bool equal = true;
        int value = 0;

        std::string Name() const {
            return index < 0 ? field : field + "[" + std::to_string(index) + "]";
        }
        bool Holds(const nlohmann::json& state) const {
            const auto v = Value(state);
            // A missing field fails the term whichever operator it has: "X != 0" does not hold
            // when the state has no X.
            return v.has_value() && ((*v == value) == equal);
        }
        std::optional<int> Value(const nlohmann::json& state) const {
            if (!state.is_object()) return std::nullopt;
            // A condition names no type, so the first type in the state that has the field
            // decides, and the search ends there even if its value is unusable. A field name
            // shared by two types would be read from just one of them.
            for (const auto& [type, fields] : state.items()) {
                if (!fields.is_object() || !fields.contains(field)) continue;
                const auto& f = fields[field];
                // An index past the end, or one into something that is no array, yields a null
                // JSON value, which the integer check below turns into "missing". Booleans count
                // as missing too.
                const auto& v = index < 0 ? f
                                          : (f.is_array() && index < static_cast<int>(f.size())
                                                 ? f[static_cast<std::size_t>(index)]
                                                 : nlohmann::json());
                if (v.is_number_integer()) return v.get<int>();
                return std::nullopt;
            }
            return std::nullopt;
        }
    };

    bool AddTerm(const std::string& text, std::string& error) {
        std::istringstream words(text);
        std::string name, op, value, extra;
        words >> name >> op >> value;
        // Terms are split at white space, so "A=1" is one word and is refused; a fourth word is
        // refused as well.
        if (name.empty() || (op != "=" && op != "!=") || value.empty() || (words >> extra)) {
            error = "not a condition: " + text;
            return false;
        }
        Term t;
        t.equal = op == "=";
        t.value = std::atoi(value.c_str());
        // "Dial[2] != 0" gives the field "Dial" and the index 2: atoi starts after the bracket and
        // stops at the closing one. Without a bracket the whole name is the field and the index
        // stays -1.
        const auto bracket = name.find('[');
        t.field = name.substr(0, bracket);
        if (bracket != std::string::npos) t.index = std::atoi(name.c_str() + bracket + 1);
        terms_.push_back(t);
        return true;
    }

    std::vector<Term> terms_;
    bool any_ = false;
};

// finish.txt, read once.
struct FinishScript {
    struct Exit {
        std::string command;
        std::optional<Condition> when;
    };
    struct Step {
        int number = 0;
        std::string title;
        Condition open;
        std::vector<WalkthroughPlay::Line> lines;
    };
    std::vector<Exit> exits;
    // Sorted by number, and that is the hint order: FirstOpenStep walks it upwards and Finish
    // takes the last entry as the block that ends the game. 0 stands for "no open step", so a
    // step's number must be above it.
    std::map<int, Step> steps;
    std::string error;  // what is wrong with the file, empty when nothing

    static std::filesystem::path File() {
        return std::filesystem::path(FD_WALKTHROUGH).parent_path() / "finish.txt";
    }

    static const FinishScript& Get() {
        static const FinishScript script = Read();
        return script;
    }

  private:
    static FinishScript Read() {
        FinishScript s;
        std::ifstream in(File());
        if (!in) s.error = "cannot read " + File().string();
        Step* step = nullptr;
        int number = 0;
        // Reading stops at the first error, so the message carries the number of the line that
        // caused it.
        for (std::string text; std::getline(in, text) && s.error.empty();) {
            ++number;
            const auto first = text.find_first_not_of(" \t");
            if (first == std::string::npos || text[first] == '#') continue;
            text = text.substr(first);
            const std::string where = "finish.txt:" + std::to_string(number) + ": ";
            if (text.rfind("exit ", 0) == 0) {
                Exit e;
                const auto cond = text.find(" if ");
                // For "exit A.B if C = 1" the " if " is found at 8, so the command is the 3
                // characters from 5, "A.B", and the condition starts at 12. Without a condition,
                // npos as the length takes the rest of the line. Exit lines are tested for first,
                // so they may stand anywhere in the file, even inside a step.
                e.command = text.substr(5, cond == std::string::npos ? cond : cond - 5);
                if (cond != std::string::npos)
                    e.when = Condition::Parse(text.substr(cond + 4), s.error);
                s.exits.push_back(e);
            } else if (text.rfind("step ", 0) == 0) {
                const auto colon = text.find(':');
                const int n = std::atoi(text.c_str() + 5);
                // Map entries stay in place when others are added, so the pointer holds until the
                // next header. A number that comes twice continues the same step: its lines are
                // appended and its title is replaced.
                step = &s.steps[n];
                step->number = n;
                step->title = colon == std::string::npos ? "" : text.substr(colon + 2);
            } else if (!step) {
                s.error = "a line before the first step";
            } else if (text.rfind("open while ", 0) == 0) {
                if (auto c = Condition::Parse(text.substr(11), s.error)) step->open = *c;
            } else {
                // Kept as plain text: a bad condition in an `if` or `until` line comes to light
                // only when that line is played.
                step->lines.push_back({number, text});
            }
            if (!s.error.empty()) s.error = where + s.error;
        }
        return s;
    }
};

// Errors are sticky: the first one stays in `error_`, the loops stop on it, and nothing clears it,
// so an object whose play has failed cannot be used for another try.
class FinishPlay {
  public:
    using Ask = WalkthroughPlay::Ask;

    // `ask_` is declared before `play_` and so is set first; `play_` must be built from the
    // member, because the parameter has been moved from by then.
    explicit FinishPlay(Ask ask) : ask_(std::move(ask)), play_(ask_) {}

    // From wherever the game stands to the ending. Returns what went wrong, or nothing.
    std::string Finish() {
        const FinishScript& script = Script();
        if (!script.error.empty()) return script.error;
        std::map<int, int> played;
        for (int round = 0; round < 2 * static_cast<int>(script.steps.size()) + 2; ++round) {
            if (Scene() == "EndScene") return "";
            ToHall();
            // ToHall also returns, without an error, when the ending comes up on the way.
            if (Scene() == "EndScene") return "";
            const int step = FirstOpenStep();
            if (!error_.empty()) return error_;
            const int block = step ? step : script.steps.rbegin()->first;
            // An open step gets one play; if it is open again later, the play is stuck and the
            // loop ends. The last block may be played twice: once as an open step, and once more
            // when no step is open, to bring on the ending.
            if (++played[block] > (step ? 1 : 2)) break;
            if (const std::string e = PlayStep(block); !e.empty()) return e;
        }
        if (Scene() == "EndScene") return "";
        return "the ending did not come once every step was done";
    }

    // The first step of the hint order still open, 0 when none is.
    int FirstOpenStep() { return FirstOpenStep(State()); }
    static int FirstOpenStep(const nlohmann::json& state) {
        for (const auto& [number, step] : Script().steps)
            if (step.open.Holds(state)) return number;
        return 0;
    }

    // One step's block, from the hall (ToHall first), and the check that the step is done
    // (the last step may be done already: its block ends the game). Returns what went wrong,
    // or nothing.
    std::string PlayStep(int number) {
        const auto& steps = Script().steps;
        const auto it = steps.find(number);
        if (it == steps.end()) return "finish.txt has no step " + std::to_string(number);
        const FinishScript::Step& step = it->second;
        where_ = "step " + std::to_string(number) + " (" + step.title + ")";
        line_.clear();
        const bool wasOpen = step.open.Holds(State());
        RunLines(step.lines, 0, step.lines.size());
        line_.clear();
        // Checked only if the step was open before, since the last block may be replayed after its
        // step is done, and only in the main scene, since the block may have ended the game.
        if (error_.empty() && wasOpen && Scene() == "MainScene" && step.open.Holds(State()))
            Fail("still open after its play");
        return error_.empty() ? "" : where_ + ": " + error_;
    }

    // Back to the hall, with no room view, close-up, selection, menu or panel open.
    void ToHall() {
        // Each round takes one action and then looks at the game afresh, since a tap may open
        // something else or be swallowed by a fade. If all 200 rounds wait 0.25 s for a cover,
        // that is 50 s of waiting before it gives up.
        for (int round = 0; round < kHallRounds && error_.empty(); ++round) {
            const std::string scene = Scene();
            if (scene == "EndScene") return;
            if (scene == "TitleScene") {
                play_.Begin();
                if (!play_.Error().empty()) Fail(play_.Error());
                continue;
            }
            if (VideoPlays()) {
                Wait(0.5);
                continue;
            }
            const auto state = State();
            const auto taps = Taps();
            if (InHall(state, taps)) return;
            // An exit written "@Area/Name" is sent as `tap-object Area/Name`, any other as `tap
            // Type.Operation`. The hall test comes first, so no exit is tapped once the hall is
            // reached.
            const auto exit = FirstExit(state, taps);
            if (exit.empty())
                Wait(0.25);  // a cover, a fade or an animation: they end on their own
            else
                Send(exit[0] == '@' ? "tap-object " + exit.substr(1) : "tap " + exit);
        }
        Fail("cannot get back to the hall; tappable: " + ask_("taps"));
    }

    const std::string& Error() const { return error_; }

  private:
    static constexpr int kHallRounds = 200;
    static constexpr int kUntilTaps = 12;  // more than any dial has faces

    static const FinishScript& Script() { return FinishScript::Get(); }

    void Fail(const std::string& what) {
        // Keeps the first failure, as later ones are often just its consequences.
        if (error_.empty()) error_ = (line_.empty() ? "" : line_ + ": ") + what;
    }

    std::string Send(const std::string& command) {
        const std::string answer = ask_(command);
        // A tap refused as hidden or covered is no failure, nor is an error while a video plays:
        // callers read the state again and go on from there. VideoPlays asks the driver directly,
        // not through Send, so this cannot recurse.
        if (answer.rfind("error", 0) == 0 && answer.find("hidden or covered") == std::string::npos)
            if (!VideoPlays()) Fail(command + ": " + answer);
        return answer;
    }

    std::string Scene() { return ask_("scene"); }
    nlohmann::json State() { return nlohmann::json::parse(ask_("state"), nullptr, false); }
    nlohmann::json Taps() { return nlohmann::json::parse(ask_("taps"), nullptr, false); }
    bool VideoPlays() {
        const auto ads = nlohmann::json::parse(ask_("ads"), nullptr, false);
        return ads.is_object() && ads.value("video", "") == "playing";
    }
    void Wait(double seconds) { Send("wait " + std::to_string(seconds)); }

    static bool Offers(const nlohmann::json& taps, const std::string& name) {
        return std::find(taps.begin(), taps.end(), name) != taps.end();
    }

    static bool InHall(const nlohmann::json& state, const nlohmann::json& taps) {
        static const std::pair<const char*, const char*> kViews[] = {
            {"RedScript", "RedBasho"},
            {"BlueScript", "BlueBasho"},
            {"YellowScript", "YellowBasho"},
            {"GreenScript", "GreenBasho"}};
        if (!state.is_object()) return false;
        const auto of = [&](const char* type) {
            return state.value(type, nlohmann::json::object());
        };
        // Types and fields missing from the state count as 0 here, so they do not keep the game
        // out of the hall.
        for (const auto& [type, field] : kViews)
            if (of(type).value(field, 0) != 0) return false;
        if (of("MenuScript").value("MenuNo", 0) != 0) return false;
        // items() refers to its object without owning it, so the copy that `of` returns needs a
        // name that lives as long as the loop.
        const auto items = of("ItemScript");
        for (const auto& [name, value] : items.items())
            if (name.find("Toru") != std::string::npos && (value == 2 || value == 3)) return false;
        // The state can be clear while something still lies over the hall; only a tappable button
        // shows that play can go on.
        return Offers(taps, "KaitenScript.RightButton");
    }

    static std::string FirstExit(const nlohmann::json& state, const nlohmann::json& taps) {
        // File order is priority: the first exit that can be tapped and whose condition holds
        // wins.
        for (const auto& e : Script().exits)
            if (Offers(taps, e.command) && (!e.when || e.when->Holds(state))) return e.command;
        return "";
    }

    // Lines [from, to) of a block; `if` ... `end` nest.
    void RunLines(const std::vector<WalkthroughPlay::Line>& lines, std::size_t from,
                  std::size_t to) {
        for (std::size_t i = from; i < to && error_.empty(); ++i) {
            const auto& [number, text] = lines[i];
            line_ = "finish.txt:" + std::to_string(number);
            // A colon tells the two forms apart: "if A = 1: tap B.C" is a single line for RunLine,
            // while "if A = 1" opens a block that needs its own `end`.
            if (text.rfind("if ", 0) == 0 && text.find(':') == std::string::npos) {
                const std::size_t end = MatchingEnd(lines, i, to);
                if (end == to) return Fail("an `if` without its `end`");
                if (const auto c = Parsed(text.substr(3)); c && c->Holds(State()))
                    RunLines(lines, i + 1, end);
                i = end;
            } else {
                RunLine(text);
            }
        }
    }

    static std::size_t MatchingEnd(const std::vector<WalkthroughPlay::Line>& lines, std::size_t at,
                                   std::size_t to) {
        int depth = 0;
        // Starts at the `if` itself, so the depth is 1 before any `end` is met. For if, if, end,
        // end it runs 1, 2, 1, 0 and the fourth line is the match; `to` means there is none.
        for (std::size_t i = at; i < to; ++i) {
            const std::string& t = lines[i].text;
            if (t.rfind("if ", 0) == 0 && t.find(':') == std::string::npos) ++depth;
            if (t == "end" && --depth == 0) return i;
        }
        return to;
    }

    std::optional<Condition> Parsed(const std::string& text) {
        std::string error;
        auto c = Condition::Parse(text, error);
        if (!c) Fail(error);
        return c;
    }

    void RunLine(const std::string& text) {
        const auto colon = text.find(": ");
        if (text.rfind("if ", 0) == 0) {
            // In "if A = 1: tap B.C" the colon is at 8, so the condition is the 5 characters from
            // 3 and the command starts at 10. The command goes through RunLine again, so it may
            // itself be an `if`, an `until` or `leave`.
            if (const auto c = Parsed(text.substr(3, colon - 3)); c && c->Holds(State()))
                RunLine(text.substr(colon + 2));
        } else if (text.rfind("until ", 0) == 0) {
            const auto c = Parsed(text.substr(6, colon - 6));
            // The state is read before each run, so the command is not sent at all if the
            // condition holds already. It fails when 12 runs have not brought it about.
            for (int i = 0; c && !c->Holds(State()) && error_.empty(); ++i) {
                if (i == kUntilTaps)
                    return Fail("never came to hold: " + c->Values(State()) +
                                "; tappable: " + ask_("taps"));
                RunLine(text.substr(colon + 2));
            }
        } else if (text == "leave") {
            ToHall();
        } else {
            play_.Run(text);
            // `play_` keeps its own error; it is copied over because the loops here watch only
            // `error_`.
            if (!play_.Error().empty()) Fail(play_.Error());
        }
    }

    Ask ask_;
    WalkthroughPlay play_;
    std::string where_;
    std::string line_;
    std::string error_;
};

}  // namespace fd::test
