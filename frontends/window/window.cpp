/*
 * Runs the game as a benchmark, as a script ending in one saved picture, or in a live window, and
 * offers stepped frames off screen to a caller. All of them move the game on through StepGame and
 * draw it through PaintGame, so the pictures agree whichever way they are made. DrawFrame adds the
 * simulated ads and ends the painter's frame; the benchmark leaves the ads out and calls Finish
 * itself. Keyboard input, from real keys or from a script, goes through Keys, which holds the
 * focus and the speech. The WindowSetup is shared by reference throughout, so it must outlive the
 * run.
 */
#include "frontends/window/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/draw/draw_list.h"
#include "frontends/common/ads_click.h"
#include "frontends/common/letterbox.h"
#include "frontends/common/overlay.h"
#include "frontends/common/tap.h"
#include "frontends/window/audio.h"
#include "frontends/window/offscreen.h"
#include "frontends/window/painter.h"

namespace fd::window {

namespace {

constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
constexpr double kMaxStep = 0.1;  // a stall (a dragged window, a debugger) is one short step

struct Size {
    int w, h;
};

// Reads "WxH", so "720x1280" gives 720 by 1280. An empty text, a missing half or a size of zero or
// less gives the whole default, never a mix of the two: "720x" is 540 by 960. Reading stops after
// the height, so whatever follows it is ignored.
Size ParseSize(const std::string& text) {
    Size s{kDefaultWidth, kDefaultHeight};
    if (text.empty()) return s;
    std::istringstream in(text);
    char x = 0;
    Size parsed{0, 0};
    if (in >> parsed.w >> x >> parsed.h && x == 'x' && parsed.w > 0 && parsed.h > 0) s = parsed;
    return s;
}

// Words broken into lines of at most `width` characters (bytes of UTF-8 kept whole).
std::vector<std::string> WrapWords(const std::string& text, std::size_t width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string line;
    for (std::string word; words >> word;) {
        // The 1 is the space that would join the word to the line. With a width of 46, a line of
        // 40 takes a word of 5 (40 + 1 + 5 = 46), while a word of 6 starts a new line. A word
        // longer than the width is not cut: it gets a line to itself.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The focus ring, drawn twice (dark and bright) so that it shows on any picture, and the
// caption: the screen's words and the focused control in a band at the top.
void AddKeyboardView(const KeyboardView& keys, engine::DrawList& list) {
    // A null play means there is no keyboard to show, and the list stays as it is.
    if (!keys.play) return;
    using Item = engine::DrawItem;
    if (keys.ring)
        if (const auto f = keys.play->FocusFrame()) {
            // List order is paint order, so the wide dark ring must come first and the narrower
            // bright one over it. Each frame grows on all sides: one at x 50 and 100 wide gives a
            // dark ring at x 40, 120 wide, and a bright one at x 46, 108 wide.
            for (const auto& [grow, color, width] :
                 {std::tuple{10.f, engine::Color{20, 20, 20, 255}, 14.f},
                  std::tuple{4.f, engine::Color{255, 214, 10, 255}, 8.f}}) {
                Item ring;
                ring.kind = Item::Kind::RectOutline;
                ring.x = f->x - grow, ring.y = f->y - grow;
                ring.w = f->w + 2 * grow, ring.h = f->h + 2 * grow;
                ring.r = 12, ring.color = color, ring.width = width;
                list.items.push_back(ring);
            }
        }
    if (!keys.caption) return;
    auto lines = WrapWords(keys.play->Screen().text, 46);
    // Added after the wrapping, so the control's name stays on one line whatever its length.
    if (const auto* c = keys.play->Focused()) lines.push_back("> " + c->name);
    constexpr float kLine = 46, kTop = 24, kSize = 34;
    Item band;
    band.kind = Item::Kind::Rect;
    band.x = 0, band.y = 0, band.w = engine::kReferenceWidth;
    // The margin counts above and below the lines: three lines give 2 * 24 + 3 * 46 = 186. The
    // band goes into the list before its text, or it would cover it.
    band.h = kTop * 2 + kLine * static_cast<float>(lines.size());
    band.color = engine::Color{0, 0, 0, 215};
    list.items.push_back(band);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Item text;
        text.kind = Item::Kind::Text;
        // Half a line down from the top of each row: the first text is at 24 + 23 = 47, the second
        // at 93.
        text.x = 36, text.y = kTop + kLine * (static_cast<float>(i) + 0.5f);
        text.text = lines[i], text.size = kSize, text.align = -1;
        text.color = engine::Color{255, 255, 255, 255};
        list.items.push_back(text);
    }
}

// The game's own picture: its draw list, its labels when they are on, the keyboard's marks.
std::size_t PaintGame(Painter& painter, const engine::Engine& engine, bool labels,
                      const KeyboardView& keys = {}) {
    // The marks are added to this local list, after the game's own items, so that they lie over
    // the picture. The count returned includes them.
    engine::DrawList list = common::GamePicture(engine, labels);
    AddKeyboardView(keys, list);
    painter.Clear();
    painter.Paint(list, labels);
    return list.items.size();
}

// The game's step of one frame: the engine's frame, then its sounds to `play` (or dropped).
void StepGame(const WindowSetup& s, double dt,
              const std::function<void(const engine::SoundDef&)>& play) {
    s.engine.Frame(dt);
    // The events are taken even when there is no `play`, so silent runs do not leave them waiting
    // for a later step.
    for (const auto& e : s.engine.TakeSoundEvents())
        if (play) play(e.sound);
}

// A program found on PATH, or empty.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // An unset PATH is read as an empty one, which finds nothing. The directories are tried in
    // order and the first match wins.
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        const std::string file = dir + "/" + name;
        if (::access(file.c_str(), X_OK) == 0) return file;
    }
    return "";
}

// Speaks through the desktop's speech service when it has one (speech-dispatcher's spd-say),
// the words as one argument of the program, never through a shell. A new utterance cuts the
// one still being spoken short.
class Speaker {
  public:
    // Looked up once. When it is not found, program_ stays empty and Say only prints the words.
    Speaker() : program_(FindOnPath("spd-say")) {}
    // Waits for the children still running, so that none is left as a zombie; this can hold up the
    // exit until they end.
    ~Speaker() {
        for (pid_t pid : running_) ::waitpid(pid, nullptr, 0);
    }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void Say(const std::string& words) {
        // Printed whether or not a speech program exists, which is why a run that needs standard
        // output for itself calls Keys::Quiet.
        std::cout << "speech: " << words << "\n" << std::flush;
        // Ended children must be dropped first: the test of running_ below then means that an
        // utterance may still be going on, and only then is a cancel sent.
        Reap();
        if (program_.empty() || words.empty()) return;
        if (!running_.empty()) Spawn({"--cancel"});
        // The "--" ends the options, so words that begin with a dash are still taken as text.
        Spawn({"--", words});
    }

