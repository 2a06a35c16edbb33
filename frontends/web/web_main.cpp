// The game in a web page: the engine, the content (preloaded into the module's file system at
// /content), the save in the browser's localStorage and the simulated ad networks, driven by
// the page's script through the fd_* functions below. The page owns the loop (one frame per
// animation frame), the canvas, the touches and the audio; here each frame is run and its
// draw list handed over as numbers (frame_encoder.h).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "frontends/common/boot.h"
#include "frontends/common/driver.h"
#include "frontends/common/letterbox.h"
#include "frontends/common/overlay.h"
#include "frontends/common/synth.h"
#include "frontends/common/tap.h"
#include "frontends/web/browser_prefs.h"
#include "frontends/web/frame_encoder.h"

// The browser's side: localStorage and a new tab. Every call is guarded, since a page may be
// denied storage altogether (private modes, blocked cookies).
// clang-format off
EM_JS(char*, fd_js_storage_get, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var bytes = lengthBytesUTF8(value) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(value, ptr, bytes);
        return ptr;
    } catch (e) {
        return 0;
    }
});

// Null when stored, else the browser's reason.
EM_JS(char*, fd_js_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        var text = String(e && e.message ? e.message : e);
        if (Module.onStorageRefused) Module.onStorageRefused(text);  // the page tells the player
        var bytes = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(text, ptr, bytes);
        return ptr;
    }
});

EM_JS(void, fd_js_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

EM_JS(void, fd_js_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

namespace {

using namespace fd;

constexpr double kMaxStep = 0.1;  // a tab back from the background takes one short step
constexpr const char* kContentDir = "/content";

// A text the browser allocated, freed once read.
std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string out(text);
    std::free(text);
    return out;
}

class LocalStorage : public web::KeyValueStorage {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        return Take(fd_js_storage_get(key.c_str()));
    }
    bool Set(const std::string& key, const std::string& value, std::string& error) override {
        if (auto refused = Take(fd_js_storage_set(key.c_str(), value.c_str()))) {
            error = "the browser refused to store it (" + *refused + ")";
            return false;
        }
        return true;
    }
    void Remove(const std::string& key) override { fd_js_storage_remove(key.c_str()); }
};

void OpenInNewTab(const std::string& url) {
    fd_js_open_tab(url.c_str());
}

// Every sound of the content by number, and its samples once synthesised.
class SoundBank {
  public:
    int Id(const engine::SoundDef& sound) {
        auto [it, added] = ids_.try_emplace(&sound, static_cast<int>(sounds_.size()));
        if (added) sounds_.push_back(&sound);
        return it->second;
    }
    const std::vector<float>& Synthesize(int id, int rate) {
        samples_.clear();
        if (id >= 0 && id < static_cast<int>(sounds_.size()))
            samples_ = common::Synthesize(*sounds_[static_cast<std::size_t>(id)], rate);
        return samples_;
    }
    const std::vector<float>& Samples() const { return samples_; }

  private:
    std::map<const engine::SoundDef*, int> ids_;
    std::vector<const engine::SoundDef*> sounds_;
    std::vector<float> samples_;
};

class WebGame {
  public:
    // Throws common::BootError.
    explicit WebGame(const common::BootOptions& options)
        : boot_(options,
                [this](engine::PrefsStore::Warn warn) {
                    return std::make_unique<web::BrowserPrefs>(storage_, std::move(warn));
                }),
          engine_(boot_.Engine()),
          video_(boot_.Video()),
          banner_(boot_.Banner()) {}

    bool Frame(double dt) {
        if (engine_.HasQuit()) return false;
        engine_.Frame(std::clamp(dt, 0.0, kMaxStep));
        sounds_.clear();
        for (const auto& e : engine_.TakeSoundEvents())
            if (e.sound) sounds_.push_back(bank_.Id(*e.sound));
        if (engine_.HasQuit()) return false;
        Encode();
        return true;
    }

    void Fit(int width, int height, int topInset, int bottomInset) {
        box_ = common::FitPortraitAboveInsets(width, height, topInset, bottomInset);
        fit_ = {box_.scale, box_.x, box_.y, box_.w, box_.h};
    }
    void Tap(float px, float py) { common::TapAtPixel(engine_, video_, banner_, box_, px, py); }
    void Back() { common::DeliverBackKey(engine_, {&video_, &banner_}); }
    double GameTime() const { return engine_.Now(); }

    // The frame of the tap area that a player could tap now under that name
    // ("Type.Operation[ arg]", as the driver names it), in reference units.
    bool TapFrame(const std::string& name) {
        for (const engine::Object* obj : engine_.Current().InTreeOrder()) {
            if (!common::IsTappable(engine_, *obj) || common::TapName(*obj) != name) continue;
            const auto f = engine_.WorldFrame(*obj);
            tapFrame_ = {f.x, f.y, f.w, f.h};
            return true;
        }
        return false;
    }

    const std::vector<float>& FitData() const { return fit_; }
    const std::vector<float>& TapFrameData() const { return tapFrame_; }
    const web::FrameEncoder& Encoded() const { return encoder_; }
    const std::vector<int>& Sounds() const { return sounds_; }
    SoundBank& Bank() { return bank_; }

  private:
    // The game, its reachable labels, then the simulated ads over it: the window's order.
    void Encode() {
        const engine::DrawList list = common::GamePicture(engine_, true);
        encoder_.Clear();
        encoder_.Add(list.items);
        encoder_.Add(list.labelItems);
        encoder_.Add(common::AdsItems(video_, banner_));
    }

    LocalStorage storage_;
    common::Boot boot_;
    engine::Engine& engine_;
    engine::SimRewardedVideo& video_;
    engine::SimBanner& banner_;
    common::Letterbox box_ = common::FitPortrait(1080, 1920);
    std::vector<float> fit_;
    std::vector<float> tapFrame_;
    web::FrameEncoder encoder_;
    std::vector<int> sounds_;
    SoundBank bank_;
};

std::unique_ptr<WebGame> gGame;
std::string gError;

int Fail(int code, const std::string& message) {
    gError = message;
    std::cerr << "fourdoors: " << message << std::endl;
    return code;
}

}  // namespace

