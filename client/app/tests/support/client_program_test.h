#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "client/app/client_options.h"
#include "client/app/tests/support/start_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"

namespace tamrows::client::testing {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Input-script steps that take a run of the program on a screen of that size through the intro: a
// tap every 15 frames from frame 60 to 840 (a window runs on real time, so on a loaded machine the
// intro comes and ends later in frames; the sample's loading now takes some 2.3 s of real time, and
// taps that ended at frame 540 sometimes came before the intro had opened). The taps land at the right end of the main screen's top
// band, which takes them once the intro has closed; the back key would close the main screen.
inline std::string IntroSteps(int width, int height) {
    const std::string at = "[" + std::to_string(width * 95 / 100) + ", " + std::to_string(height * 83 / 100) + "]";
    std::string steps;
    for (int frame = 60; frame <= 840; frame += 15) {
        steps += (steps.empty() ? "" : ", ") + std::string(R"({"frame": )") + std::to_string(frame) + R"(, "tapAt": )" + at + "}";
    }
    return steps;
}

// The headless host's screen, and a window's unless --screen says otherwise.
constexpr int kHeadlessWidth = 1920, kHeadlessHeight = 1080, kWindowWidth = 1280, kWindowHeight = 720;

// What one run of the program gave.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A temporary folder (named after `prefix`) for the runs' data; the client program or the
// in-process client runs against the local server there.
class ClientProgramTest : public ::testing::Test {
protected:
    explicit ClientProgramTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The program run with `arguments`, its output and errors kept in the folder.
    ProgramRun Program(const std::string& arguments) const {
        const std::filesystem::path out = folder / "out.txt", err = folder / "err.txt";
        const int status = std::system((std::string(TAMROWS_CLIENT_PATH) + " " + arguments + " >" + out.string() + " 2>" +
                                        err.string()).c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
    }

    // " --input-script FILE" with the intro's steps on a screen of that size (IntroSteps), written in
    // the folder.
    std::string IntroScript(int width = kHeadlessWidth, int height = kHeadlessHeight) const {
        const std::filesystem::path file = folder / "intro-script.json";
        std::ofstream(file) << R"({"steps": [)" << IntroSteps(width, height) << "]}";
        return " --input-script " + file.string();
    }

    // A headless run against the local server in the folder's "run".
    ClientOptions LocalRun(std::uint64_t frames) const {
        ClientOptions options;
        options.headless = options.local = true;
        options.frames = frames;
        options.runFolder = (folder / "run").string();
        return options;
    }

    // A run in a window of kWindowWidth × kWindowHeight against the local server in the folder's
    // "run", from the sample's start time, its last frame written to `screenshot`.
    ClientOptions WindowRun(const std::filesystem::path& screenshot) const {
        ClientOptions options;
        options.window = options.local = true;
        options.screenshot = screenshot.string();
        options.runFolder = (folder / "run").string();
        options.startTime = 1690000000;
        options.screenWidth = kWindowWidth;
        options.screenHeight = kWindowHeight;
        options.screenGiven = true;
        return options;
    }

    std::filesystem::path folder;

private:
    std::string prefix_;
};

}  // namespace tamrows::client::testing