  private:
    // The arguments are taken by value because argv points into these strings, which must stay
    // alive and unmoved until posix_spawn returns. All insertions therefore come before the
    // pointers are collected, and the list ends with the null that the call requires. A failed
    // start leaves no pid to wait for.
    void Spawn(std::vector<std::string> args) {
        args.insert(args.begin(), "spd-say");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
            running_.push_back(pid);
    }
    void Reap() {
        // With WNOHANG, waitpid gives 0 while the child runs, its pid once it has ended, and -1 on
        // an error. The last two both remove the entry, so a pid that can no longer be waited for
        // does not stay in the list.
        std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    std::string program_;
    std::vector<pid_t> running_;
};

// What a key does in the window.
enum class KeyAction { Next, Previous, Press, Back, Caption, Labels };

// Gives nothing for a key the game does not use. The modifiers matter for Tab alone.
std::optional<KeyAction> ActionOf(SDL_Keycode key, Uint16 mod) {
    switch (key) {
        case SDLK_TAB:
            return (mod & KMOD_SHIFT) ? KeyAction::Previous : KeyAction::Next;
        // The arrows step through the same controls, as they do through a game's menu.
        case SDLK_RIGHT:
        case SDLK_DOWN:
            return KeyAction::Next;
        case SDLK_LEFT:
        case SDLK_UP:
            return KeyAction::Previous;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return KeyAction::Press;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
        case SDLK_BACKSPACE:
            return KeyAction::Back;
        case SDLK_F1:
            return KeyAction::Labels;
        case SDLK_F2:
            return KeyAction::Caption;
        default:
            return std::nullopt;
    }
}

// The keyboard's side of the window: the focus, the ring and caption, and what is spoken. The
// window's keys and a script's `press` lines both come here.
class Keys {
  public:
    // With `speaking` set, words are spoken from the first frame; otherwise speech starts with the
    // first key that moves or presses the focus.
    Keys(const WindowSetup& s, bool speaking)
        : s_(s), play_(s.engine, {&s.video, &s.banner}), speaking_(speaking) {}

