#include "frontends/window/audio.h"

#include <iostream>

namespace fd::window {

Audio::~Audio() {
    Close();
}

void Audio::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

bool Audio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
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
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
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
    mixer_.Add(Synthesize(sound, rate_));
}

void Audio::Callback(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<Audio*>(self);
    audio->mixer_.Mix(reinterpret_cast<float*>(stream),
                      static_cast<std::size_t>(bytes) / sizeof(float));
}

}  // namespace fd::window
