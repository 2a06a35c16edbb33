#include "frontends/common/driver.h"

#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/access/describe.h"

namespace fd::common {

using nlohmann::json;

namespace {

std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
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
            if constexpr (std::is_same_v<T, std::monostate>)
                return nullptr;
            else
                return json(x);
        },
        v);
}

// Log lines may hold bytes that are not UTF-8 (a save folder's name); JSON gets U+FFFD for them.
std::string Dump(const json& j) {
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

std::string FormatNumber(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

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
        out << Execute(*cmd) << "\n" << std::flush;
    }
}

std::string Driver::Execute(const std::string& input) {
    std::string line = Trim(input);
    std::string cmd = line.substr(0, line.find(' '));
    std::string rest = cmd.size() < line.size() ? Trim(line.substr(cmd.size())) : "";
    if (TakesNoArgument(cmd) && !rest.empty()) return Error(cmd + " takes no argument");
    if (cmd == "quit") {
        finished_ = true;
        return "ok";
    }
    if (engine_.HasQuit()) return Error("the app has quit");
    if (cmd == "tap") return Tap(rest);
    if (cmd == "tap-object") return TapObject(rest);
    if (cmd == "taps") return Taps();
    if (cmd == "wait") return Wait(rest);
    if (cmd == "key") {
        if (rest != "back") return Error("unknown key: " + rest + " (only back)");
        engine_.QueueBackKey();
        RunFrame();
        return "ok";
    }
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

void Driver::TapAt(const engine::Object& obj) {
    auto f = engine_.WorldFrame(obj);
    engine_.QueueTap(f.x + f.w / 2, f.y + f.h / 2);
    RunFrame();
}

std::string Driver::Tap(const std::string& rest) {
    if (rest.empty()) return Error("tap needs Type.Operation [arg]");
    std::string wanted = rest;
    bool bound = false;
    for (engine::Object* obj : engine_.Current().InTreeOrder()) {
        const auto& tap = obj->Def().tap;
        if (!tap || tap->kind != engine::TapDef::Kind::Call || TapName(*obj) != wanted) continue;
        bound = true;
        if (Tappable(*obj)) {
            TapAt(*obj);
            return "ok";
        }
    }
    if (!bound) return Error("not tappable: no tap area is bound to " + wanted);
    return Error("not tappable: " + wanted + " is hidden or covered");
}

std::string Driver::TapObject(const std::string& rest) {
    engine::Object* obj = engine_.Current().Find(rest);
    if (!obj) return Error("no object " + rest);
    if (!obj->Def().tap) return Error("not tappable: " + rest + " has no tap area");
    if (!Tappable(*obj)) return Error("not tappable: " + rest + " is hidden or covered");
    TapAt(*obj);
    return "ok";
}

std::string Driver::Taps() {
    json out = json::array();
    for (engine::Object* obj : engine_.Current().InTreeOrder())
        if (Tappable(*obj)) out.push_back(TapName(*obj));
    return Dump(out);
}

std::string Driver::Wait(const std::string& rest) {
    double seconds = 0;
    std::istringstream in(rest);
    if (!(in >> seconds) || !in.eof() || seconds < 0 || seconds > 3600 || !std::isfinite(seconds))
        return Error("wait needs seconds from 0 to 3600");
    long frames = std::lround(seconds / kFrameSeconds);
    for (long i = 0; i < frames && !engine_.HasQuit(); ++i) RunFrame();
    return "ok";
}

std::string Driver::State() {
    json out = json::object();
    for (const auto* type : engine_.Registry().All()) {
        json fields = json::object();
        for (const auto& f : type->SharedFields()) fields[f.name] = ToJson(f.get());
        out[type->TypeName()] = fields;
    }
    return Dump(out);
}

std::string Driver::Prefs() {
    json out = json::object();
    if (hooks_.readSaveFile)
        for (const auto& [k, v] : hooks_.readSaveFile()) out[k] = v;
    return Dump(out);
}

std::string Driver::Shown() {
    json out = json::array();
    for (engine::Object* obj : engine_.Current().InTreeOrder())
        if (obj->ActiveInHierarchy()) out.push_back(obj->Path());
    return Dump(out);
}

std::string Driver::Rect(const std::string& rest) {
    engine::Object* obj = engine_.Current().Find(rest);
    if (!obj) return Error("no object " + rest);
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
// top-most shown catcher under the point gets the tap.
std::string Driver::Click(const std::string& rest) {
    float x = 0, y = 0;
    std::istringstream in(rest);
    if (!(in >> x >> y) || !(in >> std::ws).eof() || !std::isfinite(x) || !std::isfinite(y))
        return Error("click needs X Y in reference units");
    const bool onScreen =
        x >= 0 && x < engine::kReferenceWidth && y >= 0 && y < engine::kReferenceHeight;
    if (onScreen && hooks_.adsTakeClick && hooks_.adsTakeClick(x, y)) {
        RunFrame();
        return "ok";
    }
    if (!onScreen || !engine_.HitTest(x, y))
        return Error("nothing to tap at " + FormatNumber(x) + " " + FormatNumber(y));
    engine_.QueueTap(x, y);
    RunFrame();
    return "ok";
}

std::string Driver::Describe() {
    const engine::Description d = engine::Describe(engine_);
    json controls = json::array();
    for (const auto& c : d.controls)
        controls.push_back({{"name", c.name}, {"object", c.object->Path()}});
    return Dump({{"text", d.text}, {"controls", controls}});
}

std::string Driver::Ads() {
    json out = {{"banner", hooks_.bannerState ? hooks_.bannerState() : "none"},
                {"video", hooks_.videoState ? hooks_.videoState() : "idle"}};
    return Dump(out);
}

}  // namespace fd::common
