#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/contracts/event_data_models.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

class StatEventDetailBuilder;

// The player facts of a flat statistics record: who the player is and what they hold at the
// moment of the event. Members left at their type's default are not written. Not used alone.
class StatEventBaseOld {
public:
    // 24 hexadecimal digits of a new BSON object id.
    std::optional<std::string> uuid;
    // Game time of the event in milliseconds since the Unix epoch.
    double timestamp = 0;
    // BuildVersion::fullVersion of the running build.
    std::optional<std::string> app_version;
    bool cheater = false;
    std::optional<std::string> player_id;
    // The profile's creation time in milliseconds since the epoch.
    double install_timestamp = 0;
    std::optional<std::string> install_app_version;
    std::int32_t player_level = 0;
    // Item id of the current scene, 0 when none.
    std::int32_t player_location = 0;
    float energy_after = 0;
    float cash_after = 0;
    float money_after = 0;
    std::int32_t session = 0;
    // The player's lifetime payment value.
    double ltv = 0;
    std::optional<std::string> platform;
    // "cn" in the partner edition (BuildVersion::Chinese), else "ww"; set by construction.
    std::optional<std::string> server_region;

protected:
    StatEventBaseOld();

    BOOST_DESCRIBE_CLASS(StatEventBaseOld, (), (uuid, timestamp, app_version, cheater, player_id, install_timestamp,
                                                install_app_version, player_level, player_location, energy_after,
                                                cash_after, money_after, session, ltv, platform, server_region),
                         (), ())
};

// The flat statistics record of one event, the older of the two forms every statistics event
// leaves the shared logic in. The event-data services receive it as a project event and write it
// as { "event" : "stat.events", "data" : { ...record... } }. Filled by its StatEvent until sent;
// read-only afterwards, so a sender may serialize it on another thread.
class StatEventOld final : public StatEventBaseOld, public quarnel::ulmo::IProjectEvent {
public:
    // The "event" member of the written document.
    static constexpr const char* EventName = "stat.events";

    // Base construction only (sets server_region).
    StatEventOld() = default;
    StatEventOld(std::optional<std::string> type, std::optional<std::string> action)
        : event_type(std::move(type)), event_action(std::move(action)) {}

    // The event's type ("Resource", "Session", "IAP", "Event", ...).
    std::optional<std::string> event_type;
    // The event's action ("Award", "Spend", "SessionStart", ...), not migrated.
    std::optional<std::string> event_action;
    // A JSON object text of detail fields, or one plain text.
    std::optional<std::string> event_detail;
    float amount = 0;
    float amount_after = 0;
    std::optional<std::string> item_type;
    std::int32_t item_id = 0;
    std::int32_t item_extra_id = 0;
    std::optional<std::string> source_type;
    std::int32_t source_id = 0;
    std::int32_t source_extra_id = 0;
    std::optional<std::string> source_detail;
    std::optional<std::string> payment_package;
    std::optional<std::string> payment_currency;
    float payment_tax = 0;
    std::optional<std::string> transaction_id;
    float item_cost = 0;
    float x = 0;
    float y = 0;
    // Never set by the shared logic.
    float expeditions_after = 0;

    // A new detail builder whose target is this record.
    StatEventDetailBuilder DetailBuilder();

    // Appends the record's JSON document (relaxed extended JSON, no indentation) to the stream:
    // "event" with "stat.events", then "data" with the record written by the object serializer (this
    // class's members first, then the player facts). Writer or stream failures pass to the caller.
    void Serialize(quarnel::MemoryStream& stream) const override;
    // The same document as text.
    std::string ToJson() const;

    BOOST_DESCRIBE_CLASS(StatEventOld, (StatEventBaseOld),
                         (event_type, event_action, event_detail, amount, amount_after, item_type, item_id,
                          item_extra_id, source_type, source_id, source_extra_id, source_detail, payment_package,
                          payment_currency, payment_tax, transaction_id, item_cost, x, y, expeditions_after),
                         (), ())
};

// The shape of a purchase statistics record; nothing in the shared logic creates one.
class StatEventPurchasingTemplate final : public StatEventBaseOld {
public:
    StatEventPurchasingTemplate() = default;
    std::optional<std::string> event_type;

    BOOST_DESCRIBE_CLASS(StatEventPurchasingTemplate, (StatEventBaseOld), (event_type), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::StatEventBaseOld> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties =
        korv::Members("uuid", "timestamp", "app_version", "cheater", "player_id", "install_timestamp",
                      "install_app_version", "player_level", "player_location", "energy_after", "cash_after",
                      "money_after", "session", "ltv", "platform", "server_region");
};
template <>
struct korv::SerializationTraits<tamrows::StatEventOld> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties =
        korv::Members("event_type", "event_action", "event_detail", "amount", "amount_after", "item_type", "item_id",
                      "item_extra_id", "source_type", "source_id", "source_extra_id", "source_detail",
                      "payment_package", "payment_currency", "payment_tax", "transaction_id", "item_cost", "x", "y",
                      "expeditions_after");
};
template <>
struct korv::SerializationTraits<tamrows::StatEventPurchasingTemplate> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
    static constexpr auto properties = korv::Members("event_type");
};
