// The game in a web page: the engine, the content (preloaded into the module's file system at
// /content), the save in the browser's localStorage and the simulated ad networks, driven by
// the page's script through the fd_* functions below. The page owns the loop (one frame per
// animation frame), the canvas, the touches and the audio; here each frame is run and its
// draw list handed over as numbers (frame_encoder.h).
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/access/describe.h"
#include "engine/content/content.h"
#include "engine/draw/draw_list.h"
#include "engine/runtime/engine.h"
#include "frontends/common/boot.h"
#include "frontends/common/driver.h"
#include "frontends/common/letterbox.h"
#include "frontends/common/overlay.h"
#include "frontends/common/player_settings.h"
#include "frontends/common/screen_words.h"
#include "frontends/common/tap.h"
#include "frontends/web/browser_prefs.h"
#include "frontends/web/frame_encoder.h"
#include "frontends/web/sound_bank.h"

// The browser's side: localStorage and a new tab. Every call is guarded, since a page may be
// denied storage altogether (private modes, blocked cookies).
// clang-format off
// The text under a key as UTF-8, every code point as it stands, a lone surrogate included (as
// the three bytes it would take): a text that is not valid UTF-16 reaches the save's reader as
// bytes that are not valid UTF-8 either, never as a save read altered. NUL bytes stay; *length
// says where it ends.
EM_JS(char*, fd_js_storage_get, (const char* key, int* length), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value === null) return 0;
        var n = 0, i, c;
        for (i = 0; i < value.length; ++i) {
            c = value.codePointAt(i);
            if (c > 0xFFFF) { n += 4; ++i; } else n += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
        var ptr = _malloc(n + 1), p = ptr;
        for (i = 0; i < value.length; ++i) {
            c = value.codePointAt(i);
            if (c < 0x80) {
                HEAPU8[p++] = c;
            } else if (c < 0x800) {
                HEAPU8[p++] = 0xC0 | (c >> 6);
                HEAPU8[p++] = 0x80 | (c & 63);
            } else if (c < 0x10000) {
                HEAPU8[p++] = 0xE0 | (c >> 12);
                HEAPU8[p++] = 0x80 | ((c >> 6) & 63);
                HEAPU8[p++] = 0x80 | (c & 63);
            } else {
                HEAPU8[p++] = 0xF0 | (c >> 18);
                HEAPU8[p++] = 0x80 | ((c >> 12) & 63);
                HEAPU8[p++] = 0x80 | ((c >> 6) & 63);
                HEAPU8[p++] = 0x80 | (c & 63);
                ++i;
            }
        }
        HEAPU8[p] = 0;
        HEAP32[length >> 2] = n;
        return ptr;
    } catch (e) {
        return 0;
    }
});

// The length of the text under a key in UTF-16 code units; -1 when there is none.
EM_JS(double, fd_js_storage_length, (const char* key), {
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        return value === null ? -1 : value.length;
    } catch (e) {
        return -1;
    }
});

// Stores under `to` the text `value`, or the first `units` code units of the text under
// `from` (copied here, so that it stays exactly as it is stored). Null when stored, else the
// browser's reason, with *full set when the storage is full.
EM_JS(char*, fd_js_storage_store, (const char* to, const char* value, const char* from,
                                   double units, int* full), {
    try {
        var text;
        if (from) {
            // A copy made here, so that the text is kept exactly as it is stored.
            text = window.localStorage.getItem(UTF8ToString(from));
            if (text === null) text = "";
            var n = Math.min(units, text.length);
            // Never between the two halves of a surrogate pair.
            if (n > 0 && n < text.length && (text.charCodeAt(n - 1) & 0xFC00) === 0xD800 &&
                (text.charCodeAt(n) & 0xFC00) === 0xDC00)
                --n;
            if (n < text.length) text = text.substring(0, n);
        } else {
            text = UTF8ToString(value);
        }
        window.localStorage.setItem(UTF8ToString(to), text);
        return 0;
    } catch (e) {
        var quota = e && (e.name === "QuotaExceededError" || e.name === "NS_ERROR_DOM_QUOTA_REACHED" ||
                          e.code === 22 || e.code === 1014);
        var reason = String(e && e.message ? e.message : e);
        // A copy that does not fit is the save's own business; a save refused, the player's.
        if (!from && Module.onStorageRefused) Module.onStorageRefused(reason);
        var bytes = lengthBytesUTF8(reason) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(reason, ptr, bytes);
        HEAP32[full >> 2] = quota ? 1 : 0;
        return ptr;
    }
});

