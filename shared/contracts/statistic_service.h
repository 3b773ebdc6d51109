#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/cancellation.h"
#include "shared/contracts/memory_stream.h"
#include "shared/contracts/string_dictionary.h"
#include "shared/framework/core/task.h"

// The earlier contract of the statistics service: its event record, the service and two receiver
// interfaces, and do-nothing implementations. It types the obsolete ProjectStat field of the
// billing payment requests; the game logic sends its statistics through the event-data contract.
namespace quarnel::statistic {

// This library's own device ids (same fields and meanings as ulmo::DeviceId).
struct DeviceId {
    std::optional<std::string> advertising_id;
    std::optional<std::string> android_id;
    std::optional<std::string> idfa;
    std::optional<std::string> idfv;
};

// One statistics event; the fields of ulmo::UlmoAnalyticEventModel, except that player_level is a
// plain integer (0 when not set).
struct StatisticEventModel {
    std::optional<std::string> uuid;
    std::optional<std::string> initiator;
    std::optional<std::string> app;
    std::optional<std::string> event_name;
    std::int32_t event_version = 0;
    std::optional<std::string> timestamp;
    std::optional<std::string> session_id;
    std::optional<std::string> event_location;
    std::optional<std::string> player_id;
    std::optional<std::string> platform;
    std::int32_t player_level = 0;
    std::optional<std::string> server_version;
    std::optional<std::string> app_version;
    std::optional<std::string> client_ip;
    std::shared_ptr<DeviceId> device_id;
    std::shared_ptr<StringDictionary> player_params;
    std::shared_ptr<StringDictionary> event_detail;
};

// An event already serialized by its producer. The consumer owns Data once the event is handed over.
class IStatisticEvent {
public:
    virtual ~IStatisticEvent() = default;
    virtual const std::shared_ptr<MemoryStream>& Data() const = 0;
    // The key by which the service groups events.
    virtual const std::optional<std::string>& PartitionKey() const = 0;
};

using StatisticEventPtr = std::shared_ptr<IStatisticEvent>;
using StatisticEventModelPtr = std::shared_ptr<StatisticEventModel>;

class IStatisticService {
public:
    virtual ~IStatisticService() = default;
    virtual void AddEvent(StatisticEventPtr event) = 0;
    virtual void AddEvents(const std::vector<StatisticEventPtr>& events) = 0;
    virtual void AddEvent(StatisticEventModelPtr event) = 0;
    virtual void AddEvents(const std::vector<StatisticEventModelPtr>& events) = 0;
    // Completes when the buffered events are sent.
    virtual korv::Task<void> Flush(CancellationToken cancellationToken) = 0;
    // Nothing is buffered.
    virtual bool IsEmpty() const = 0;
};

class IStatisticEventReceiver {
public:
    virtual ~IStatisticEventReceiver() = default;
    virtual void AddEvent(StatisticEventPtr event) = 0;
    virtual void AddEvents(const std::vector<StatisticEventPtr>& events) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Dispose() = 0;
};

class IStatisticsEventReceiver {
public:
    virtual ~IStatisticsEventReceiver() = default;
    virtual void AddEvent(StatisticEventModelPtr event) = 0;
    virtual void AddEvents(const std::vector<StatisticEventModelPtr>& events) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
    virtual void Dispose() = 0;
};

// Disposes the Data of every handed-over serialized event and drops model events; Flush completes
// at once and IsEmpty is always true. One shared instance; any thread.
class NullStatisticService final : public IStatisticService {
public:
    static const std::shared_ptr<NullStatisticService>& Instance();

    void AddEvent(StatisticEventPtr event) override;
    void AddEvents(const std::vector<StatisticEventPtr>& events) override;
    void AddEvent(StatisticEventModelPtr) override {}
    void AddEvents(const std::vector<StatisticEventModelPtr>&) override {}
    korv::Task<void> Flush(CancellationToken cancellationToken) override;
    bool IsEmpty() const override { return true; }
};

// Disposes the Data of every handed-over serialized event; everything else does nothing.
class NullStatisticEventReceiver final : public IStatisticEventReceiver, public IStatisticsEventReceiver {
public:
    static const std::shared_ptr<NullStatisticEventReceiver>& Instance();

    void AddEvent(StatisticEventPtr event) override;
    void AddEvents(const std::vector<StatisticEventPtr>& events) override;
    void AddEvent(StatisticEventModelPtr) override {}
    void AddEvents(const std::vector<StatisticEventModelPtr>&) override {}
    void Clear() override {}
    void Flush() override {}
    void Dispose() override {}
};

// Does nothing at all: the Data streams of handed-over events are left open.
class NullStatisticsEventReceiver final : public IStatisticEventReceiver {
public:
    static const std::shared_ptr<NullStatisticsEventReceiver>& Instance();

    void AddEvent(StatisticEventPtr) override {}
    void AddEvents(const std::vector<StatisticEventPtr>&) override {}
    void AddEvent(StatisticEventModelPtr) {}
    void AddEvents(const std::vector<StatisticEventModelPtr>&) {}
    void Clear() override {}
    void Flush() override {}
    void Dispose() override {}
};

}  // namespace quarnel::statistic