    // Taps the focused control as a click there would (the ads over the game take it first).
    void Act(KeyAction action, const std::function<void()>& back) {
        switch (action) {
            case KeyAction::Next:
            case KeyAction::Previous:
            case KeyAction::Press: {
                if (!used_) {
                    // The first key of keyboard play tells where the player is.
                    used_ = speaking_ = true;
                    Speak(play_.Screen().text);
                }
                using K = common::KeyboardPlay::Input;
                const K key = action == KeyAction::Next       ? K::Next
                              : action == KeyAction::Previous ? K::Previous
                                                              : K::Press;
                // Key gives a point only when there is something to tap. The tap then goes through
                // the engine and the ads at that place, so a press needs no path of its own to the
                // control.
                if (const auto at = play_.Key(key))
                    common::DeliverTap(s_.engine, s_.hooks.ads, at->x, at->y);
                break;
            }
            case KeyAction::Back:
                back();
                break;
            case KeyAction::Caption:
                caption_ = !caption_;
                break;
            // The labels belong to the window, which flips them before it calls Act. From a script
            // this key changes nothing and still answers "ok".
            case KeyAction::Labels:
                break;
        }
        // What the key itself brought up is spoken at once, without asking speaking_, as it
        // answers the player's own action.
        Speak(play_.TakeSpeech());
    }
    // After every frame.
    void Update() {
        play_.Update();
        // Taken even while silent, so old words do not pile up and burst out at the first key.
        const std::string words = play_.TakeSpeech();
        if (speaking_) Speak(words);
    }
    // The view points into play_, so it must not outlive this object. The ring follows used_: a
    // player who only clicks never sees it.
    KeyboardView View() const { return {&play_, used_, caption_}; }
    void Quiet() { quiet_ = true; }

  private:
    void Speak(const std::string& words) {
        if (!words.empty() && !quiet_) speaker_.Say(words);
    }

