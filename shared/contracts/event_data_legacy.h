#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/contracts/string_dictionary.h"

// The older generation of the event-data contract: its own analytics record and device ids, its
// own Priority and the non-generic receiver and service with do-nothing stubs. Still carried by
// the billing payment requests. Its records are plain: no value equality, text form or copy rule.
namespace quarnel::ulmo::client {

struct DeviceId {
    std::optional<std::string> advertising_id;
    std::optional<std::string> android_id;
    std::optional<std::string> idfa;
    std::optional<std::string> idfv;
};

// The same seventeen fields as UlmoAnalyticEventModel, with this generation's DeviceId.
struct UlmoEventModel {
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
    std::optional<std::int32_t> player_level;
    std::optional<std::string> server_version;
    std::optional<std::string> app_version;
    std::optional<std::string> client_ip;
    std::shared_ptr<DeviceId> device_id;
    std::shared_ptr<StringDictionary> player_params;
    std::shared_ptr<StringDictionary> event_detail;
};

enum class Priority : std::int32_t {
    Normal = 0,
    High = 1,
};

class IUlmoEventReceiver {
public:
    virtual ~IUlmoEventReceiver() = default;
    virtual void AddEvent(Priority priority, std::shared_ptr<UlmoEventModel> ulmoEvent) = 0;
    virtual void AddEvents(Priority priority, const std::vector<std::shared_ptr<UlmoEventModel>>& events) = 0;
    virtual void Clear() = 0;
    virtual void Flush() = 0;
};

class IUlmoEventsService {
public:
    virtual ~IUlmoEventsService() = default;
    virtual void AddEvent(Priority priority, std::shared_ptr<UlmoEventModel> ulmoEvent) = 0;
    virtual void AddEvents(Priority priority, const std::vector<std::shared_ptr<UlmoEventModel>>& events) = 0;
};

// Accepts every call and drops it. One shared instance; any thread.
class NullUlmoEventReceiver final : public IUlmoEventReceiver {
public:
    static const std::shared_ptr<NullUlmoEventReceiver>& Instance() {
        static const std::shared_ptr<NullUlmoEventReceiver> instance = std::make_shared<NullUlmoEventReceiver>();
        return instance;
    }
    void AddEvent(Priority, std::shared_ptr<UlmoEventModel>) override {}
    void AddEvents(Priority, const std::vector<std::shared_ptr<UlmoEventModel>>&) override {}
    void Clear() override {}
    void Flush() override {}
};

// Accepts every call and drops it. One shared instance; any thread.
class NullUlmoEventsService final : public IUlmoEventsService {
public:
    static const std::shared_ptr<NullUlmoEventsService>& Instance() {
        static const std::shared_ptr<NullUlmoEventsService> instance = std::make_shared<NullUlmoEventsService>();
        return instance;
    }
    void AddEvent(Priority, std::shared_ptr<UlmoEventModel>) override {}
    void AddEvents(Priority, const std::vector<std::shared_ptr<UlmoEventModel>>&) override {}
};

}  // namespace quarnel::ulmo::client
