// Shared by the screenshot tests: runs the built game off screen and reads its PNG back.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace fd::window::shots {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
    return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline bool Near(Rgb a, Rgb b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A pixel of the wanted colour, give or take a little rounding.
inline ::testing::AssertionResult Looks(Rgb got, Rgb want, int tolerance = 8) {
    if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << got << ", wanted " << want;
}

// A PNG read back, addressed in reference units of a 9:16 game area at (ox, oy).
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return;
        surface_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool Ok() const { return surface_ != nullptr; }
    int W() const { return surface_->w; }
    int H() const { return surface_->h; }
    Rgb Pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // The pixel showing reference point (rx, ry) of a game area scaled by k at (ox, oy).
    Rgb Ref(float rx, float ry, float k = 0.5f, int ox = 0, int oy = 0) const {
        return Pixel(ox + static_cast<int>(rx * k), oy + static_cast<int>(ry * k));
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

struct Result {
    int code = -1;
    std::string out, err;
};

class ShotTest : public ::testing::Test {
  protected:
    // Runs the game's main scene; `prefix` goes before the binary (env settings).
    Result Game(const std::string& args, const std::string& prefix = "") {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        const std::string cmd = prefix + " '" FD_BINARY "' --content '" + content_ +
                                "' --scene MainScene --save-dir '" + (dir_ / "save").string() +
                                "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
        Result r;
        const int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Read(out);
        r.err = Read(err);
        return r;
    }
    // A screenshot after `seconds`; empty path when the run failed.
    fs::path Shot(const std::string& name, double seconds, const std::string& extra = "") {
        const fs::path png = dir_ / (name + ".png");
        std::ostringstream args;
        args << "--screenshot '" << png.string() << "' --after " << seconds << " " << extra;
        const Result r = Game(args.str());
        EXPECT_EQ(r.code, 0) << r.err;
        return r.code == 0 ? png : fs::path();
    }
    fs::path Script(const std::string& text) {
        const fs::path file = dir_ / "script.txt";
        std::ofstream(file) << text;
        return file;
    }
    // The content the game runs on: the window tests' fixture unless a test says otherwise.
    std::string content_ = std::string(FD_TEST_DATA_DIR) + "/window";
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Everything a test writes: the save, the pictures, the script, the output.
    fd::test::TempFolder scratch_{"fd_window"};
    fs::path dir_ = scratch_.path();
};

}  // namespace fd::window::shots
