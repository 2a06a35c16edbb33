/*
 * Turns text commands into calls on the engine and answers each with one line, as JSON where the
 * answer is a list or a set of named values. Run takes lines from CommandReader and gives them to
 * Execute, which checks the command word and passes the trimmed argument to the matching method.
 * Delivered taps, clicks and back keys go through the shared ad routing and are followed by one
 * frame, because the game gets queued input only in its next frame. Queries run no frame, so they
 * show the state that the last command left.
 */
#include "frontends/common/driver.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/access/describe.h"
#include "frontends/common/screen_words.h"

namespace fd::common {

using nlohmann::json;

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    // An empty or all-blank string has no first character to keep, and npos would be no valid
    // start for substr.
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Error(const std::string& reason) {
    return "error: " + reason;
}

json ToJson(const SharedValue& v) {
    return std::visit(
        [](const auto& x) -> json {
            using T = std::decay_t<decltype(x)>;
            // A value that holds nothing becomes JSON null; the other alternatives convert by
            // their own type.
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return json(x);
        },
        v);
}

// Log lines may hold bytes that are not UTF-8 (a save folder's name); JSON gets U+FFFD for them.
std::string Dump(const json& j) {
    // The indent of -1 puts the whole value on one line, and line breaks inside strings are
    // escaped, so an answer stays a single line.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Commands that take no argument; a word after one is a mistake, not something to ignore.
bool TakesNoArgument(const std::string& cmd) {
    static const char* const kBare[] = {"quit", "taps",     "state",  "prefs", "scene", "shown",
                                        "log",  "triggers", "sounds", "ads",   "urls",  "describe"};
    for (const char* c : kBare)
        if (cmd == c) return true;
    return false;
}

// Uses the stream's default of six significant digits without trailing zeros: 540.0 gives "540"
// and 1234.567 gives "1234.57".
std::string FormatNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

// The object must have a tap area, since its tap is dereferenced here without a test.
std::string TapName(const engine::Object& obj) {
    const auto& tap = *obj.Def().tap;
    if (tap.kind != engine::TapDef::Kind::Call) return "@" + obj.Path();
    std::string name = tap.type + "." + tap.op;
    if (tap.arg.kind != ArgKind::None) name += " " + tap.argText;
    return name;
}

Driver::Driver(engine::Engine& engine, DriverHooks hooks)
    : engine_(engine), hooks_(std::move(hooks)) {}

std::optional<std::string> CommandReader::Next() {
    std::string line;
    while (std::getline(in_, line)) {
        // Skipped lines count too, so that LineNumber() matches the position in the input.
        ++line_;
        std::string cmd = Trim(line);
        if (!cmd.empty() && cmd[0] != '#') return cmd;
    }
    return std::nullopt;
}

void Driver::Run(std::istream& in, std::ostream& out) {
    CommandReader commands(in);
    while (!finished_) {
        const auto cmd = commands.Next();
        if (!cmd) break;
        // The flush lets a program that waits for each answer read it before it sends the next
        // command.
        out << Execute(*cmd) << "\n" << std::flush;
    }
}

std::string Driver::Execute(const std::string& input) {
    std::string line = Trim(input);
    // Only the first space splits the line, so an argument keeps its inner blanks: "tap A.B 2"
    // gives "tap" and "A.B 2". Without a space, find answers npos and substr takes the whole line.
    std::string cmd = line.substr(0, line.find(' '));
    std::string rest = cmd.size() < line.size() ? Trim(line.substr(cmd.size())) : "";
    if (TakesNoArgument(cmd) && !rest.empty()) return Error(cmd + " takes no argument");
    if (cmd == "quit") {
        finished_ = true;
        return "ok";
    }
    // This test stands after `quit`, so that a session can still be ended once the app has quit.
    // Everything below it, queries included, is refused from then on.
    if (engine_.HasQuit()) return Error("the app has quit");
    if (cmd == "tap") return Tap(rest);
    if (cmd == "tap-object") return TapObject(rest);
    if (cmd == "taps") return Taps();
    if (cmd == "wait") return Wait(rest);
    if (cmd == "key") return Key(rest);
    if (cmd == "state") return State();
    if (cmd == "prefs") return Prefs();
    if (cmd == "scene") return engine_.Current().Name();
    if (cmd == "shown") return Shown();
    if (cmd == "rect") return Rect(rest);
    if (cmd == "frame") return FrameOf(rest);
    if (cmd == "click") return Click(rest);
    if (cmd == "log") return Dump(engine_.TakeLog());
    if (cmd == "triggers") return Dump(engine_.TakeTriggers());
    if (cmd == "sounds") return Dump(engine_.TakeSounds());
    if (cmd == "ads") return Ads();
    if (cmd == "describe") return Describe();
    if (cmd == "urls") return Dump(engine_.TakeUrls());
    return Error("unknown command: " + cmd);
}

bool IsTappable(const engine::Engine& engine, const engine::Object& obj) {
    return engine.Reachable(obj);
}

namespace {

// Where the driver taps a tap area: its centre.
struct Point {
    float x, y;
};

// Expects the frame's x and y to be its corner with the smallest coordinates: x = 100 and w = 200
// give a centre at 200.
Point Centre(const engine::Engine& engine, const engine::Object& obj) {
    const auto f = engine.WorldFrame(obj);
    return {f.x + f.w / 2, f.y + f.h / 2};
}

const char* const kVideoTakesTaps = "a video is playing; it takes every tap";

}  // namespace

// As a player's finger: the ads over the game come first, then the game's own covers.
std::optional<std::string> Driver::WhyNotTappable(const engine::Object& obj,
                                                  const std::string& name) const {
    // The order of the tests picks the reason. A video takes every tap, so it comes first; the
    // banner comes last, so it is blamed only for an area that the game itself would let through.
    // TapFirst relies on this when it chooses between reasons.
    const InputTaker taker = TapTaker(hooks_.ads, Centre(engine_, obj).y);
    if (taker == InputTaker::Video) return kVideoTakesTaps;
    if (!IsTappable(engine_, obj)) return name + " is hidden or covered";
    if (taker == InputTaker::Banner) return name + " lies under the banner";
    return std::nullopt;
}

bool Driver::Tappable(const engine::Object& obj) const {
    return !WhyNotTappable(obj, "");
}

std::string Driver::TapFirst(const std::vector<const engine::Object*>& areas,
                             const std::string& name) {
    std::optional<std::string> why;
    for (const engine::Object* obj : areas) {
        auto whyNot = WhyNotTappable(*obj, name);
        if (!whyNot) {
            const Point at = Centre(engine_, *obj);
            // The taker needs no check here: WhyNotTappable has just found that the game takes a
            // tap at this same centre.
            DeliverTap(engine_, hooks_.ads, at.x, at.y);
            RunFrame();
            return "ok";
        }
        // The first reason stands until an area that the game could reach offers its own. With one
        // hidden area followed by one under the banner, the answer is "lies under the banner"; in
        // the reverse order the banner's reason is kept as well.
        if (!why || IsTappable(engine_, *obj)) why = std::move(whyNot);  // a shown one's says more
    }
    return Error("not tappable: " + why.value_or(name + " is hidden or covered"));
}

std::string Driver::Tap(const std::string& rest) {
    if (rest.empty()) return Error("tap needs Type.Operation [arg]");
    std::vector<const engine::Object*> bound;
    for (const engine::Object* obj : engine_.Current().InTreeOrder()) {
        const auto& tap = obj->Def().tap;
        // Several areas may carry the same call, so all are collected in tree order and TapFirst
        // picks among them. The argument is part of the name: an area named "A.B 2" is not found
        // by "A.B".
        if (tap && tap->kind == engine::TapDef::Kind::Call && TapName(*obj) == rest)
            bound.push_back(obj);
    }
    if (bound.empty()) return Error("not tappable: no tap area is bound to " + rest);
    return TapFirst(bound, rest);
}

std::string Driver::TapObject(const std::string& rest) {
    const engine::Object* obj = engine_.Current().Find(rest);
    if (!obj) return Error("no object " + rest);
    if (!obj->Def().tap) return Error("not tappable: " + rest + " has no tap area");
    return TapFirst({obj}, rest);
}

// While a video plays the player can tap only the video, so nothing of the game is listed.
std::string Driver::Taps() {
    json out = json::array();
    for (const engine::Object* obj : engine_.Current().InTreeOrder())
        if (Tappable(*obj)) out.push_back(TapName(*obj));
    return Dump(out);
}

std::string Driver::Key(const std::string& rest) {
    if (rest != "back") return Error("unknown key: " + rest + " (only back)");
    // While a video plays nothing is queued for the game, so the command can return here without
    // running a frame.
    if (DeliverBackKey(engine_, hooks_.ads) == InputTaker::Video)
        return Error("a video is playing; it takes the back key");
    RunFrame();
    return "ok";
}

std::string Driver::Wait(const std::string& rest) {
    double seconds = 0;
    std::istringstream in(rest);
    // The number must end the line, so "2s" is refused. NaN passes both range comparisons, which
    // are false for it, and is caught by isfinite.
    if (!(in >> seconds) || !in.eof() || seconds < 0 || seconds > 3600 || !std::isfinite(seconds))
        return Error("wait needs seconds from 0 to 3600");
    // Rounds to the nearest whole frame at 60 per second: 0.5 gives 30 frames, while 0.008 gives
    // 0.48 and so none. The loop ends early if the app quits during the wait, and the answer is
    // still "ok".
    long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames && !engine_.HasQuit(); ++i) RunFrame();
    return "ok";
}

std::string Driver::State() {
    json out = json::object();
    for (const auto* type : engine_.Registry().All()) {
        json fields = json::object();
        // A type without shared fields still appears, with an empty object.
        for (const auto& f : type->SharedFields()) fields[f.name] = ToJson(f.get());
        out[type->TypeName()] = fields;
    }
    return Dump(out);
}

std::string Driver::Prefs() {
    json out = json::object();
    // Without a reader the answer is an empty object, not an error.
    if (hooks_.readSaveFile)
        for (const auto& [k, v] : hooks_.readSaveFile()) out[k] = v;
    return Dump(out);
}

std::string Driver::Shown() {
    json out = json::array();
    // Lists what is active, whether or not something covers it; `taps` is the narrower list, which
    // also heeds covers and ads.
    for (engine::Object* obj : engine_.Current().InTreeOrder())
        if (obj->ActiveInHierarchy()) out.push_back(obj->Path());
    return Dump(out);
}

std::string Driver::Rect(const std::string& rest) {
    engine::Object* obj = engine_.Current().Find(rest);
    if (!obj) return Error("no object " + rest);
    // This is the local position, with z and without a size; `frame` answers the world frame whose
    // centre the driver taps.
    Vec3 p = obj->LocalPosition();
    return FormatNumber(p.x) + " " + FormatNumber(p.y) + " " + FormatNumber(p.z);
}

std::string Driver::FrameOf(const std::string& rest) {
    engine::Object* obj = engine_.Current().Find(rest);
    if (!obj) return Error("no object " + rest);
    const auto f = engine_.WorldFrame(*obj);
    return FormatNumber(f.x) + " " + FormatNumber(f.y) + " " + FormatNumber(f.w) + " " +
           FormatNumber(f.h);
}

// As the window's mouse: the ads over the game take the clicks that land on them, else the
// top-most shown catcher under the point gets the tap, or the small tap area within a finger's
// reach of a point on nothing.
std::string Driver::Click(const std::string& rest) {
    float x = 0, y = 0;
    std::istringstream in(rest);
    // Trailing blanks are skipped and then the end is required, so "10 20 30" is refused. The test
    // asks eof() and not the stream's success, because skipping blanks at an end already reached
    // may mark the stream as failed.
    if (!(in >> x >> y) || !(in >> std::ws).eof() || !std::isfinite(x) || !std::isfinite(y))
        return Error("click needs X Y in reference units");
    // The far edges lie outside: with a width of 1080, x = 1079.5 is on screen and x = 1080 is
    // not.
    const bool onScreen =
        x >= 0 && x < engine::kReferenceWidth && y >= 0 && y < engine::kReferenceHeight;
    // The game must have something under the point only when the game would take the tap. A click
    // on a playing video or on the banner's bar counts as taken, so it answers "ok" after one
    // frame.
    if (!onScreen || (TapTaker(hooks_.ads, y) == InputTaker::Game && !engine_.HitTest(x, y) &&
                      !engine_.TapTarget(x, y)))
        return Error("nothing to tap at " + FormatNumber(x) + " " + FormatNumber(y));
    DeliverTap(engine_, hooks_.ads, x, y);
    RunFrame();
    return "ok";
}

std::string Driver::Describe() {
    // What the ads over the game take is no control of the game now, as in `taps`.
    const engine::Description d = ScreenInWords(engine_, hooks_.ads, TranslateFor(engine_));
    json controls = json::array();
    for (const auto& c : d.controls)
        controls.push_back({{"name", c.name}, {"object", c.object->Path()}});
    return Dump({{"text", d.text}, {"controls", controls}});
}

std::string Driver::Ads() {
    const auto& ads = hooks_.ads;
    // A missing network still gets its key, with "none" or "idle", so a reader of the answer finds
    // both.
    json out = {{"banner", ads.banner ? ads.banner->StateName() : "none"},
                {"video", ads.video ? ads.video->StateName() : "idle"}};
    return Dump(out);
}

}  // namespace fd::common
