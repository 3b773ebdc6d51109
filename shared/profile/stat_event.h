#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/contracts/event_data_models.h"
#include "shared/framework/core/config_ids.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/game_item_base.h"
#include "shared/framework/serialization/serialization.h"
#include "shared/profile/platform_store.h"
#include "shared/profile/stat_event_detail_builder.h"
#include "shared/profile/stat_event_old.h"
#include "shared/profile/xsolla_purchase.h"

namespace tamrows {

// One analytics event of the shared game logic, built once through the fluent setters and filling
// two records at the same time: the flat record (StatEventOld, its detail one JSON text) and the
// event-service record (UlmoAnalyticEventModel, its detail a text dictionary, with the player's
// facts). Send hands both to the event-data services: inside a profile-updating request scope they
// are queued and leave after the profile has been saved, elsewhere they go at once to the global
// statistics sink. Built and sent once, on the thread running the request; setters after Build are
// not supported.
class StatEvent {
public:
    using Clock = std::chrono::system_clock;

    // type, action (migrated into event_name unless isSharedEvent) and event_version; copies the
    // player facts when a profile is current (reading its modules read-only; a module the profile
    // cannot provide fails the construction with the profile's error).
    StatEvent(std::string type, std::string action, bool isSharedEvent, std::int32_t version);
    // Type "Event", not shared, version 1.
    explicit StatEvent(std::string action);
    StatEvent(StatEvent&&) noexcept = default;
    StatEvent& operator=(StatEvent&&) noexcept = default;

    // Detail fields: each appends the pair to the flat detail document (creating it on first use)
    // and sets its text in the event-service detail (a later value replaces an earlier one there).
    StatEvent& Field(std::string_view key, std::int32_t value);
    StatEvent& Field(std::string_view key, std::string_view value);
    StatEvent& Field(std::string_view key, const std::string& value) { return Field(key, std::string_view(value)); }
    StatEvent& Field(std::string_view key, const char* value) {
        return Field(key, value ? std::string_view(value) : std::string_view());
    }
    // A null text is written as the empty string.
    StatEvent& Field(std::string_view key, const std::optional<std::string>& value) {
        return Field(key, value ? std::string_view(*value) : std::string_view());
    }
    StatEvent& Field(std::string_view key, double value);
    // As text in the statistics date format.
    StatEvent& Field(std::string_view key, korv::Timestamp timestamp);
    StatEvent& Field(std::string_view key, Clock::time_point timestamp);
    // The value written by the framework serializer into the flat detail; its strict JSON text in
    // the event-service detail.
    template <class T>
    StatEvent& FieldJson(std::string_view key, const T& value) {
        Builder().FieldJson(key, value);
        SetDetail(key, korv::Serialization::SerializeToString(value, true));
        return *this;
    }
    // The stacks' strict JSON text as a text field (any serializable list of item stacks).
    template <class TStacks>
    StatEvent& FieldForAdmin(std::string_view key, const TStacks& stacks) {
        return Field(key, korv::Serialization::SerializeToString(stacks, true));
    }
    // Drops the detail document written so far (its pairs stay in the event-service detail) and
    // makes the text the flat detail; "info" in the event-service detail.
    StatEvent& DetailSingle(const std::optional<std::string>& value);
    // DetailSingle of the value's default JSON text.
    template <class T>
    StatEvent& DetailJsonSingle(const T& value) {
        return DetailSingle(korv::Serialization::ToJsonString(value));
    }
    // As DetailSingle with the decimal text; "value" in the event-service detail.
    StatEvent& ValueSingle(std::int32_t value);

    // Item and source members: each sets the flat member and the event-service detail key of the
    // same name (the source detail is not in the dictionary).
    StatEvent& SetItem(korv::ItemId item);
    StatEvent& SetItemExtra(std::int32_t extra);
    // The item's id (0 for none), then the extra id.
    StatEvent& SetItem(const korv::GameItemBase* item, std::int32_t extra);
    // A config component (any type with an owner item and a fileId): the owner's id and the file
    // id, 0 and 0 when the component is missing.
    template <class TComponent>
        requires requires(const TComponent& component) {
            component.fileId;
            component.owner;
        }
    StatEvent& SetItem(const TComponent* component) {
        SetItem(component && component->owner ? component->owner->itemId : korv::ItemId::None);
        return SetItemExtra(component ? static_cast<std::int32_t>(component->fileId) : 0);
    }
    // Any config object: a component (a config object that is not an item and tags its sources,
    // ISourceTag) as SetItem of a component, an item by SetItem of its id only; nothing for null.
    StatEvent& SetItemOrComponent(const korv::GameItemOrComponent* item);
    StatEvent& SetItemType(const std::optional<std::string>& itemType);
    StatEvent& SetItem(const std::optional<std::string>& itemType, korv::ItemId itemId, std::int32_t itemExtraId);
    StatEvent& SetSource(const std::optional<std::string>& sourceType, korv::ItemId sourceId, std::int32_t sourceExtraId,
                         const std::optional<std::string>& sourceDetail);
    StatEvent& SetSource(const std::optional<std::string>& sourceType, korv::ItemId sourceId, korv::FileId sourceExtraId) {
        return SetSource(sourceType, sourceId, static_cast<std::int32_t>(sourceExtraId), std::nullopt);
    }
    // The item's id (0 when missing), extra 0.
    StatEvent& SetSource(const std::optional<std::string>& sourceType, const korv::GameItemBase* item);
    // A config component: the owner's id and the file id, 0 when missing.
    template <class TComponent>
        requires requires(const TComponent& component) {
            component.fileId;
            component.owner;
        }
    StatEvent& SetSource(const std::optional<std::string>& sourceType, const TComponent* component) {
        return SetSource(sourceType, component && component->owner ? component->owner->itemId : korv::ItemId::None,
                         component ? component->fileId : korv::FileId::None);
    }

