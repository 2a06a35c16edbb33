// The audio device: a mixer of synthesised sounds played through SDL's audio callback.
#pragma once

#include <SDL.h>

#include "engine/content/content.h"
#include "frontends/common/synth.h"

namespace fd::window {

class Audio {
  public:
    Audio() = default;
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Opens the default output device. Without one the game goes on silently: false, and one
    // line on stderr saying so.
    bool Open();
    void Close();
    bool IsOpen() const { return device_ != 0; }
    // Starts the sound at once, over whatever already plays. Ignored without a device.
    void Play(const engine::SoundDef& sound);

  private:
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 48000;
    common::Mixer mixer_;
};

}  // namespace fd::window
