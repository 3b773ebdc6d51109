/*
 * Drives DelayedTransportProtocol over a recording transport and checks how long its calls wait
 * and what reaches the wrapped target. The first test injects a delay that completes at once and
 * logs its milliseconds, so the order of the waits can be read from a trace. The second keeps the
 * default delay and moves time by hand with Frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/kernel/delayed_transport_protocol.h"
#include "client/kernel/tests/support/kernel_fixture.h"
#include "client/kernel/tests/support/recording_transport.h"
#include "shared/framework/core/shared_logic_exception.h"

namespace tamrows::client::testing {
namespace {

class DelayedTransportProtocolTest : public KernelTest {
protected:
    // Records each wait in the trace and completes it at once.
    DelayedTransportProtocol::Delay RecordingDelay() {
        return [this](std::chrono::milliseconds delay) {
            trace.push_back("wait " + std::to_string(delay.count()));
            return korv::Task<void>::Completed();
        };
    }
    void Traced(const std::string& step) { trace.push_back(step + " " + std::to_string(target->sent.size())); }

    std::shared_ptr<RecordingTransport> target = std::make_shared<RecordingTransport>();
    std::vector<std::string> trace;
};

TEST_F(DelayedTransportProtocolTest, SettingOf500DelaysOperationsBy100AndReceivesBy500) {
    auto delayed = DelayedTransportProtocol::ForFakeRequestDelay(500, target, RecordingDelay());
    // Both settings tried in this test fit a fifth in whole milliseconds: 500 gives 100, and 9
    // gives 1 in the last line.
    EXPECT_EQ(delayed->sendDelay, 100);
    EXPECT_EQ(delayed->recieveDelay, 500);
    delayed->Connect().GetResult();
    EXPECT_EQ(target->connects, 1);
    delayed->Send(std::make_shared<korv::SharedMessage>()).GetResult();
    Traced("sent");
    auto incoming = std::make_shared<korv::SharedMessage>();
    incoming->Id = 4;
    target->Push(incoming);
    EXPECT_EQ(delayed->Receive({}).GetResult(), incoming);
    delayed->Close().GetResult();
    EXPECT_EQ(target->closes, 1);
    // Connect, Send and Close each wait 100 and Receive waits 500. The "sent 1" entry follows the
    // second wait because the target's count is read once Send has finished.
    EXPECT_EQ(trace, (std::vector<std::string>{"wait 100", "wait 100", "sent 1", "wait 500", "wait 100"}));
    EXPECT_EQ(DelayedTransportProtocol::ForFakeRequestDelay(9, target)->sendDelay, 1);
}

TEST_F(DelayedTransportProtocolTest, WaitsOnEngineTimeAndPassesFailuresAndPropertiesThrough) {
    DelayedTransportProtocol delayed(100, 500, target);
    auto sending = delayed.Send(std::make_shared<korv::SharedMessage>());
    Frame(0.05f);
    EXPECT_TRUE(target->sent.empty());
    // 0.05 + 0.06 = 0.11 s passes the 100 ms wait. The receive below is judged likewise: 0.4 s is
    // short of 500 ms and 0.51 s is past it.
    Frame(0.06f);
    EXPECT_EQ(target->sent.size(), 1u);
    EXPECT_TRUE(sending.IsCompleted());

    auto receiving = delayed.Receive({});
    target->Push(std::make_shared<korv::SharedMessage>());
    Frame(0.4f);
    EXPECT_FALSE(receiving.IsCompleted());
    Frame(0.11f);
    EXPECT_TRUE(receiving.IsCompleted());

    target->failNextSend = std::make_exception_ptr(korv::UnexpectedDisconnectException());
    auto failing = delayed.Send(std::make_shared<korv::SharedMessage>());
    Frame(0.2f);
    EXPECT_THROW(failing.GetResult(), korv::UnexpectedDisconnectException);

    target->country = "RU";
    target->isConnected = true;
    EXPECT_TRUE(delayed.connected());
    EXPECT_EQ(delayed.geoCountry(), "RU");
    EXPECT_EQ(delayed.slPackageId(), "pkg-1");
    EXPECT_EQ(delayed.dataHash(), "data-1");
}

}  // namespace
}  // namespace tamrows::client::testing
