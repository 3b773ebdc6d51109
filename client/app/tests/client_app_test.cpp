#include "client/app/client_app.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.h"
#include "engine/host/host.h"

#include <bson/bson.h>

#include "client/network/contract/profile_files.h"
#include "engine/host/test_world.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What one run of the program gave.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// A temporary folder for the runs' data; the program runs with its arguments there.
class ClientAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "client-app-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    ProgramRun Program(const std::string& arguments) const {
        const fs::path out = folder / "out.txt", err = folder / "err.txt";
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

    fs::path folder;
};

TEST_F(ClientAppTest, TheHeadlessLocalClientConnectsLogsAndExitsAtItsFrameLimit) {
    const std::string arguments = "--headless --local --frames 900 --run-folder " + (folder / "run").string();
    const ProgramRun first = Program(arguments);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.err.find("Starting new connection"), std::string::npos) << first.err;
    EXPECT_NE(first.err.find("Request loop activated"), std::string::npos) << first.err;
    EXPECT_TRUE(fs::exists(folder / "run" / "data" / "log.log"));
    EXPECT_FALSE(fs::exists(folder / "run" / "data" / "log_prev.log"));
    const ProgramRun second = Program(arguments + " --dump-frame 5");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(fs::exists(folder / "run" / "data" / "log_prev.log"));
    EXPECT_EQ(second.out.rfind(R"({"frame":5,)", 0), 0u) << second.out.substr(0, 200);
    EXPECT_NE(second.out.find(R"("name":"Boot")"), std::string::npos) << "the boot scene's tree is recorded";
}

TEST_F(ClientAppTest, TheStartUpSendsTheFunnelStagesUpTo170) {
    const ClientOptions options = LocalRun(900);
    const ClientRunResult result = ClientApp::Run(options);
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    EXPECT_EQ(result.frames, 900u);
    // In the start-up's order: the login (130) before the initial pack (90, 100), the systems (140)
    // before the first-session pack (110, 120).
    EXPECT_EQ(result.funnelStages,
              (std::vector<std::int32_t>{20, 30, 50, 60, 70, 80, 130, 90, 100, 140, 110, 120, 150, 160, 170}));
}

// How many records of the support log have the type letter and contain the part.
std::size_t RecordsWith(const std::string& log, char type, const std::string& part) {
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string_view line(log.data() + start, end - start);
        if (line.size() > 1 && line[0] == type && line[1] == '\t' && line.find(part) != std::string_view::npos) ++count;
        start = end + 1;
    }
    return count;
}

TEST_F(ClientAppTest, EngineLinesReachTheSupportLogOnceAndAnExceptionIsOneErrorEvent) {
    const ClientOptions options = LocalRun(900);
    const ClientRunResult result = ClientApp::Run(options, [](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [&host] {
            if (host.Frame() != 700) return;
            engine::core::Log::Warning("[Test] an engine warning during a frame");
            host.Loop().queue.Post([] { throw std::runtime_error("[Test] a posted action fails"); });
        });
    });
    ASSERT_EQ(result.exitCode, 0) << result.failure;
    const std::string log = ReadText(folder / "run" / "data" / "log.log");
    EXPECT_EQ(RecordsWith(log, 'W', "[Test] an engine warning during a frame"), 1u) << log;
    EXPECT_EQ(RecordsWith(log, 'X', "[MainThreadQueue] posted action: [Test] a posted action fails"), 1u) << log;
    // A line the framework logger writes reaches the file once too, through the engine log.
    EXPECT_EQ(RecordsWith(log, 'I', "Request loop activated"), 1u) << log;
    EXPECT_EQ(std::count(result.telemetryEvents.begin(), result.telemetryEvents.end(), "error"), 1);
}

TEST_F(ClientAppTest, AFailedHookBeforeTheFirstSceneEndsTheRunBeforeTheFirstSequence) {
    const ClientOptions options = LocalRun(300);
    const ClientRunResult result = ClientApp::Run(options, [](engine::host::Host& host) {
        host.BeforeFirstScene("services", [] { throw std::runtime_error("half made"); });
    });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.failure, "[Host] start hook services: half made");
    // Pre-initialisation's stages (20, 30) and none of the first sequence's (50 on).
    EXPECT_EQ(result.funnelStages, (std::vector<std::int32_t>{20, 30}));
    const std::string log = ReadText(folder / "run" / "data" / "log.log");
    EXPECT_NE(log.find("[Host] start hook services: half made"), std::string::npos) << log;
}

