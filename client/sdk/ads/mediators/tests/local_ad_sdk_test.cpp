/*
 * Runs a local ad SDK on the fixture's fake clock and checks what it raises, when, and from which
 * thread. The fixture subscribes to five rewarded-ad events and turns each into a text line with
 * its time, so a test compares one list that covers order and timing together. Events reach those
 * handlers only when the test thread runs the posted queue, which Step does each frame; two tests
 * move the SDK by hand with Advance and WaitIdle to look at the queue before it is drained.
 */
#include "client/sdk/ads/mediators/local_ad_sdk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/sdk/ads/mediators/tests/support/mediator_world.h"

namespace tamrows::client::testing {
namespace {

class LocalAdSdkTest : public MediatorWorld {
protected:
    void SetUp() override {
        MediatorWorld::SetUp();
        subscriptions.push_back(sdk->OnRewardedAdLoadedEvent.Subscribe(
            [this](const std::string& unit, const MaxMediatorImpl::AdInfo&) { Seen("loaded " + unit); }));
        subscriptions.push_back(sdk->OnRewardedAdDisplayedEvent.Subscribe(
            [this](const std::string&, const MaxMediatorImpl::AdInfo&) { Seen("displayed"); }));
        subscriptions.push_back(sdk->OnRewardedAdRevenuePaidEvent.Subscribe(
            [this](const std::string&, const MaxMediatorImpl::AdInfo& ad) { Seen("revenue " + ad.networkName); }));
        subscriptions.push_back(sdk->OnRewardedAdReceivedRewardEvent.Subscribe(
            [this](const std::string&, const MaxMediatorImpl::Reward&, const MaxMediatorImpl::AdInfo&) { Seen("reward"); }));
        subscriptions.push_back(sdk->OnRewardedAdHiddenEvent.Subscribe(
            [this](const std::string&, const MaxMediatorImpl::AdInfo&) { Seen("hidden"); }));
    }
    void TearDown() override {
        subscriptions.clear();
        MediatorWorld::TearDown();
    }
    // Rounding to whole tenths hides the error that adding 0.1f frame by frame leaves in the
    // clock: about 2.0 s gives 20.
    void Seen(const std::string& event) { events.push_back(event + " at " + std::to_string(std::lround(clock->now * 10))); }

    std::vector<korv::Subscription> subscriptions;
    std::vector<std::string> events;
};

TEST_F(LocalAdSdkTest, AnAdIsReadyTwoSecondsAfterItsLoadAndShowsForFive) {
    sdk->LoadRewardedAd("unit");
    RunFor(1.9f);
    EXPECT_FALSE(sdk->IsRewardedAdReady("unit"));
    EXPECT_TRUE(events.empty());
    RunFor(0.2f);
    EXPECT_TRUE(sdk->IsRewardedAdReady("unit"));
    EXPECT_FALSE(sdk->IsRewardedAdReady("other"));
    sdk->ShowRewardedAd("unit", "Chest");
    EXPECT_FALSE(sdk->IsRewardedAdReady("unit")) << "a shown ad is used up";
    RunFor(5.1f);
    // Times in tenths of a second: loaded at 2.0 s, displayed in the frame after the show
    // (2.1 s), closed 5 s later.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded unit at 20", "displayed at 22", "revenue LocalNetwork at 72",
                                                "reward at 72", "hidden at 72"}));
    for (const std::thread::id thread : postingThreads) EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(LocalAdSdkTest, EventsLeftWhenTheSdkGoesAreDropped) {
    sdk->LoadRewardedAd("unit");
    RunFor(2.1f);
    sdk->ShowRewardedAd("unit", "Chest");
    // Advance without Step leaves whatever the show posts in the queue, because only Step runs it.
    // The events are then run by hand after the SDK has gone and must reach no subscriber.
    sdk->Advance(clock->now + 10);
    sdk->WaitIdle();
    sdk.reset();
    std::vector<Posted> batch;
    batch.swap(posted);
    for (Posted& event : batch) event.event();
    EXPECT_EQ(events, (std::vector<std::string>{"loaded unit at 20"}));
}

// In lockstep the thread posts nothing while a frame runs, however late in real time the frame
// waits: what was due comes only after the release that ends the frame.
TEST_F(LocalAdSdkTest, InLockstepEventsWaitForTheFramesRelease) {
    sdk->SetLockstep(true);
    sdk->LoadRewardedAd("unit");
    sdk->Advance(clock->now + 3);
    sdk->WaitIdle();
    EXPECT_TRUE(sdk->Idle());
    {
        // The guard's scope must end before Release: the SDK's thread takes the same lock to post,
        // so holding it through WaitIdle would block both.
        const std::lock_guard guard(postedLock);
        EXPECT_TRUE(posted.empty());
    }
    EXPECT_FALSE(sdk->IsRewardedAdReady("unit"));
    sdk->Release();
    sdk->WaitIdle();
    // Ready although the loaded event is still queued: readiness does not wait for this thread to
    // run the event.
    EXPECT_TRUE(sdk->IsRewardedAdReady("unit"));
    const std::lock_guard guard(postedLock);
    EXPECT_EQ(posted.size(), 1u);
}

}  // namespace
}  // namespace tamrows::client::testing
