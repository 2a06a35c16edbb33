/*
 * Keeps a keyboard focus on one of the controls in the latest description of the screen and holds
 * the words to be spoken. Update replaces that description and repairs the focus; Key moves the
 * focus or answers a point, which the caller has to deliver as a tap. The focus is kept as an
 * object path, so it can be found again in each new description.
 */
#include "frontends/common/keyboard_play.h"

#include <algorithm>

#include "frontends/common/screen_words.h"

namespace fd::common {

void KeyboardPlay::Update() {
    engine::Description now = ScreenInWords(engine_, ads_, TranslateFor(engine_));
    // The first call counts as a new view even if the screen has no words.
    const bool newView = !started_ || now.text != screen_.text;
    started_ = true;
    screen_ = std::move(now);
    // Focused() searches screen_, so the new description must already be in place.
    const bool kept = Focused() != nullptr;
    if (newView || !kept)
        focus_ = screen_.controls.empty() ? "" : screen_.controls[0].object->Path();
    if (newView) {
        std::string words = screen_.text;
        if (const auto* c = Focused()) words += (words.empty() ? "" : " ") + c->name;
        Say(words);
    }
}

std::optional<engine::Point> KeyboardPlay::Key(Input input) {
    const auto& controls = screen_.controls;
    if (controls.empty()) return std::nullopt;
    const auto at = std::find_if(controls.begin(), controls.end(), [&](const engine::Control& c) {
        return c.object->Path() == focus_;
    });
    const long n = static_cast<long>(controls.size());
    const long i = at == controls.end() ? 0 : at - controls.begin();
    switch (input) {
        case Input::Next:
        case Input::Previous: {
            // Stepping back adds n - 1 to avoid a negative remainder: with n = 3, going back from
            // 0 gives (0 + 2) % 3 = 2.
            const long step = input == Input::Next ? 1 : n - 1;
            const auto& c = controls[static_cast<std::size_t>((i + step) % n)];
            focus_ = c.object->Path();
            Say(c.name);
            return std::nullopt;
        }
        case Input::Press: {
            const auto f = engine_.WorldFrame(*controls[static_cast<std::size_t>(i)].object);
            return engine::Point{f.x + f.w / 2, f.y + f.h / 2};
        }
    }
    return std::nullopt;
}

const engine::Control* KeyboardPlay::Focused() const {
    for (const auto& c : screen_.controls)
        if (c.object->Path() == focus_) return &c;
    return nullptr;
}

std::optional<engine::Engine::Frame2D> KeyboardPlay::FocusFrame() const {
    const auto* c = Focused();
    if (!c) return std::nullopt;
    return engine_.WorldFrame(*c->object);
}

void KeyboardPlay::Say(const std::string& words) {
    // Newer words replace those not yet taken, so no backlog builds up.
    speech_ = words;
}

std::string KeyboardPlay::TakeSpeech() {
    std::string out;
    out.swap(speech_);
    return out;
}

}  // namespace fd::common
