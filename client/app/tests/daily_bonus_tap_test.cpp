// Local play of the daily bonus in a run of the client program: a first start's popup queue opens
// the daily bonus over the home, and a scripted tap on today's card collects it: the day's reward
// (DailyBonus.CollectDailyReward), then the day counted toward the steps
// (DailyBonus.CollectWeeklyReward), each once; the screen then closes back to the main screen. The
// run is headless on the window's screen size, so its frames do not depend on the machine's speed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/app/tests/support/client_program_test.h"

namespace tamrows::client::testing {
namespace {

class DailyBonusTapTest : public ClientProgramTest {
protected:
    DailyBonusTapTest() : ClientProgramTest("daily-bonus-tap") {}
};

// How often the text occurs in the log.
int Occurrences(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

TEST_F(DailyBonusTapTest, ATapOnTodaysCardCollectsTheDayAndCountsItOnce) {
    const std::filesystem::path script = folder / "script.json";
    {
        std::ofstream out(script);
        out << R"({"steps": [)";
        // The intro's cutscene, tapped while it shows; then today's card (the first day's), tapped
        // while the daily bonus shows: the taps after the first close the screen at once.
        bool first = true;
        for (int frame = 60; frame <= 840; frame += 15) {
            out << (first ? "" : ", ") << R"({"frame": )" << frame << R"(, "tap": "CutsceneScreen", "ifShown": true})";
            first = false;
        }
        // The start-up chores' screens before it (the first meeting with Mira, the start mail's
        // award) close on a tap while they show.
        for (int frame = 300; frame <= 1500; frame += 30) {
            out << R"(, {"frame": )" << frame - 10 << R"(, "tap": "UpgradeRelationsLevelScreen", "ifShown": true})";
            out << R"(, {"frame": )" << frame - 5 << R"(, "tap": "RewardScreen", "ifShown": true})";
            out << R"(, {"frame": )" << frame << R"(, "tap": "DailyBonusScreen/Panel/Days/Day #0", "ifShown": true})";
        }
        out << "]}";
    }
    const ProgramRun run = Program("--headless --local --frames 1800 --screen 1280x720 --start-time 1690000000 --run-folder " +
                                   (folder / "run").string() + " --input-script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = run.out + run.err;
    EXPECT_NE(log.find("Top screen is now DailyBonusScreen"), std::string::npos) << "the start opened the daily bonus";
    EXPECT_EQ(Occurrences(log, ">>> DailyBonus.CollectDailyReward"), 1);
    EXPECT_EQ(Occurrences(log, ">>> DailyBonus.CollectWeeklyReward"), 1);
    const std::size_t daily = log.find(">>> DailyBonus.CollectDailyReward");
    const std::size_t weekly = log.find(">>> DailyBonus.CollectWeeklyReward");
    EXPECT_LT(daily, weekly) << "the day's reward first, then the count toward the steps";
    EXPECT_NE(log.find("Top screen is now Main screen", weekly), std::string::npos) << "the collect closed the screen";
}

}  // namespace
}  // namespace tamrows::client::testing
