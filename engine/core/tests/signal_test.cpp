/*
 * Checks which listeners a signal calls when subscriptions, gates or the signal itself change,
 * above all in the middle of an emission. Listeners append short labels to a log, and the tests
 * compare that log with the expected order and often the listener count too. Handles that a
 * listener changes are declared before it, so that its lambda can capture them by reference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"

namespace engine::core {
namespace {

TEST(SignalTest, SubscriptionsDroppedOrAddedDuringEmission) {
    Signal<int> signal;
    std::vector<std::string> calls;
    Subscription b;
    Subscription d;
    Subscription self;
    Subscription a = signal.Subscribe([&](int n) {
        calls.push_back("a" + std::to_string(n));
        // Limited to the first emission, as a second pass would assign d again and replace its
        // subscription.
        if (n == 1) {
            // b is dropped before its turn, so the emission already under way must skip it.
            b.Reset();
            // A listener added during an emission waits for the next one: d2 is logged but d1 is
            // not.
            d = signal.Subscribe([&](int m) { calls.push_back("d" + std::to_string(m)); });
        }
    });
    b = signal.Subscribe([&](int n) { calls.push_back("b" + std::to_string(n)); });
    self = signal.Subscribe([&](int n) {
        calls.push_back("s" + std::to_string(n));
        // The listener ends its own subscription while it is still running, so s1 is logged and s2
        // is not.
        self.Reset();
    });
    Subscription c = signal.Subscribe([&](int n) { calls.push_back("c" + std::to_string(n)); });
    signal.Emit(1);
    signal.Emit(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "s1", "c1", "a2", "c2", "d2"}));
    // a, c and d remain.
    EXPECT_EQ(signal.ListenerCount(), 3u);
    {
        // Moving a subscription hands over the listener without ending it. The count falls only
        // when the new holder goes out of scope.
        Subscription moved = std::move(c);
        EXPECT_EQ(signal.ListenerCount(), 3u);
    }
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(SignalTest, SubscriptionMayOutliveItsSignal) {
    Subscription kept;
    {
        Signal<> signal;
        kept = signal.Subscribe([] {});
    }
    kept.Reset();
    // A second reset of an already empty handle must do nothing.
    kept.Reset();
}

TEST(SignalTest, ListenerMayDestroyOrReplaceItsSignalMidEmission) {
    std::vector<std::string> calls;
    auto signal = std::make_unique<Signal<>>();
    Subscription first = signal->Subscribe([&] {
        calls.push_back("first");
        // The signal is destroyed while its Emit is still on the stack, so the emission cannot
        // rely on the signal object to reach the remaining listeners.
        signal.reset();
    });
    Subscription second = signal->Subscribe([&] { calls.push_back("second"); });
    signal->Emit();
    EXPECT_EQ(signal, nullptr);
    // The listeners of the started emission all ran; their subscriptions end harmlessly.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    first.Reset();
    second.Reset();

    calls.clear();
    Signal<> replaced;
    Subscription swap = replaced.Subscribe([&] {
        calls.push_back("swap");
        // Assigning a new signal drops the old listeners for later emissions, yet the running one
        // still reaches the listener after this.
        replaced = Signal<>();
    });
    Subscription after = replaced.Subscribe([&] { calls.push_back("after"); });
    replaced.Emit();
    replaced.Emit();  // the fresh signal has no listeners
    EXPECT_EQ(calls, (std::vector<std::string>{"swap", "after"}));
    EXPECT_EQ(replaced.ListenerCount(), 0u);
}

TEST(SignalTest, AsleepListenersKeepTheirPlaceAndRunOnlyWhileAwake) {
    Signal<> signal;
    std::vector<std::string> calls;
    Signal<>::Gate gate;
    Subscription first = signal.Subscribe([&] {
        calls.push_back("first");
        // Woken before its turn, the gated listener runs in this same emission.
        gate.Wake();
    });
    gate = signal.SubscribeAsleep([&] {
        calls.push_back("gated");
        // Going back to sleep inside its own call limits the listener to one run for each wake.
        gate.Sleep();
    });
    Subscription last = signal.Subscribe([&] { calls.push_back("last"); });
    EXPECT_FALSE(gate.Awake());
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "gated", "last"}));
    EXPECT_FALSE(gate.Awake());

    // With only an asleep listener left the emission calls nothing; a wake and a removal keep the
    // count of awake listeners right.
    first.Reset();
    last.Reset();
    calls.clear();
    signal.Emit();
    EXPECT_TRUE(calls.empty());
    gate.Wake();
    // A repeated wake must count once, so the listener runs a single time and one sleep is enough
    // to silence it.
    gate.Wake();
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"gated"}));
    gate.Wake();
    gate.Reset();
    EXPECT_FALSE(gate.Awake());
    // The gate was reset while awake, so this wake has no listener left to bring back.
    gate.Wake();
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"gated"}));
    EXPECT_EQ(signal.ListenerCount(), 0u);
    // An ordinary listener must still be called after all the waking and removing above.
    Subscription again = signal.Subscribe([&] { calls.push_back("again"); });
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"gated", "again"}));

    // A gate may outlive its signal.
    Signal<>::Gate kept;
    {
        Signal<> gone;
        kept = gone.SubscribeAsleep([] {});
    }
    kept.Wake();
    kept.Sleep();
    kept.Reset();
}

}  // namespace
}  // namespace engine::core