    const WindowSetup& s_;
    common::KeyboardPlay play_;
    Speaker speaker_;
    bool speaking_;
    bool used_ = false;
    bool caption_ = false;
    bool quiet_ = false;
};

// A script's "press KEY" ("press Tab", "press Shift+Tab", "press Return"): the key as the
// window takes it. An answer line, as the driver's commands have.
std::string PressScriptKey(const std::string& name, Keys& keys, const WindowSetup& s) {
    // "Shift+Tab" becomes the key "Tab" with the shift modifier, which ActionOf reads as Previous.
    // A name SDL does not know turns into its unknown key, which has no action, and so gives the
    // error line.
    std::string key = name;
    Uint16 mod = 0;
    if (key.rfind("Shift+", 0) == 0) {
        mod = KMOD_LSHIFT;
        key = key.substr(6);
    }
    const auto action = ActionOf(SDL_GetKeyFromName(key.c_str()), mod);
    if (!action) return "error: no key of the game: " + name;
    keys.Act(*action, [&s] { common::DeliverBackKey(s.engine, s.hooks.ads); });
    return "ok";
}

// Plays the script if there is one, lets the game run on for `after` seconds without sound, then
// draws and saves a single frame. Returns the exit code: 1 when the renderer, the script file or
// the picture fails.
int RunScreenshot(const WindowSetup& s) {
    const Size size = ParseSize(s.size);
    Offscreen off(size.w, size.h);
    if (!off.Ok()) {
        std::cerr << "fourdoors: cannot render off screen: " << SDL_GetError() << "\n";
        return 1;
    }
    common::Driver driver(s.engine, s.hooks);
    Keys keys(s, false);
    keys.Quiet();  // standard output carries the script's answers
    keys.Update();
    if (!s.script.empty()) {
        std::ifstream in(s.script);
        if (!in) {
            std::cerr << "fourdoors: cannot read the script " << s.script << "\n";
            return 1;
        }
        common::CommandReader commands(in);
        // Stops when the game has finished or the commands run out. A line that fails is reported
        // on standard error with its number, and the script goes on.
        while (!driver.Finished()) {
            const auto cmd = commands.Next();
            if (!cmd) break;
            const bool press = cmd->rfind("press ", 0) == 0;
            const std::string answer =
                press ? PressScriptKey(cmd->substr(6), keys, s) : driver.Execute(*cmd);
            // The focus must follow what the command changed before the next `press` acts on it.
            keys.Update();
            std::cout << answer << "\n";
            if (answer.rfind("error:", 0) == 0)
                std::cerr << "fourdoors: " << s.script << ":" << commands.LineNumber() << ": "
                          << *cmd << ": " << answer << "\n";
        }
        std::cout << std::flush;
    }
    // Rounded rather than cut off, since the division can land just below a whole number and would
    // then lose a frame.
    const auto frames = static_cast<long>(std::llround(s.after / common::Driver::kFrameSeconds));
    for (long i = 0; i < frames && !s.engine.HasQuit(); ++i)
        StepGame(s, common::Driver::kFrameSeconds, nullptr);
    keys.Update();
    DrawFrame(off.Paint(), s, true, keys.View());
    // SDL batches its drawing; the flush makes sure that the pixels are in the surface before it
    // is saved.
    SDL_RenderFlush(off.Renderer());
    if (IMG_SavePNG(off.Surface(), s.screenshot.c_str()) != 0) {
        std::cerr << "fourdoors: cannot write " << s.screenshot << ": " << IMG_GetError() << "\n";
        return 1;
    }
    return 0;
}

// Needs benchFrames above zero, as the mean divides by it; Run checks that before coming here.
int RunBench(const WindowSetup& s) {
    Offscreen off(static_cast<int>(engine::kReferenceWidth),
                  static_cast<int>(engine::kReferenceHeight));
    if (!off.Ok()) {
        std::cerr << "fourdoors: cannot render off screen: " << SDL_GetError() << "\n";
        return 1;
    }
    auto frame = [&] {
        const std::size_t items = PaintGame(off.Paint(), s.engine, true);
        off.Paint().Finish();
        // Without the flush, queued drawing could fall outside the time measured.
        SDL_RenderFlush(off.Renderer());
        return items;
    };
    // Mean milliseconds per frame, after one untimed frame that fills the text caches.
    auto timed = [&](std::size_t& items) {
        items = frame();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < s.benchFrames; ++i) frame();
        const std::chrono::duration<double, std::milli> spent =
            std::chrono::steady_clock::now() - start;
        return spent.count() / s.benchFrames;
    };
    std::size_t nowItems = 0, allItems = 0;
    // Must be timed before the objects are switched on below, since nothing switches them off
    // again.
    const double now = timed(nowItems);
    // Then every object shown: the most the scene can ever put on screen at once.
    for (auto* obj : s.engine.Current().InTreeOrder()) obj->SetActive(true);
    const double all = timed(allItems);
    // Only the bare figure goes to standard output, where a program can read it; the details go to
    // standard error.
    std::printf("frame: %.3f ms\n", all);
    std::fprintf(stderr,
                 "fourdoors: %s at 1080x1920, software renderer, %d frames each: every object "
                 "shown %.3f ms (%zu draw items); as shown at the start %.3f ms (%zu items)\n",
                 s.engine.Current().Name().c_str(), s.benchFrames, all, allItems, now, nowItems);
    return 0;
}

bool HaveDisplay() {
    if (std::getenv("SDL_VIDEODRIVER")) return true;  // the user chose a driver; let SDL try it
#ifdef __linux__
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (wl && *wl);
#else
    return true;
#endif
}

// Returns the exit code, so that the caller can report and leave in one statement.
int NoDisplay(const std::string& why) {
    std::cerr << "fourdoors: cannot open a window (" << why
              << "); use --headless, or --screenshot FILE --after S\n";
    return 1;
}

// The window size: the requested one, made smaller to fit the screen, keeping its shape.
Size FitScreen(Size want) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return want;
    // The tightest of three limits, and never above 1, so a window is not enlarged. For 540 by 960
    // on a usable area of 1280 by 720, the height decides: 0.95 * 720 / 960 = 0.7125, or about 384
    // by 684. If the screen's bounds are unknown, the wanted size is kept.
    const double k = std::min({1.0, 0.95 * usable.w / want.w, 0.95 * usable.h / want.h});
    return {std::max(1, static_cast<int>(want.w * k)), std::max(1, static_cast<int>(want.h * k))};
}