EM_JS(void, fd_js_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});

// The keys that start with the prefix, one a line.
EM_JS(char*, fd_js_storage_keys, (const char* prefix), {
    try {
        var start = UTF8ToString(prefix), keys = [];
        for (var i = 0; i < window.localStorage.length; ++i) {
            var key = window.localStorage.key(i);
            if (key !== null && key.lastIndexOf(start, 0) === 0) keys.push(key);
        }
        var text = keys.join("\n");
        var bytes = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(bytes);
        stringToUTF8(text, ptr, bytes);
        return ptr;
    } catch (e) {
        return 0;
    }
});

// What became of a damaged save, for the page to tell the player (web::BrowserPrefs::Damage).
EM_JS(void, fd_js_save_damaged, (int how), {
    if (Module.onSaveDamaged) Module.onSaveDamaged(how);
});

EM_JS(void, fd_js_open_tab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});
// clang-format on

namespace {

using namespace fd;

constexpr double kMaxStep = 0.1;  // a tab back from the background takes one short step
// Where the page writes the content's JSON files when it has to read them instead of the
// compact form.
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
        int length = 0;
        char* text = fd_js_storage_get(key.c_str(), &length);
        if (!text) return std::nullopt;
        std::string out(text, static_cast<std::size_t>(length));
        std::free(text);
        return out;
    }
    std::optional<std::size_t> Length(const std::string& key) const override {
        const double n = fd_js_storage_length(key.c_str());
        if (n < 0) return std::nullopt;
        return static_cast<std::size_t>(n);
    }
    Stored Set(const std::string& key, const std::string& value, std::string& error) override {
        int full = 0;
        return Outcome(fd_js_storage_store(key.c_str(), value.c_str(), nullptr, 0, &full), full,
                       error);
    }
    Stored Copy(const std::string& from, const std::string& to, std::size_t units,
                std::string& error) override {
        int full = 0;
        return Outcome(fd_js_storage_store(to.c_str(), nullptr, from.c_str(),
                                           static_cast<double>(units), &full),
                       full, error);
    }
    void Remove(const std::string& key) override { fd_js_storage_remove(key.c_str()); }
    std::vector<std::string> KeysStartingWith(const std::string& prefix) const override {
        std::vector<std::string> keys;
        const auto text = Take(fd_js_storage_keys(prefix.c_str()));
        if (!text || text->empty()) return keys;
        std::size_t from = 0;
        for (std::size_t end; (end = text->find('\n', from)) != std::string::npos; from = end + 1)
            keys.push_back(text->substr(from, end - from));
        keys.push_back(text->substr(from));
        return keys;
    }

  private:
    static Stored Outcome(char* refusal, int full, std::string& error) {
        const auto reason = Take(refusal);
        if (!reason) return Stored::kYes;
        error = "the browser refused to store it (" + *reason + ")";
        return full ? Stored::kNoRoom : Stored::kRefused;
    }
};

void OpenInNewTab(const std::string& url) {
    fd_js_open_tab(url.c_str());
}

// The player's settings in the browser: their own key beside the save's.
constexpr const char* kSettingsKey = "fourdoors/settings.json";

class WebGame {
  public:
    // Throws common::BootError. `language`: the address's choice for this run, if any;
    // `systemLanguage`: the browser's.
    WebGame(common::BootOptions options, const std::string& language,
            const std::string& systemLanguage)
        : settingsStore_(
              storage_, [](const std::string& line) { std::cerr << "fourdoors: " << line << "\n"; },
              nullptr, kSettingsKey),
          settings_(settingsStore_),
          boot_(WithLanguage(std::move(options), language, systemLanguage),
                [this](engine::PrefsStore::Warn warn) {
                    return std::make_unique<web::BrowserPrefs>(
                        storage_, std::move(warn), [](web::BrowserPrefs::Damage how) {
                            fd_js_save_damaged(static_cast<int>(how));
                        });
                }),
          engine_(boot_.Engine()),
          video_(boot_.Video()),
          banner_(boot_.Banner()) {}

