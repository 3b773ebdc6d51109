/*
 * Checks that the preload bar's progress is measured against the largest remainder it has seen,
 * and that a bar without a provider counts as finished.
 */
#include "client/startup/bundler_loading_progress.h"

#include <gtest/gtest.h>

#include "client/bundles/bundler.h"
#include "client/startup/tests/support/startup_fixture.h"

namespace tamrows::client::testing {
namespace {

using BundlerLoadingProgressTest = StartupTest;

TEST_F(BundlerLoadingProgressTest, FollowsTheShareOfTheLargestRemainderThatIsDone) {
    Initialization::BundlerLoadingProgress bar;
    EXPECT_EQ(bar.progress(), 0);  // no provider: -1
    EXPECT_TRUE(bar.finished());
    auto provider = std::make_shared<BytesProvider>();
    (void)quarnel::bundler::Bundler::Initialize(provider);
    struct Case {
        std::int32_t remaining;
        float expected;
    };
    // One bar runs through all cases, so their order matters: 400 sets the largest remainder, 100
    // gives 1 - 100/400 = 0.75, 800 raises it and drops back to 0, and 200 gives 1 - 200/800.
    for (const Case& c : {Case{0, 1}, Case{400, 0}, Case{100, 0.75f}, Case{800, 0}, Case{200, 0.75f}, Case{0, 1}}) {
        provider->remaining = c.remaining;
        EXPECT_FLOAT_EQ(bar.progress(), c.expected) << c.remaining;
    }
}

}  // namespace
}  // namespace tamrows::client::testing
