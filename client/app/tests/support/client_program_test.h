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
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"

namespace tamrows::client::testing {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sample home's tailor brings the running clothing set's pop-up over the main screen at the
// start. A frame hook that calls this closes it as soon as it is on top, so that a test finds the
// main screen free; true in the frame it closes one.
inline bool CloseStartPopup() {
    ScreenController* screens = ScreenController::Instance();
    UIScreen<>* top = screens != nullptr ? screens->currentTopScreen() : nullptr;
    if (top == nullptr || top->Owner().name != "ClothingSetScreen" || top->state() != UIScreen<>::State::Normal) return false;
    top->Close();
    return true;
}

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

    // A headless run against the local server in the folder's "run".
    ClientOptions LocalRun(std::uint64_t frames) const {
        ClientOptions options;
        options.headless = options.local = true;
        options.frames = frames;
        options.runFolder = (folder / "run").string();
        return options;
    }

    std::filesystem::path folder;

private:
    std::string prefix_;
};

}  // namespace tamrows::client::testing