// A failed step (here the local server refusing a stored module the client could not read from
// the login's answer) ends in an error dialog, which nobody answers in batch mode: the run ends at
// once, failing with the cause, not at its frame limit.
TEST_F(ClientAppTest, AnErrorDialogEndsTheRunAtOnceWithItsCause) {
    const fs::path profiles = folder / "run" / "profiles";
    const quarnel::zeph::ProfileFiles files(profiles);
    fs::create_directories(profiles);
    bson_t document = BSON_INITIALIZER;
    bson_append_utf8(&document, "name", -1, "\xc3\x28", 2);
    korv::ProfileData stored;
    stored.Id = "local-player";
    stored.Set("Inventory", korv::Bytes(bson_get_data(&document), bson_get_data(&document) + document.len));
    bson_destroy(&document);
    files.Save(stored);

    ClientOptions options;
    options.headless = options.local = true;
    options.frames = 36'000;
    options.runFolder = (folder / "run").string();
    const ClientRunResult result = ClientApp::Run(options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_LT(result.frames, 3'000u);
    EXPECT_NE(result.failure.find("[Client] The run ended on an error dialog"), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("its module Inventory cannot be read"), std::string::npos) << result.failure;
}

TEST_F(ClientAppTest, RefusalsAndFailuresSayWhatAndWhere) {
    fs::create_directories(folder / "bare");
    std::ofstream(folder / "bare" / "configs.bin") << "x";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string err;
        bool usage;
    };
    const std::string run = " --run-folder " + (folder / "run").string();
    const std::vector<Case> cases = {
        {"--headless --fast", 2, "[Client] Unknown option \"--fast\"", true},
        {"--local", 2, "[Client] Give --headless or --window", true},
        {"--headless --frames=many", 2, "[Client] The option --frames needs a whole number of frames from 1 to 2147483647, not \"many\"",
         true},
        // 0 would be no limit for the engine: the run would never quit.
        {"--headless --local --frames 0" + run, 2,
         "[Client] The option --frames needs a whole number of frames from 1 to 2147483647, not \"0\"", true},
        // An empty run folder would put the data folder at the filesystem root.
        {"--headless --local --run-folder ''", 2, "[Client] The option --run-folder needs a value, not an empty text", true},
        {"--headless --package " + (folder / "none").string() + run, 1, (folder / "none").string(), false},
        {"--headless --package " + (folder / "bare").string() + run, 1,
         "[Host] No boot scene: " + (folder / "bare" / "resources.zip").string() + " does not exist", false},
    };
    for (const Case& c : cases) {
        const ProgramRun ran = Program(c.arguments);
        EXPECT_EQ(ran.exitCode, c.exitCode) << c.arguments << "\n" << ran.err;
        EXPECT_NE(ran.err.find(c.err), std::string::npos) << c.arguments << "\n" << ran.err;
        EXPECT_EQ(ran.err.find("usage: tamrows_client") != std::string::npos, c.usage) << c.arguments;
        // A refused command line writes nothing.
        if (c.usage) {
            EXPECT_FALSE(fs::exists(folder / "run")) << c.arguments;
        }
    }
    EXPECT_EQ(Program("--help").exitCode, 0);
}

TEST_F(ClientAppTest, AWindowWithoutADisplaySaysWhyAndWritesNoScreenshot) {
    const fs::path shot = folder / "shot.png";
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(TAMROWS_CLIENT_PATH) +
                                    " --window --local --frames 2 --screenshot " + shot.string() + " --run-folder " +
                                    (folder / "run").string() + " 2>" + (folder / "err.txt").string())
                                       .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string err = ReadText(folder / "err.txt");
    EXPECT_NE(err.find("[Window] Cannot open a 1280x720 window with a GL 3.3 core context: no display"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(shot));
}

TEST(ClientPackageTest, TheCommittedSamplePackageIsTheFreshPack) {
    const fs::path shipped = TAMROWS_SOURCE_CONTENT_DIR;
    const fs::path fresh = TAMROWS_CLIENT_PACKAGE_DIR;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fresh / "b")) names.push_back("b/" + entry.path().filename().string());
    names.push_back("resources.zip");
    std::vector<std::string> shippedNames;
    for (const auto& entry : fs::directory_iterator(shipped / "b")) shippedNames.push_back("b/" + entry.path().filename().string());
    shippedNames.push_back("resources.zip");
    std::sort(names.begin(), names.end());
    std::sort(shippedNames.begin(), shippedNames.end());
    EXPECT_EQ(shippedNames, names) << "content/b is stale: pack content/ into it again (contentpack content content)";
    for (const std::string& name : names) {
        EXPECT_TRUE(ReadText(shipped / name) == ReadText(fresh / name))
            << "content/" << name << " is stale: copy the build's package/" << name << " over it";
    }
}

// The sample's layer names, default ray-cast layers and quality levels reach the host.
TEST(ClientPackageTest, TheSampleProjectNamesItsLayersAndQualityLevels) {
    engine::host::HostOptions options;
    options.packageFolder = TAMROWS_CLIENT_PACKAGE_DIR;
    engine::host::testing::World world(options);
    const engine::view::Layers& layers = world.host().Layers();
    EXPECT_EQ(layers.IndexOf("WorldUI"), 5);
    EXPECT_EQ(layers.Name(6), "Character");
    const int unpicked = layers.IndexOf("Unpicked");
    for (int layer = 0; layer < engine::view::Layers::kCount; ++layer)
        EXPECT_EQ(layers.RayCastLayers().Contains(layer), layer != unpicked) << layer;
    engine::view::Quality& quality = world.host().Quality();
    EXPECT_EQ(quality.Count(), 2);
    quality.SetLevel(1);
    EXPECT_EQ(world.host().Quality().Name(world.host().Quality().Level()), "Low");
    EXPECT_TRUE(world.UnexpectedErrors().empty());
}

}  // namespace
}  // namespace tamrows::client
