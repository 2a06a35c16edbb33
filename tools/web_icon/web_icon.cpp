// Draws the web page's app icons with the window's painter: the game's hall as it opens, the
// medallion of the four colours over the red door, cropped square, at the sizes phones ask
// for. The maskable icon keeps a wider margin, for launchers that cut it to a circle.
//
//   fd_web_icon CONTENT_DIR OUT_DIR
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "engine/draw/draw_list.h"
#include "engine/save/prefs_file.h"
#include "frontends/common/boot.h"
#include "frontends/window/offscreen.h"

namespace {

using namespace fd;

struct Icon {
    const char* file;
    int size;
    float left, top, side;  // the square of the reference screen it shows
};

constexpr Icon kIcons[] = {
    {"icon-192.png", 192, 190, 50, 700},
    {"icon-512.png", 512, 190, 50, 700},
    {"icon-maskable-512.png", 512, 140, 0, 800},
};

bool Draw(engine::Engine& engine, const Icon& icon, const std::filesystem::path& out) {
    window::Offscreen off(icon.size, icon.size);
    if (!off.Ok()) {
        std::cerr << "fd_web_icon: cannot render off screen: " << SDL_GetError() << "\n";
        return false;
    }
    common::Letterbox box;
    box.scale = static_cast<float>(icon.size) / icon.side;
    box.x = -icon.left * box.scale;
    box.y = -icon.top * box.scale;
    box.w = engine::kReferenceWidth * box.scale;
    box.h = engine::kReferenceHeight * box.scale;
    window::Painter& painter = off.Paint();
    painter.SetLetterbox(box);
    painter.Clear();
    painter.Paint(engine::BuildDrawList(engine), false);
    painter.Finish();
    SDL_RenderFlush(off.Renderer());
    const std::string path = (out / icon.file).string();
    if (IMG_SavePNG(off.Surface(), path.c_str()) != 0) {
        std::cerr << "fd_web_icon: cannot write " << path << ": " << IMG_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fd_web_icon CONTENT_DIR OUT_DIR\n";
        return 1;
    }
    const std::filesystem::path out = argv[2];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // A new game: the save goes to a folder that is never written, since nothing is reached.
    const std::filesystem::path noSave = out / ".icon-save";
    try {
        common::BootOptions options;
        options.scene = "MainScene";
        options.contentDir = argv[1];
        options.ads = "none";
        options.banner = "none";
        common::Boot boot(options, [&](engine::PrefsStore::Warn warn) {
            return std::make_unique<engine::PrefsFile>(noSave, std::move(warn));
        });
        for (int i = 0; i < 60; ++i) boot.Engine().Frame(1.0 / 60);
        for (const Icon& icon : kIcons)
            if (!Draw(boot.Engine(), icon, out)) return 1;
    } catch (const std::exception& e) {
        std::cerr << "fd_web_icon: " << e.what() << "\n";
        return 1;
    }
    std::filesystem::remove_all(noSave, ec);
    return 0;
}
