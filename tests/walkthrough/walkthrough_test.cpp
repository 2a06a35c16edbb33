// The whole game played from a new save on the title screen to the ending, as written in
// walkthrough.txt: once in one run, and once restarted after every room visit. After every
// milestone the save file on disk must hold exactly the keys that the milestone stores, and the
// menu's hint control must give the hint of the first step that is still open, paid by a video
// of the default length watched to its end.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

#include "support/temp_folder.h"
#include "walkthrough/walkthrough_player.h"

namespace {

using fd::test::Player;

class Walkthrough : public ::testing::Test {
  protected:
    void TearDown() override {
        if (!HasFailure()) return;
        std::ifstream err(dir_.path() / "stderr.txt");
        std::cerr << err.rdbuf();
    }
    fd::test::TempFolder dir_{"fd_walkthrough"};
};

TEST_F(Walkthrough, ANewGameIsPlayedToTheEndingInOneRun) {
    Player player(dir_.path(), {"--ads", "no-fill"}, /*restartEachVisit=*/false);
    player.Play();
}

TEST_F(Walkthrough, TheSameGameComesBackAfterARestartAtEveryRoomVisit) {
    Player player(dir_.path(), {"--ads", "ok"}, /*restartEachVisit=*/true);
    player.Play();
}

}  // namespace
