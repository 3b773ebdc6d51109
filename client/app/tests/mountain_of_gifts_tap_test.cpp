// A tap on the lagoon's mountain of gifts in a run of the client program opens the mountain's
// screen: the run goes through the intro, skips the start's research station tour, closes the
// short trip's conversion screen and the start's offer pop-up, travels to the lagoon through the
// world map and taps the pile. The run is headless on the window's screen size (so its frames do
// not depend on the machine's speed; the local server's thread still moves the pop-ups a little);
// the taps' points are those of a 1280 × 720 window. Its clock
// starts after the sample's cove rush (whose calendar ends at 1690243200): while that event runs,
// the world map's time-limited tab shows the cove's page where the lagoon's stands, and the map tap
// would enter the cove instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/app/tests/support/client_program_test.h"

namespace tamrows::client::testing {
namespace {

class MountainOfGiftsTapTest : public ClientProgramTest {
protected:
    MountainOfGiftsTapTest() : ClientProgramTest("mountain-of-gifts-tap") {}
};

// The top screens a run's log names, in order.
std::vector<std::string> TopScreens(const std::string& log) {
    const std::string marker = "Top screen is now ";
    std::vector<std::string> screens;
    for (std::size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
        const std::size_t from = at + marker.size();
        screens.push_back(log.substr(from, log.find('\n', from) - from));
    }
    return screens;
}

TEST_F(MountainOfGiftsTapTest, ATapOnThePileAtTheLagoonOpensTheMountainsScreen) {
    const std::filesystem::path script = folder / "script.json";
    {
        std::ofstream out(script);
        out << R"({"steps": [)" << IntroSteps(kWindowWidth, kWindowHeight)
            // The skip button of the start's research station tour (whose forced tap on the station
            // holds the popup queue, the conversion screen behind it), the conversion screen's OK
            // (twice: it may come a little later), the close button of the start's offer pop-up
            // (the rationed starter offer, which shows once the conversion screen has gone) while
            // it shows, the HUD's map button, the lagoon on the map, then the pile. The named taps
            // are passed over while their button is not shown, so none lands on the next pop-up.
            << R"(, {"frame": 850, "tap": "Screen controller/Tutorial/Skip"})"
            << R"(, {"frame": 900, "tap": "ResourceConversionScreen/Panel/Close", "ifShown": true})"
            << R"(, {"frame": 960, "tap": "ResourceConversionScreen/Panel/Close", "ifShown": true})";
        for (int frame = 910; frame <= 1040; frame += 10)
            out << R"(, {"frame": )" << frame << R"(, "tap": "SimpleOfferScreen/Window/Close", "ifShown": true})";
        out << R"(, {"frame": 1080, "tapAt": [32, 371]}, {"frame": 1140, "tapAt": [712, 320]})"
            << R"(, {"frame": 1260, "tapAt": [630, 262]}]})";
    }
    const ProgramRun run = Program("--headless --local --frames 1410 --screen 1280x720 --start-time 1690300000 --run-folder " +
                                   (folder / "run").string() + " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("GameScene: LoadScene 8c4e2f1a0b3d4c5e9f7a6b5c4d3e2f11"), std::string::npos) << "the lagoon was loaded";
    const std::vector<std::string> screens = TopScreens(log);
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), "MountainOfGiftsScreen") << ::testing::PrintToString(screens);
    EXPECT_NE(std::find(screens.begin(), screens.end(), "SimpleOfferScreen"), screens.end()) << "the start's offer pop-up showed";
    const auto map = std::find(screens.begin(), screens.end(), "MapScreen");
    EXPECT_NE(map, screens.end()) << "the lagoon was reached through the world map";
}

}  // namespace
}  // namespace tamrows::client::testing
