/*
 * Checks what the do-nothing statistic services do with the events given to them. Two of them
 * dispose the event's data stream and the third leaves it open, so whether a stream is still
 * usable afterwards depends on the receiver chosen.
 */
#include "shared/contracts/statistic_service.h"

#include <gtest/gtest.h>

namespace quarnel::statistic {
namespace {

struct SerializedEvent final : IStatisticEvent {
    // Held by shared_ptr so that the test can still inspect the stream after the event was handed
    // over.
    std::shared_ptr<MemoryStream> data = std::make_shared<MemoryStream>();
    std::optional<std::string> key = "p1";
    const std::shared_ptr<MemoryStream>& Data() const override { return data; }
    const std::optional<std::string>& PartitionKey() const override { return key; }
};

TEST(NullStatistic, DisposingStubsCloseDataAndTheOtherLeavesItOpen) {
    auto a = std::make_shared<SerializedEvent>();
    auto b = std::make_shared<SerializedEvent>();
    auto c = std::make_shared<SerializedEvent>();
    auto d = std::make_shared<SerializedEvent>();
    NullStatisticService::Instance()->AddEvent(a);
    // The null entry checks that a gap in the list is tolerated. This receiver and the one below
    // differ by a single letter in their names, yet only this one closes the data.
    NullStatisticEventReceiver::Instance()->AddEvents({b, nullptr});
    NullStatisticsEventReceiver::Instance()->AddEvent(c);
    NullStatisticsEventReceiver::Instance()->AddEvents({d});
    EXPECT_TRUE(a->data->IsDisposed());
    EXPECT_TRUE(b->data->IsDisposed());
    EXPECT_FALSE(c->data->IsDisposed());
    EXPECT_FALSE(d->data->IsDisposed());
    EXPECT_THROW(a->data->Write("x"), std::logic_error);
}

TEST(NullStatistic, ServiceIsAlwaysEmptyAndFlushesAtOnce) {
    auto& service = *NullStatisticService::Instance();
    service.AddEvent(std::make_shared<StatisticEventModel>());
    EXPECT_TRUE(service.IsEmpty());
    EXPECT_TRUE(service.Flush(CancellationToken::None()).IsCompleted());
    // Each call returns the same object, which also keeps the reference taken above valid.
    EXPECT_EQ(NullStatisticService::Instance().get(), &service);
    EXPECT_EQ(StatisticEventModel{}.player_level, 0);
}

}  // namespace
}  // namespace quarnel::statistic
