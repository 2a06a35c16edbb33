#include "frontends/window/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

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

Size ParseSize(const std::string& text) {
    Size s{kDefaultWidth, kDefaultHeight};
    if (text.empty()) return s;
    std::istringstream in(text);
    char x = 0;
    Size parsed{0, 0};
    if (in >> parsed.w >> x >> parsed.h && x == 'x' && parsed.w > 0 && parsed.h > 0) s = parsed;
    return s;
}

// The game's own picture: its draw list, and its labels when they are on.
std::size_t PaintGame(Painter& painter, const engine::Engine& engine, bool labels) {
    const engine::DrawList list = common::GamePicture(engine, labels);
    painter.Clear();
    painter.Paint(list, labels);
    return list.items.size();
}

// The game's step of one frame: the engine's frame, then its sounds to `play` (or dropped).
void StepGame(const WindowSetup& s, double dt,
              const std::function<void(const engine::SoundDef&)>& play) {
    s.engine.Frame(dt);
    for (const auto& e : s.engine.TakeSoundEvents())
        if (e.sound && play) play(*e.sound);
}

int RunScreenshot(const WindowSetup& s) {
    const Size size = ParseSize(s.size);
    Offscreen off(size.w, size.h);
    if (!off.Ok()) {
        std::cerr << "fourdoors: cannot render off screen: " << SDL_GetError() << "\n";
        return 1;
    }
    common::Driver driver(s.engine, s.hooks);
    if (!s.script.empty()) {
        std::ifstream in(s.script);
        if (!in) {
            std::cerr << "fourdoors: cannot read the script " << s.script << "\n";
            return 1;
        }
        common::CommandReader commands(in);
        while (!driver.Finished()) {
            const auto cmd = commands.Next();
            if (!cmd) break;
            const std::string answer = driver.Execute(*cmd);
            std::cout << answer << "\n";
            if (answer.rfind("error:", 0) == 0)
                std::cerr << "fourdoors: " << s.script << ":" << commands.LineNumber() << ": "
                          << *cmd << ": " << answer << "\n";
        }
        std::cout << std::flush;
    }
    const auto frames = static_cast<long>(std::llround(s.after / common::Driver::kFrameSeconds));
    for (long i = 0; i < frames && !s.engine.HasQuit(); ++i)
        StepGame(s, common::Driver::kFrameSeconds, nullptr);
    DrawFrame(off.Paint(), s, true);
    SDL_RenderFlush(off.Renderer());
    if (IMG_SavePNG(off.Surface(), s.screenshot.c_str()) != 0) {
        std::cerr << "fourdoors: cannot write " << s.screenshot << ": " << IMG_GetError() << "\n";
        return 1;
    }
    return 0;
}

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
    const double now = timed(nowItems);
    // Then every object shown: the most the scene can ever put on screen at once.
    for (auto* obj : s.engine.Current().InTreeOrder()) obj->SetActive(true);
    const double all = timed(allItems);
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
    return (x && *x) || (wl && *wl);
#else
    return true;
#endif
}

int NoDisplay(const std::string& why) {
    std::cerr << "fourdoors: cannot open a window (" << why
              << "); use --headless, or --screenshot FILE --after S\n";
    return 1;
}

// The window size: the requested one, made smaller to fit the screen, keeping its shape.
Size FitScreen(Size want) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return want;
    const double k = std::min({1.0, 0.95 * usable.w / want.w, 0.95 * usable.h / want.h});
    return {std::max(1, static_cast<int>(want.w * k)), std::max(1, static_cast<int>(want.h * k))};
}

class Window {
  public:
    explicit Window(const WindowSetup& s) : s_(s) {}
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
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return NoDisplay(SDL_GetError());
        const Size size = FitScreen(ParseSize(s_.size));
        window_ = SDL_CreateWindow("Four Doors", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) return NoDisplay(SDL_GetError());
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            std::cerr << "fourdoors: cannot draw in the window: " << SDL_GetError() << "\n";
            return 1;
        }
        SDL_RendererInfo info;
        vsync_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        SDL_DisplayMode mode;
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
            const double dt = std::min(static_cast<double>(start - last) / ticks, kMaxStep);
            last = start;
            StepGame(s_, dt, [this](const engine::SoundDef& sound) { audio_.Play(sound); });
            if (s_.engine.HasQuit()) break;
            Draw();
            Pace(start, ticks);
        }
        return 0;
    }

  private:
    void Events() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    running_ = false;
                    break;
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                        Back();
                    else if (e.key.keysym.sym == SDLK_F1)
                        labels_ = !labels_;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                        Tap(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    break;
                case SDL_FINGERDOWN: {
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
        if (ww <= 0 || wh <= 0) return;
        common::TapAtPixel(s_.engine, s_.video, s_.banner, common::FitPortrait(pw, ph),
                           wx * static_cast<float>(pw) / static_cast<float>(ww),
                           wy * static_cast<float>(ph) / static_cast<float>(wh));
    }

    void Back() { common::DeliverBackKey(s_.engine, s_.video); }

    void Draw() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        painter_->SetLetterbox(common::FitPortrait(pw, ph));
        DrawFrame(*painter_, s_, labels_);
        SDL_RenderPresent(renderer_);
    }

    // With vsync the present above has waited for the screen. Without it (or while the window
    // is minimised and vsync does not wait), sleep to the display's period ourselves.
    void Pace(Uint64 start, double ticks) {
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticks;
        const bool hidden =
            SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN);
        if (vsync_ && !hidden && spent > period_ / 2) return;
        const double rest = period_ - spent;
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }

    const WindowSetup& s_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Painter> painter_;
    Audio audio_;
    bool running_ = true;
    bool labels_ = true;
    bool vsync_ = false;
    double period_ = 1.0 / 60;
};

}  // namespace

void DrawFrame(Painter& painter, const WindowSetup& s, bool labels) {
    PaintGame(painter, s.engine, labels);
    if (const auto bar = common::BannerOnScreen(s.banner))
        painter.PaintBanner(bar->w, bar->h, bar->top);
    if (s.video.Playing()) painter.PaintVideo(s.video.SecondsLeft());
    painter.Finish();
}

struct OffscreenFrames::Picture {
    explicit Picture(Size size) : off(size.w, size.h) {}
    Offscreen off;
};

OffscreenFrames::OffscreenFrames(const WindowSetup& setup)
    : setup_(setup), picture_(std::make_unique<Picture>(ParseSize(setup.size))) {}

OffscreenFrames::~OffscreenFrames() = default;

bool OffscreenFrames::Ok() const {
    return picture_->off.Ok();
}

void OffscreenFrames::Frame(double dt, bool paint) {
    StepGame(setup_, dt, nullptr);
    if (!paint) return;
    DrawFrame(picture_->off.Paint(), setup_, true);
    SDL_RenderFlush(picture_->off.Renderer());
}

int Run(const WindowSetup& setup) {
    if (setup.benchFrames > 0) return RunBench(setup);
    if (!setup.screenshot.empty()) return RunScreenshot(setup);
    Window window(setup);
    return window.Run();
}

}  // namespace fd::window
