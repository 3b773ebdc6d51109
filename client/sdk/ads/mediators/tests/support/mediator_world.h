#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/kernel/local_storage.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/sdk/ads/mediators/ads_mediator_reports.h"
#include "client/sdk/ads/mediators/local_ad_sdk.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {

// The kernel on a fake engine clock with local storage in a temporary folder, a request sender
// that records requests and answers them on demand, and a local ad SDK whose events are posted
// (from its own thread) to a queue this thread drains after each frame, as the controller's
// hand-over does. Step moves engine time, hands it to the SDK, runs the frame, waits for the
// SDK's thread and runs what it posted. The mediator's reports are recorded.
class MediatorWorld : public KernelTest {
protected:
    struct Posted {
        std::thread::id thread;
        std::function<void()> event;
    };
    struct Result {
        WatchedAdInfo info;
        AdsType type;
    };

    void SetUp() override {
        KernelTest::SetUp();
        Engine::SetFolders(folders);
        LocalStorage::Unload();
        sender = korv::testing::FakeRequestSender::Install();
        sdk = std::make_shared<LocalAdSdk>([this](std::function<void()> event) {
            const std::lock_guard guard(postedLock);
            posted.push_back({std::this_thread::get_id(), std::move(event)});
        });
        available = 0;
        results.clear();
        postingThreads.clear();
        reports.adsAvailable = [this] { ++available; };
        reports.result = [this](WatchedAdInfo info, AdsType type) { results.push_back({std::move(info), type}); };
    }
    void TearDown() override {
        sdk.reset();
        korv::IRequestSender::SetCurrent(nullptr);
        LocalStorage::Unload();
        KernelTest::TearDown();
    }

    // One frame `seconds` after the last.
    void Step(float seconds = 0.1f) {
        clock->now += seconds;
        clock->delta = seconds;
        ++clock->frames;
        sdk->Advance(clock->now);
        schedule().Update();
        sdk->WaitIdle();
        std::vector<Posted> batch;
        {
            const std::lock_guard guard(postedLock);
            batch.swap(posted);
        }
        for (Posted& event : batch) {
            postingThreads.push_back(event.thread);
            event.event();
        }
    }
    // Frames of 0.1 s for `seconds`.
    void RunFor(float seconds) {
        for (float elapsed = 0; elapsed < seconds - 0.05f; elapsed += 0.1f) Step();
    }
    // The engine times of the SDK calls of that name.
    std::vector<double> CallTimes(const std::string& name) const {
        std::vector<double> times;
        for (const LocalAdSdk::Call& call : sdk->Calls()) {
            if (call.name == name) times.push_back(call.time);
        }
        return times;
    }
    void AnswerRequests() {
        while (!sender->pending.empty()) sender->Answer(korv::SharedMessage());
    }
    static std::shared_ptr<configs::AdvertisementData> Placement(const std::string& name) {
        auto data = std::make_shared<configs::AdvertisementData>();
        data->placement = name;
        return data;
    }

    std::shared_ptr<TempFolders> folders = std::make_shared<TempFolders>();
    std::shared_ptr<korv::testing::FakeRequestSender> sender;
    std::shared_ptr<LocalAdSdk> sdk;
    AdsMediatorReports reports;
    std::int32_t available = 0;
    std::vector<Result> results;
    std::mutex postedLock;
    std::vector<Posted> posted;
    std::vector<std::thread::id> postingThreads;
};

}  // namespace tamrows::client::testing