    // Throws engine::ContentError when a scene that a play reaches cannot be read.
    bool Frame(double dt) {
        if (engine_.HasQuit()) return false;
        engine_.Frame(std::clamp(dt, 0.0, kMaxStep));
        sounds_.clear();
        for (const auto& e : engine_.TakeSoundEvents()) sounds_.push_back(bank_.Id(e.sound));
        NoteTheScenesSounds();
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
        for (const engine::Object* obj : TapAreasNow()) {
            if (common::TapName(*obj) != name) continue;
            const auto f = engine_.WorldFrame(*obj);
            tapFrame_ = {f.x, f.y, f.w, f.h};
            return true;
        }
        return false;
    }

    // The screen in words for the page's accessibility layer: {"text", "controls": [{"name",
    // "frame", "object"}]}, the controls in reading order, each frame [x, y, w, h] in reference
    // units (for the keyboard's focus ring), each object's path (which control keeps the focus
    // as the list changes). Press(i) taps the i-th of them, as a tap at its centre.
    const std::string& Describe() {
        const engine::Description d =
            common::ScreenInWords(engine_, {&video_, &banner_}, common::TranslateFor(engine_));
        nlohmann::json controls = nlohmann::json::array();
        described_.clear();
        for (const auto& c : d.controls) {
            const auto f = engine_.WorldFrame(*c.object);
            controls.push_back(
                {{"name", c.name}, {"frame", {f.x, f.y, f.w, f.h}}, {"object", c.object->Path()}});
            described_.push_back(c.object->Path());
        }
        description_ =
            nlohmann::json{
                {"text", d.text}, {"controls", controls}, {"language", engine_.Language()}}
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return description_;
    }
    void Press(int i) {
        if (i < 0 || i >= static_cast<int>(described_.size())) return;
        const engine::Object* obj = engine_.Current().Find(described_[static_cast<std::size_t>(i)]);
        if (!obj || !engine_.Reachable(*obj)) return;  // gone since it was described
        const auto f = engine_.WorldFrame(*obj);
        common::DeliverTap(engine_, {&video_, &banner_}, f.x + f.w / 2, f.y + f.h / 2);
    }

    const std::vector<float>& FitData() const { return fit_; }
    const std::vector<float>& TapFrameData() const { return tapFrame_; }
    const web::FrameEncoder& Encoded() const { return encoder_; }

    // What one Show would put on the screen now, for the page to paint ahead: how many
    // animations, then neighbours of what is seen (engine::PicturesOneShowAway), then presses
    // of the tap areas a tap reaches (the light a tap puts on one at once), then the captions
    // of the screen each ending of an animation would make (those with captions of their
    // own), and the i-th of them all as it would be drawn (null when there is none).
    int AnimationsAhead() const {
        return static_cast<int>(engine::PicturesOneShowAway(engine_).animations.size());
    }
    int NeighboursAhead() const {
        return static_cast<int>(engine::PicturesOneShowAway(engine_).neighbours.size());
    }
    int EndingsAhead() const {
        return static_cast<int>(CaptionedEndings(engine::PicturesOneShowAway(engine_)).size());
    }
    int PressesAhead() const { return static_cast<int>(TapAreasNow().size()); }
    const web::EncodedList* PictureAhead(int i) {
        if (i < 0) return nullptr;
        const auto at = static_cast<std::size_t>(i);
        const engine::PicturesAhead ahead = engine::PicturesOneShowAway(engine_);
        std::vector<const engine::Object*> shows = ahead.animations;
        shows.insert(shows.end(), ahead.neighbours.begin(), ahead.neighbours.end());
        if (at < shows.size()) return &encoder_.Apart(engine::DrawnIfShown(engine_, *shows[at]));
        const std::vector<const engine::Object*> areas = TapAreasNow();
        if (at < shows.size() + areas.size())
            return &encoder_.Apart(engine::PressDrawn(engine_, *areas[at - shows.size()]));
        const std::vector<const engine::Object*> endings = CaptionedEndings(ahead);
        const std::size_t ending = at - shows.size() - areas.size();
        if (ending < endings.size())
            return &encoder_.Apart(engine::LabelsIfShown(engine_, *endings[ending]));
        return nullptr;
    }
    // The whole screen, as a frame encodes it, that showing the i-th animation ahead would
    // make (the hall as its turn's first frame draws it, less the tap's light); null when
    // there is none. For the page to lay out an animation's first frame once ahead of it.
    const web::EncodedList* ScreenAhead(int i) {
        const std::vector<const engine::Object*> animations =
            engine::PicturesOneShowAway(engine_).animations;
        if (i < 0 || i >= static_cast<int>(animations.size())) return nullptr;
        std::vector<engine::DrawItem> items;
        DrawScreen({.pressed = false, .shownToo = animations[static_cast<std::size_t>(i)]},
                   [&](const std::vector<engine::DrawItem>& part) {
                       items.insert(items.end(), part.begin(), part.end());
                   });
        return &encoder_.Apart(items);
    }
    const std::vector<int>& Sounds() const { return sounds_; }
    // The numbers of every sound the scene on screen can play, for the page to synthesise
    // ahead of them while it is idle.
    const std::vector<int>& ScenesSounds() const { return scenesSounds_; }
    web::SoundBank& Bank() { return bank_; }