extern "C" {

// Loads the content and starts the game. Empty texts take the defaults: the title scene (the
// main scene while there is none), ads "ok", banner "ok", videos of 3 s, and the platform
// "android": the page is played on phones, whose back navigation is the back key that the
// game heeds on Android only. 0 on success; otherwise fd_error() says why.
EMSCRIPTEN_KEEPALIVE int fd_start(const char* scene, const char* ads, const char* banner,
                                  const char* platform, double videoSeconds) {
    if (gGame) return Fail(1, "the game has started already");
    common::BootOptions o;
    o.scene = scene;
    o.ads = *ads ? ads : "ok";
    o.banner = *banner ? banner : "ok";
    o.platform = *platform ? platform : "android";
    o.videoSeconds = videoSeconds > 0 ? videoSeconds : engine::kDefaultVideoSeconds;
    o.contentDir = kContentDir;
    o.openUrl = OpenInNewTab;
    o.logSink = [](const std::string& line) { std::cout << line << std::endl; };
    try {
        gGame = std::make_unique<WebGame>(o);
    } catch (const common::BootError& e) {
        using Kind = common::BootError::Kind;
        const bool content = e.GetKind() == Kind::kContent;
        return Fail(content ? 3 : 2,
                    e.GetKind() == Kind::kNoScene ? std::string("scene: ") + e.what() : e.what());
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* fd_error() {
    return gError.c_str();
}

// Runs one frame of dt seconds and encodes what it drew. 0 once the game has quit.
EMSCRIPTEN_KEEPALIVE int fd_frame(double dt) {
    return gGame && gGame->Frame(dt) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double fd_game_time() {
    return gGame ? gGame->GameTime() : 0;
}

EMSCRIPTEN_KEEPALIVE const float* fd_draw_data() {
    return gGame ? gGame->Encoded().Data().data() : nullptr;
}

// Whether the last frame drew anything other than the one before it.
EMSCRIPTEN_KEEPALIVE int fd_draw_changed() {
    return gGame && gGame->Encoded().Changed() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_draw_length() {
    return gGame ? static_cast<int>(gGame->Encoded().Data().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_text_count() {
    return gGame ? static_cast<int>(gGame->Encoded().Texts().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const char* fd_text(int id) {
    if (!gGame || id < 0 || id >= fd_text_count()) return "";
    return gGame->Encoded().Texts()[static_cast<std::size_t>(id)].c_str();
}

// The canvas is width x height pixels, of which the screen's safe-area insets take topInset
// and bottomInset: where the game area lies in it, as five numbers (pixels per reference unit,
// left, top, width, height).
EMSCRIPTEN_KEEPALIVE const float* fd_fit(int width, int height, int topInset, int bottomInset) {
    if (!gGame) return nullptr;
    gGame->Fit(width, height, topInset, bottomInset);
    return gGame->FitData().data();
}

// A tap at a canvas pixel; taps on the bars around the game area are dropped.
EMSCRIPTEN_KEEPALIVE void fd_tap(float px, float py) {
    if (gGame) gGame->Tap(px, py);
}

// Where a tap area lies (x, y, w, h in reference units), for tests and scripted play to
// touch it as a player would; null when nothing of that name can be tapped now.
EMSCRIPTEN_KEEPALIVE const float* fd_tap_frame(const char* name) {
    return gGame && gGame->TapFrame(name) ? gGame->TapFrameData().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE void fd_back() {
    if (gGame) gGame->Back();
}

// The sounds that the last frame started, by number.
EMSCRIPTEN_KEEPALIVE int fd_sound_count() {
    return gGame ? static_cast<int>(gGame->Sounds().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_sound(int i) {
    if (!gGame || i < 0 || i >= fd_sound_count()) return -1;
    return gGame->Sounds()[static_cast<std::size_t>(i)];
}

// Synthesises a sound at that sample rate; its samples (fd_sound_sample_count of them) stay
// readable until the next call.
EMSCRIPTEN_KEEPALIVE const float* fd_sound_samples(int id, int rate) {
    return gGame ? gGame->Bank().Synthesize(id, rate).data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int fd_sound_sample_count() {
    return gGame ? static_cast<int>(gGame->Bank().Samples().size()) : 0;
}

}  // extern "C"

int main() {
    // The page starts the game once the runtime and the content are ready.
    return 0;
}
