// The build settings, apart from the command line's parser so that changing one recompiles
// only this file.
#include <ostream>

#include "app/options.h"

namespace fd::app {

void PrintVersion(std::ostream& out) {
    out << "fourdoors " << FD_VERSION << "\n"
        << "rewarded-video game id: " << FD_REWARDED_GAME_ID << "\n"
        << "banner ad unit: " << FD_BANNER_AD_UNIT_ID << "\n"
        << "store page: " << FD_URL_STORE << "\n"
        << "other apps: " << FD_URL_OTHER_APPS << "\n"
        << "privacy policy: " << FD_URL_PRIVACY << "\n";
}

}  // namespace fd::app
