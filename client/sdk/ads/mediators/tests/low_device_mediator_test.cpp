/*
 * Checks a mediator that has no ads to show: a rewarded request opens a native dialog and grants
 * the reward once its button is pressed, while an interstitial request fails. Results arrive
 * through the reports recorded by the shared fixture, and both kinds carry the Fake type.
 */
#include "client/sdk/ads/low_device_mediator.h"

#include <gtest/gtest.h>

#include "client/sdk/ads/mediators/tests/support/mediator_world.h"
#include "client/sdk/plugins/mobile_native.h"

namespace tamrows::client::testing {
namespace {

class LowDeviceMediatorTest : public MediatorWorld {
protected:
    void SetUp() override {
        MediatorWorld::SetUp();
        // MobileNative is reached through a static instance, so it is reset on both sides of a
        // test to keep one test's dialog from the next.
        MobileNative::Reset();
        mediator.Start(reports);
    }
    void TearDown() override {
        MobileNative::Reset();
        MediatorWorld::TearDown();
    }
    LowDeviceMediator mediator;
};

TEST_F(LowDeviceMediatorTest, ARewardedShowGrantsTheRewardAfterTheDialog) {
    EXPECT_TRUE(mediator.IsRewardedAvailable());
    mediator.ShowRewarded(Placement("Chest"));
    RunFor(1);
    EXPECT_TRUE(results.empty()) << "granted before a button was pressed";
    // The button's text is there even without a locale: a dialog without one could never be closed.
    EXPECT_TRUE(logger->Contains("title Нет рекламы!; message Попробуйте позже, возможно появится!; ok Ok;"));
    MobileNative::instance()->OnButton("0");
    Step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].info.result, AdsRewardResult::UnavailableWithReward);
    EXPECT_TRUE(results[0].info.IsOk());
    EXPECT_EQ(results[0].info.networkName, "lowdevice");
    EXPECT_EQ(results[0].info.placementName, "");
    EXPECT_EQ(results[0].type, AdsType::Fake);
}

TEST_F(LowDeviceMediatorTest, InterstitialsFailAtOnceAndLoadsReportReady) {
    mediator.ShowInterstitial(Placement("Quest"));
    // No Step comes before this check, so the failure has to be reported inside ShowInterstitial
    // itself.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].info.result, AdsRewardResult::Failure);
    EXPECT_EQ(results[0].type, AdsType::Fake);
    mediator.LoadRewarded("Chest");
    EXPECT_EQ(available, 1);
    EXPECT_EQ(mediator.GetLog(), "Low memmory ads");
}

}  // namespace
}  // namespace tamrows::client::testing
