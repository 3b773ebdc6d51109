#pragma once

// The start-up's behaviour over any rig's seams, as one typed test suite: the kernel's fakes
// (client/startup/tests/startup_contract_test.cpp) and the engine's adapters
// (client/engine_bridge/tests/startup_contract_test.cpp). The start-up world's recording services,
// transports and telemetry stay; the rig, made after the world's set-up and gone before its
// tear-down, installs its seams over the world's and offers:
//   void Frame(float seconds)  one frame, as in the seam contract
//   korv::Subscription SubscribeLog(handler)  the log seam's callback
//   void BeforeFirstScene(std::string name, std::function<void()> fn), AfterFirstScene(...)
//                              start hooks, each group run in the order given
//   std::string Start()        runs the start hooks; a hook that throws ends the start: the failure,
//                              naming the hook and the error, is logged as an exception through the
//                              log seam and returned, and no later hook runs. "" when every hook ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/kernel/log_collector.h"
#include "client/startup/initialization.h"
#include "client/startup/tests/support/startup_world.h"
#include "client/kernel/tests/support/support_log_records.h"

namespace tamrows::client::testing {

template <class Rig>
class StartupContractTest : public StartupWorld {
protected:
    void SetUp() override {
        StartupWorld::SetUp();
        rig.emplace();
    }
    void TearDown() override {
        rig.reset();
        StartupWorld::TearDown();
    }

    // The client's own start hooks: pre-initialisation before the first scene, then `before`,
    // and the first sequence after it.
    void AddClientStart(const std::string& before = {}, std::function<void()> hook = {}) {
        rig->BeforeFirstScene("PreInitialization", [] { Initialization::PreInitialization(); });
        if (hook) rig->BeforeFirstScene(before, std::move(hook));
        rig->AfterFirstScene("FirstInitializationSequence", [this] {
            firstStarted = true;
            first = Initialization::FirstInitializationSequence();
        });
    }

    std::optional<Rig> rig;
    std::optional<korv::Task<void>> first;
    bool firstStarted = false;
};

TYPED_TEST_SUITE_P(StartupContractTest);

TYPED_TEST_P(StartupContractTest, ANormalStartRunsTheFirstSequenceAndSendsEveryFunnelStageInOrder) {
    this->AddClientStart();
    EXPECT_EQ(this->rig->Start(), "");
    ASSERT_TRUE(this->first.has_value());
    for (int frame = 0; frame < 10 && !this->first->IsCompleted(); ++frame) this->rig->Frame(0.25f);
    ASSERT_TRUE(this->first->IsCompleted());
    this->first->GetResult();
    EXPECT_EQ(Initialization::state, InitializationState::Normal);
    EXPECT_EQ(this->FunnelStages(),
              (std::vector<std::int32_t>{20, 30, 50, 60, 70, 80, 130, 90, 100, 140, 110, 120, 150, 160, 170}));
}

// What the first sequence would start on is half made: the start ends with the hook's failure in
// the log seam and the support log, after pre-initialisation's stages and before any of the
// first sequence's.
TYPED_TEST_P(StartupContractTest, AThrowingHookBeforeTheFirstSceneEndsTheStartBeforeTheFirstSequence) {
    std::mutex lock;
    std::vector<std::string> exceptions;
    auto listening = this->rig->SubscribeLog([&](const std::string& text, const std::string&, LogType type) {
        const std::lock_guard guard(lock);
        if (type == LogType::Exception) exceptions.push_back(text);
    });
    this->AddClientStart("services", [] { throw std::runtime_error("half made"); });
    const std::string failure = this->rig->Start();
    EXPECT_NE(failure.find("services"), std::string::npos) << failure;
    EXPECT_NE(failure.find("half made"), std::string::npos) << failure;
    EXPECT_EQ(exceptions, std::vector<std::string>{failure});
    EXPECT_FALSE(this->firstStarted);
    EXPECT_EQ(std::count(this->services->calls.begin(), this->services->calls.end(), "LoadingScreen"), 0);
    EXPECT_EQ(this->FunnelStages(), (std::vector<std::int32_t>{20, 30}));
    LogCollector::Shutdown();
    std::ifstream file(LogCollector::GetFileName(false), std::ios::binary);
    const std::string log{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    EXPECT_EQ(SupportLogRecords(log, 'X', failure), 1u) << log;
}

REGISTER_TYPED_TEST_SUITE_P(StartupContractTest, ANormalStartRunsTheFirstSequenceAndSendsEveryFunnelStageInOrder,
                            AThrowingHookBeforeTheFirstSceneEndsTheStartBeforeTheFirstSequence);

}  // namespace tamrows::client::testing
