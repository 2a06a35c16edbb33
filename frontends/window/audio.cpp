#include "frontends/window/audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace fd::window {

namespace {

// Sound libraries below SDL print their own complaints when there is no sound card. While the
// device is looked for, stderr goes to /dev/null; our single line says what happened.
class QuietStderr {
  public:
    QuietStderr() {
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

}  // namespace

Audio::~Audio() {
    Close();
}

void Audio::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool Audio::Open() {
    int init = 0;
    {
        QuietStderr quiet;
        init = SDL_InitSubSystem(SDL_INIT_AUDIO);
    }
    if (init != 0) {
        std::cerr << "fourdoors: no audio (" << SDL_GetError() << "); playing without sound\n";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms: sounds start with the tap that caused them
    want.callback = &Audio::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    {
        QuietStderr quiet;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (device_ == 0) {
        std::cerr << "fourdoors: no audio device (" << SDL_GetError()
                  << "); playing without sound\n";
        return false;
    }
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Audio::Play(const engine::SoundDef& sound) {
    if (device_ == 0) return;
    mixer_.Add(common::Synthesize(sound, rate_));
}

void Audio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    audio->mixer_.Mix(reinterpret_cast<float*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace fd::window