    // Amounts and payments.
    StatEvent& Amount(float amount);
    StatEvent& Amount(std::int32_t amount, std::int32_t after);
    StatEvent& SetItemCost(float itemCost);
    StatEvent& PaymentInfo(const std::optional<std::string>& currency, float tax);
    StatEvent& TransactionId(const std::optional<std::string>& transactionId);
    // payment_package = purchaseId; "payment_store_id" = pricepointId ("" when null).
    StatEvent& PaymentPackageRaw(const std::optional<std::string>& purchaseId,
                                 const std::optional<std::string>& pricepointId);
    // The payment package of a purchase (TPurchase: the economy's purchase interface, whose
    // static StoreIdOf reads a price point's store id): payment_package = the purchase's id, or
    // the price point's store id when there is no purchase or its id is null; "payment_package" =
    // the purchase's id (null without one); "payment_store_id" = the price point's store id (null
    // without one). A null price point is asked of the purchase (GetPricepoint).
    template <class TPurchase, class TPricepoint>
    StatEvent& PaymentPackage(const TPurchase* purchase, const TPricepoint* pricepoint) {
        std::optional<std::string> id = purchase ? purchase->purchaseId() : std::nullopt;
        if (pricepoint != nullptr || purchase == nullptr) return PaymentPackageOf(std::move(id), TPurchase::StoreIdOf(pricepoint));
        const auto own = purchase->GetPricepoint();
        return PaymentPackageOf(std::move(id), TPurchase::StoreIdOf(own.get()));
    }
    // PaymentPackage without a price point: the purchase's own.
    template <class TPurchase>
    StatEvent& PaymentPackage(const TPurchase* purchase, std::nullptr_t) {
        using Pricepoint = typename decltype(purchase->GetPricepoint())::element_type;
        return PaymentPackage(purchase, static_cast<const Pricepoint*>(nullptr));
    }
    // The fields of PaymentPackage from the purchase id and the store id.
    StatEvent& PaymentPackageOf(std::optional<std::string> purchaseId, std::optional<std::string> storeId);
    // A web-shop payment: payment_package = packageId; "payment_package" and
    // "extension_package_id" = xsollaId, "payment_store_id" = packageId, "base_price" = the base
    // price in currency units as invariant number text. Nothing for null.
    StatEvent& XsollaPayment(const XsollaPurchase* purchase);
    // Event-service detail only.
    StatEvent& PaymentProvider(const std::optional<std::string>& provider);
    StatEvent& GrossUsdAmount(float usdGross);

    // Position and device facts.
    StatEvent& SetPosition(float x, float y);
    StatEvent& SetThermalState(std::int32_t thermalState);
    StatEvent& SetMemoryOS(float memoryOS);
    // "chain_complete" = "0" when isOnChain, else "1"; "chain_name"; "chain_element_id".
    StatEvent& SetChainInfo(bool isOnChain, const std::optional<std::string>& chainName, std::int32_t index);
    // Replaces the record's initiator ("server_client" by default).
    StatEvent& SetInitiator(const std::optional<std::string>& initiator);
    // Fluent separators: the event itself.
    StatEvent& DetailBuilder() { return *this; }
    StatEvent& Build() { return *this; }

    // Closes the flat detail document (when one was started) into event_detail and hands out both
    // records.
    void Build(std::shared_ptr<StatEventOld>& oldFormat, std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel>& newFormat);
    // Queues the event on the current profile-updating scope (a read-only one drops it), or else
    // sends it through the current shared-logic object's global statistics (dropped before its
    // Init or when the current object is not the game's); then offers ToDebugString to the
    // profile's debug log.
    void Send();
    // "StatEvent {name: ..., time: ..., player: ..., location: ..., platform: ..., level: ...,
    // server_version: ..., app_version: ..., details: [key: value, ...]}".
    std::string ToDebugString() const;

    // "se_trw_" then the name with each upper-case letter lowered and preceded by "_" (except as
    // the first character), spaces dropped, everything else copied.
    static std::string MigrateName(std::string_view oldName);
    // "android", "ios", "msstore" or "Unknown" (anything but a single known store).
    static std::string ConvertPlatform(PlatformStore oldPlatform);
    // The round-trip ISO 8601 text of a UTC time: "1970-01-01T00:00:00.0000000Z".
    static std::string ToStatSpecificDateTimeFormat(korv::Timestamp t);
    static std::string ToStatSpecificDateTimeFormat(Clock::time_point d);

    const StatEventOld& oldFormat() const noexcept { return *oldFormat_; }
    const quarnel::ulmo::UlmoAnalyticEventModel& newFormat() const noexcept { return *newFormat_; }

private:
    StatEventDetailBuilder& Builder();
    void SetDetail(std::string_view key, std::optional<std::string> text);
    void CopyPlayerFacts();

    std::shared_ptr<StatEventOld> oldFormat_;
    std::shared_ptr<quarnel::ulmo::UlmoAnalyticEventModel> newFormat_;
    StatEventDetailBuilder detailBuilder;
};

}  // namespace tamrows