class Window {
  public:
    explicit Window(const WindowSetup& s) : s_(s), keys_(s, s.speak) {}
    // The order matters: the painter holds textures and fonts, so it goes while the renderer still
    // exists, the renderer goes before its window, and SDL shuts down last. The null checks cover
    // a Run that returned early.
    ~Window() {
        audio_.Close();
        painter_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int Run() {
        if (!HaveDisplay()) return NoDisplay("no DISPLAY or WAYLAND_DISPLAY");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is a tap once, not twice
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // Makes Android's back button arrive as the key SDLK_AC_BACK, which ActionOf turns into
        // Back.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // SDL reads this hint when a texture is created, so it has to be set before any painting.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoDisplay(SDL_GetError());
        const Size size = FitScreen(ParseSize(s_.size));
        window_ = SDL_CreateWindow("Four Doors", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return NoDisplay(SDL_GetError());
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // The software renderer is the fallback, asked for without vsync; Pace then keeps the
        // time.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::cerr << "fourdoors: cannot draw in the window: " << SDL_GetError() << "\n";
            return 1;
        }
        SDL_RendererInfo info;
        // Asks what the renderer really got, since requesting vsync does not guarantee it.
        vsync_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        SDL_DisplayMode mode;
        // A refresh rate of 0 means that SDL does not know it; the period then stays at 1/60 s.
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            period_ = 1.0 / mode.refresh_rate;
        painter_ = std::make_unique<Painter>(renderer_);
        audio_.Open();

        const double ticks = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        while (running_) {
            const Uint64 start = SDL_GetPerformanceCounter();
            Events();
            if (!running_) break;
            // The time since the previous frame began, whatever that frame cost. After a stall of
            // 2 s the game moves on by 0.1 s only. `last` still takes the real time, so the rest
            // of the stall is not made up later.
            const double dt = std::min(static_cast<double>(start - last) / ticks, kMaxStep);
            last = start;
            StepGame(s_, dt, [this](const engine::SoundDef& sound) { audio_.Play(sound); });
            if (s_.engine.HasQuit()) break;
            // Follows the step, so that the ring drawn next fits the screen as the step has left
            // it.
            keys_.Update();
            Draw();
            Pace(start, ticks);
        }
        return 0;
    }

  private:
    void Events() {
        SDL_Event e;
        // Empties the queue each frame, so several taps or keys can act before the next step.
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running_ = false;
                    break;
                case SDL_KEYDOWN: {
                    const auto action = ActionOf(e.key.keysym.sym, e.key.keysym.mod);
                    // Held keys repeat the focus moves, nothing else.
                    if (!action || (e.key.repeat && action != KeyAction::Next &&
                                    action != KeyAction::Previous))
                        break;
                    if (*action == KeyAction::Labels) labels_ = !labels_;
                    keys_.Act(*action, [this] { Back(); });
                    break;
                }
                case SDL_MOUSEBUTTONDOWN:
                    // Mouse events that SDL makes out of touches are skipped here too, as
                    // SDL_FINGERDOWN already handles the touch.
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Tap(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_FINGERDOWN: {
                    // Finger positions run from 0 to 1 across the window, so they are scaled to
                    // window coordinates, the same units as a click.
                    int w = 0, h = 0;
                    SDL_GetWindowSize(window_, &w, &h);
                    Tap(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
                    break;
                }
                default:
                    break;
            }
        }
    }

    // A point in window coordinates (which differ from pixels on a high-DPI screen).
    void Tap(float wx, float wy) {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // A window without a size would make the scaling below divide by zero.
        if (ww <= 0 || wh <= 0) return;
        // The same letterbox as Draw uses, so a tap lands on what is seen there. In a window of
        // 540 by 960 with an output of 1080 by 1920, a click at (100, 200) becomes the pixel (200,
        // 400).
        common::TapAtPixel(s_.engine, s_.video, s_.banner, common::FitPortrait(pw, ph),
                           wx * static_cast<float>(pw) / static_cast<float>(ww),
                           wy * static_cast<float>(ph) / static_cast<float>(wh));
    }

    void Back() { common::DeliverBackKey(s_.engine, s_.hooks.ads); }

    void Draw() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        // Worked out anew each frame, so a resized window or a move to another screen needs no
        // event of its own.
        painter_->SetLetterbox(common::FitPortrait(pw, ph));
        DrawFrame(*painter_, s_, labels_, keys_.View());
        SDL_RenderPresent(renderer_);
    }