  private:
    void NoteTheScenesSounds() {
        const engine::Scene& scene = engine_.Current();
        if (scene.Name() == scenesSoundsOf_) return;  // a scene's sounds are those of its name
        scenesSoundsOf_ = scene.Name();
        scenesSounds_.clear();
        for (const engine::SoundDef* sound : scene.Sounds()) {
            const int id = bank_.Id(*sound);
            if (std::find(scenesSounds_.begin(), scenesSounds_.end(), id) == scenesSounds_.end())
                scenesSounds_.push_back(id);
        }
    }

    // What an animation may end by showing that brings captions of its own (the door a turn
    // stops at): the screens whose captions are worth painting ahead. One without brings
    // none, and those left on screen are painted already.
    static std::vector<const engine::Object*> CaptionedEndings(const engine::PicturesAhead& ahead) {
        std::vector<const engine::Object*> out;
        for (const engine::Object* ending : ahead.endings)
            if (engine::HoldsACaption(*ending)) out.push_back(ending);
        return out;
    }

    // The tap areas a tap reaches now, in the order of the tree.
    std::vector<const engine::Object*> TapAreasNow() const {
        std::vector<const engine::Object*> areas;
        for (const engine::Object* obj : engine_.Current().InTreeOrder())
            if (common::IsTappable(engine_, *obj)) areas.push_back(obj);
        return areas;
    }

    // The game, its reachable labels, then the simulated ads over it (the window's order),
    // each part handed to add.
    template <class Add>
    void DrawScreen(const engine::DrawOptions& options, Add add) const {
        const engine::DrawList list = common::GamePicture(engine_, true, options);
        add(list.items);
        add(list.labelItems);
        add(common::AdsItems(video_, banner_, common::TranslateFor(engine_)));
    }

    void Encode() {
        encoder_.Clear();
        DrawScreen({}, [this](const std::vector<engine::DrawItem>& part) { encoder_.Add(part); });
    }

    common::BootOptions WithLanguage(common::BootOptions o, const std::string& language,
                                     const std::string& systemLanguage) {
        o.language = common::ChooseLanguage(language, settings_, systemLanguage);
        o.languageChosen = [this](const std::string& chosen) { settings_.SetLanguage(chosen); };
        return o;
    }

    LocalStorage storage_;
    web::BrowserPrefs settingsStore_;
    common::PlayerSettings settings_;
    common::Boot boot_;
    engine::Engine& engine_;
    engine::SimRewardedVideo& video_;
    engine::SimBanner& banner_;
    common::Letterbox box_ = common::FitPortrait(1080, 1920);
    std::vector<float> fit_;
    std::vector<float> tapFrame_;
    web::FrameEncoder encoder_;
    std::vector<int> sounds_;
    web::SoundBank bank_;
    std::string scenesSoundsOf_;
    std::vector<int> scenesSounds_;
    std::string description_;
    std::vector<std::string> described_;  // the paths of the controls last described
};