    // With vsync the present above has waited for the screen. Without it (or while the window
    // is minimised and vsync does not wait), sleep to the display's period ourselves.
    void Pace(Uint64 start, double ticks) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks;
        const bool hidden =
            SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        // A frame that took over half the period is taken as one that vsync held back. At 60 Hz
        // the period is 16.7 ms: after 16 ms this returns, but after 2 ms the present cannot have
        // waited, and the sleep below is 14 ms.
        if (vsync_ && !hidden && spent > period_ / 2) return;
        const double rest = period_ - spent;
        // SDL_Delay takes whole milliseconds, so a rest of 1 ms or less is let pass.
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    const WindowSetup& s_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    Audio audio_;
    Keys keys_;
    bool running_ = true;
    bool labels_ = true;
    bool vsync_ = false;
    double period_ = 1.0 / 60;
};

}  // namespace

// Draws from the bottom up: the game with its keyboard marks, the banner, then the video over
// both. Finish comes last, as it ends the painter's frame. Showing the result is left to the
// caller, who presents or flushes the renderer.
void DrawFrame(Painter& painter, const WindowSetup& s, bool labels, KeyboardView keys) {
    PaintGame(painter, s.engine, labels, keys);
    if (const auto bar = common::BannerOnScreen(s.banner))
        painter.PaintBanner(bar->w, bar->h, bar->top, common::TranslateFor(s.engine));
    if (s.video.Playing())
        painter.PaintVideo(s.video.SecondsLeft(), common::TranslateFor(s.engine));
    painter.Finish();
}

struct OffscreenFrames::Picture {
    explicit Picture(Size size) : off(size.w, size.h) {}
    Offscreen off;
};

OffscreenFrames::OffscreenFrames(const WindowSetup& setup)
    : setup_(setup), picture_(std::make_unique<Picture>(ParseSize(setup.size))) {}

// Defined here, where Picture is complete, because the unique_ptr has to be able to delete it.
OffscreenFrames::~OffscreenFrames() = default;

bool OffscreenFrames::Ok() const {
    return picture_->off.Ok();
}

// The game always moves on by dt, with its sounds dropped; painting is optional, so a caller can
// skip frames it does not need. Check Ok before asking for a painted one.
void OffscreenFrames::Frame(double dt, bool paint) {
    StepGame(setup_, dt, nullptr);
    if (!paint) return;
    DrawFrame(picture_->off.Paint(), setup_, true);
    SDL_RenderFlush(picture_->off.Renderer());
}

// The benchmark wins over a screenshot when both are asked for, and the window opens only when
// neither is.
int Run(const WindowSetup& setup) {
    if (setup.benchFrames > 0) return RunBench(setup);
    if (!setup.screenshot.empty()) return RunScreenshot(setup);
    Window window(setup);
    return window.Run();
}

}  // namespace fd::window