std::unique_ptr<WebGame> gGame;
std::string gError;
const web::EncodedList* gAhead = nullptr;  // the picture fd_ahead encoded last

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
// game heeds on Android only. The content is the scenes' compact form, `formSize` bytes at
// `form` (copied: the caller may free them), which the build checked against the JSON it was
// written from; with no form, the JSON files under /content. 0 on success; 4 when the form
// cannot stand for the content (damaged, or from another build); otherwise fd_error() says why.
EMSCRIPTEN_KEEPALIVE int fd_start(const char* scene, const char* ads, const char* banner,
                                  const char* platform, double videoSeconds, const char* language,
                                  const char* systemLanguage, const char* form, int formSize) {
    const std::string lang = language;
    if (!lang.empty() && lang != "en" && lang != "ja")
        return Fail(2, "lang: no such language: " + lang);
    if (gGame) return Fail(1, "the game has started already");
    common::BootOptions o;
    o.scene = scene;
    o.ads = *ads ? ads : "ok";
    o.banner = *banner ? banner : "ok";
    o.platform = *platform ? platform : "android";
    o.videoSeconds = videoSeconds > 0 ? videoSeconds : engine::kDefaultVideoSeconds;
    o.contentDir = kContentDir;
    // The start scene is decoded from the form, the others when first loaded, as on the desktop.
    if (form && formSize > 0) o.compactForm.assign(form, static_cast<std::size_t>(formSize));
    o.openUrl = OpenInNewTab;
    o.logSink = [](const std::string& line) { std::cout << line << std::endl; };
    try {
        gGame = std::make_unique<WebGame>(o, lang, common::LanguageOfLocale(systemLanguage));
    } catch (const common::BootError& e) {
        using Kind = common::BootError::Kind;
        const bool content = e.GetKind() == Kind::kContent;
        if (content && !o.compactForm.empty()) return Fail(4, e.what());
        return Fail(content ? 3 : 2,
                    e.GetKind() == Kind::kNoScene ? std::string("scene: ") + e.what() : e.what());
    }
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* fd_error() {
    return gError.c_str();
}

// Runs one frame of dt seconds and encodes what it drew. 0 once the game has quit; -1 when a
// scene it was to load could not be read (fd_error() says why), the game as it was before.
EMSCRIPTEN_KEEPALIVE int fd_frame(double dt) {
    try {
        return gGame && gGame->Frame(dt) ? 1 : 0;
    } catch (const engine::ContentError& e) {
        return Fail(-1, e.what());
    }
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

// The runs of the frame's records that each object drew: begin, end pairs of indices into
// fd_draw_data().
EMSCRIPTEN_KEEPALIVE const int* fd_draw_objects() {
    return gGame ? gGame->Encoded().Objects().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int fd_draw_object_count() {
    return gGame ? static_cast<int>(gGame->Encoded().Objects().size()) : 0;
}

// The pictures that one Show would put on the screen now, for the page to paint ahead while
// it is idle: the animations (the hall's turning panorama), then the neighbours of what is
// seen (the hall's other doors), then the light that a tap puts on each tap area it reaches
// (drawn by no object), then the captions of the screen that each neighbour beside an
// animation would make, shown as the animation ends (the door a turn stops at). fd_ahead(i)
// encodes the i-th of them all as a frame is and answers its length (0 when there is none);
// it stays readable through fd_ahead_data and fd_ahead_objects until the next call. New texts
// join fd_text.
EMSCRIPTEN_KEEPALIVE int fd_ahead_animation_count() {
    return gGame ? gGame->AnimationsAhead() : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_ahead_neighbour_count() {
    return gGame ? gGame->NeighboursAhead() : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_ahead_press_count() {
    return gGame ? gGame->PressesAhead() : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_ahead_ending_count() {
    return gGame ? gGame->EndingsAhead() : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_ahead(int i) {
    gAhead = gGame ? gGame->PictureAhead(i) : nullptr;
    return gAhead ? static_cast<int>(gAhead->data.size()) : 0;
}

// The whole screen that showing the i-th animation ahead would make, encoded as fd_ahead
// encodes (see WebGame::ScreenAhead), readable the same way.
EMSCRIPTEN_KEEPALIVE int fd_ahead_screen(int i) {
    gAhead = gGame ? gGame->ScreenAhead(i) : nullptr;
    return gAhead ? static_cast<int>(gAhead->data.size()) : 0;
}

EMSCRIPTEN_KEEPALIVE const float* fd_ahead_data() {
    return gAhead ? gAhead->data.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const int* fd_ahead_objects() {
    return gAhead ? gAhead->objects.data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int fd_ahead_object_count() {
    return gAhead ? static_cast<int>(gAhead->objects.size()) : 0;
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

EMSCRIPTEN_KEEPALIVE const char* fd_describe() {
    static const std::string none;
    return gGame ? gGame->Describe().c_str() : none.c_str();
}

EMSCRIPTEN_KEEPALIVE void fd_press(int i) {
    if (gGame) gGame->Press(i);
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

// The sounds that the scene on screen can play, by number.
EMSCRIPTEN_KEEPALIVE int fd_scene_sound_count() {
    return gGame ? static_cast<int>(gGame->ScenesSounds().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int fd_scene_sound(int i) {
    if (!gGame || i < 0 || i >= fd_scene_sound_count()) return -1;
    return gGame->ScenesSounds()[static_cast<std::size_t>(i)];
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
