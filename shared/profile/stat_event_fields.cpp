/*
 * Records the facts of a statistics event in two forms side by side: the flat record behind
 * oldFormat_ and the text entries of newFormat_->event_detail. Facts that have a member in the
 * flat record are assigned to it directly, while free-form fields go through detailBuilder, whose
 * document reaches the flat event_detail only through its Build. Some setters write to just one of
 * the forms. The setters return the event itself, so calls can be chained.
 */
#include "shared/contracts/string_dictionary.h"
#include "shared/profile/detail/invariant_number.h"
#include "shared/profile/source_tag.h"
#include "shared/profile/stat_event.h"

namespace tamrows {
namespace {

std::string Decimal(std::int32_t value) { return std::to_string(value); }
std::string Decimal(korv::ItemId value) { return std::to_string(static_cast<std::int32_t>(value)); }

}  // namespace

// Opens the flat detail document on first use, so an event without free-form fields never has a
// builder. After DetailSingle or ValueSingle has dropped the builder, a later Field starts an
// empty document here, and building that one replaces the single text.
StatEventDetailBuilder& StatEvent::Builder() {
    if (!detailBuilder.exists()) detailBuilder = oldFormat_->DetailBuilder();
    return detailBuilder;
}

void StatEvent::SetDetail(std::string_view key, std::optional<std::string> text) {
    newFormat_->event_detail->Set(std::string(key), std::move(text));
}

// The forms differ in type: Field("level", 7) adds the number 7 to the flat document but the text
// "7" to the new form.
StatEvent& StatEvent::Field(std::string_view key, std::int32_t value) {
    Builder().Field(key, value);
    SetDetail(key, Decimal(value));
    return *this;
}

StatEvent& StatEvent::Field(std::string_view key, std::string_view value) {
    Builder().Field(key, value);
    SetDetail(key, std::string(value));
    return *this;
}

StatEvent& StatEvent::Field(std::string_view key, double value) {
    Builder().Field(key, value);
    SetDetail(key, detail::InvariantNumberText(value));
    return *this;
}

StatEvent& StatEvent::Field(std::string_view key, korv::Timestamp timestamp) {
    return Field(key, ToStatSpecificDateTimeFormat(timestamp));
}

StatEvent& StatEvent::Field(std::string_view key, Clock::time_point timestamp) {
    return Field(key, ToStatSpecificDateTimeFormat(timestamp));
}

StatEvent& StatEvent::DetailSingle(const std::optional<std::string>& value) {
    // Drops the pairs collected so far for the flat record, because a builder left in place would
    // overwrite the plain text when built. Entries already set in the new form are not removed.
    detailBuilder = StatEventDetailBuilder();
    oldFormat_->event_detail = value;
    SetDetail("info", value);
    return *this;
}

// ValueSingle(3) makes "3" the whole flat detail and adds a "value" entry with the same text to
// the new form. As in DetailSingle, the builder has to go first.
StatEvent& StatEvent::ValueSingle(std::int32_t value) {
    detailBuilder = StatEventDetailBuilder();
    oldFormat_->event_detail = Decimal(value);
    SetDetail("value", Decimal(value));
    return *this;
}

StatEvent& StatEvent::SetItem(korv::ItemId item) {
    oldFormat_->item_id = static_cast<std::int32_t>(item);
    SetDetail("item_id", Decimal(item));
    return *this;
}

StatEvent& StatEvent::SetItemExtra(std::int32_t extra) {
    oldFormat_->item_extra_id = extra;
    SetDetail("item_extra_id", Decimal(extra));
    return *this;
}

// A null item is recorded as ItemId::None, so it overwrites an item set earlier in the flat
// record. SetItemOrComponent differs: on null it changes nothing.
StatEvent& StatEvent::SetItem(const korv::GameItemBase* item, std::int32_t extra) {
    SetItem(item ? item->itemId : korv::ItemId::None);
    return SetItemExtra(extra);
}

StatEvent& StatEvent::SetItemOrComponent(const korv::GameItemOrComponent* item) {
    if (item == nullptr) return *this;
    // A config item sets the id alone, so an extra id set earlier stays in the flat record. A
    // component below supplies both.
    if (const auto* configItem = dynamic_cast<const korv::GameItemBase*>(item)) return SetItem(configItem->itemId);
    // This casts sideways to an interface, so an object that does not implement ISourceTag gives
    // null and the event stays as it was.
    if (const auto* component = dynamic_cast<const ISourceTag*>(item)) {
        SetItem(korv::ItemId(component->sourceId()));
        return SetItemExtra(component->sourceExtra());
    }
    return *this;
}

StatEvent& StatEvent::SetItemType(const std::optional<std::string>& itemType) {
    oldFormat_->item_type = itemType;
    SetDetail("item_type", itemType);
    return *this;
}

StatEvent& StatEvent::SetItem(const std::optional<std::string>& itemType, korv::ItemId itemId, std::int32_t itemExtraId) {
    SetItemType(itemType);
    SetItem(itemId);
    return SetItemExtra(itemExtraId);
}

// The type and both ids go to both forms, but sourceDetail goes to the flat record only.
StatEvent& StatEvent::SetSource(const std::optional<std::string>& sourceType, korv::ItemId sourceId,
                                std::int32_t sourceExtraId, const std::optional<std::string>& sourceDetail) {
    StatEventOld& flat = *oldFormat_;
    flat.source_type = sourceType;
    flat.source_detail = sourceDetail;
    flat.source_id = static_cast<std::int32_t>(sourceId);
    flat.source_extra_id = sourceExtraId;
    SetDetail("source_type", sourceType);
    SetDetail("source_id", Decimal(sourceId));
    SetDetail("source_extra_id", Decimal(sourceExtraId));
    return *this;
}

StatEvent& StatEvent::SetSource(const std::optional<std::string>& sourceType, const korv::GameItemBase* item) {
    // The 0 and nullopt also clear an extra id and detail that an earlier call left in the flat
    // record.
    return SetSource(sourceType, item ? item->itemId : korv::ItemId::None, 0, std::nullopt);
}

StatEvent& StatEvent::Amount(float amount) {
    oldFormat_->amount = amount;
    SetDetail("amount", detail::InvariantNumberText(amount));
    return *this;
}

StatEvent& StatEvent::Amount(std::int32_t amount, std::int32_t after) {
    Amount(static_cast<float>(amount));
    oldFormat_->amount_after = static_cast<float>(after);
    // The float overload above has already set an "amount" text made from the float; this one
    // passes the integer's own digits. For 16777217, which has no exact float, the flat record
    // holds 16777216 while this text still reads 16777217.
    SetDetail("amount", Decimal(amount));
    SetDetail("amount_after", Decimal(after));
    return *this;
}

StatEvent& StatEvent::SetItemCost(float itemCost) {
    oldFormat_->item_cost = itemCost;
    SetDetail("item_cost", detail::InvariantNumberText(itemCost));
    return *this;
}

StatEvent& StatEvent::PaymentInfo(const std::optional<std::string>& currency, float tax) {
    oldFormat_->payment_currency = currency;
    oldFormat_->payment_tax = tax;
    SetDetail("payment_currency", currency);
    SetDetail("payment_tax", detail::InvariantNumberText(tax));
    return *this;
}

StatEvent& StatEvent::TransactionId(const std::optional<std::string>& transactionId) {
    oldFormat_->transaction_id = transactionId;
    SetDetail("transaction_id", transactionId);
    return *this;
}

StatEvent& StatEvent::PaymentPackageRaw(const std::optional<std::string>& purchaseId,
                                        const std::optional<std::string>& pricepointId) {
    oldFormat_->payment_package = purchaseId;
    SetDetail("payment_package", purchaseId);
    // A missing price point is passed on as empty text, whereas a missing purchase id stays
    // nullopt.
    SetDetail("payment_store_id", pricepointId.value_or(std::string()));
    return *this;
}

StatEvent& StatEvent::PaymentPackageOf(std::optional<std::string> purchaseId, std::optional<std::string> storeId) {
    // The flat record has one package member for two ids, so the store id stands in when there is
    // no purchase id: nullopt and "s1" give "s1". This must run before the moves below, which take
    // the strings out of both parameters.
    oldFormat_->payment_package = purchaseId ? purchaseId : storeId;
    SetDetail("payment_package", std::move(purchaseId));
    SetDetail("payment_store_id", std::move(storeId));
    return *this;
}

StatEvent& StatEvent::XsollaPayment(const XsollaPurchase* purchase) {
    if (purchase == nullptr) return *this;
    // The forms name the package differently: the flat record takes packageId, while the new form
    // has xsollaId under "payment_package" and packageId under "payment_store_id".
    oldFormat_->payment_package = purchase->packageId;
    SetDetail("payment_package", purchase->xsollaId);
    SetDetail("payment_store_id", purchase->packageId);
    SetDetail("extension_package_id", purchase->xsollaId);
    // Converts cents to whole currency units, so 250 becomes 2.5.
    SetDetail("base_price", detail::InvariantNumberText(purchase->basePriceCents * 0.01));
    return *this;
}

// The flat record has no member for the provider, so only the new form receives it. The same holds
// for the gross amount, thermal state, memory and chain setters.
StatEvent& StatEvent::PaymentProvider(const std::optional<std::string>& provider) {
    SetDetail("payment_provider", provider);
    return *this;
}

StatEvent& StatEvent::GrossUsdAmount(float usdGross) {
    SetDetail("gross_amount_usd", detail::InvariantNumberText(usdGross));
    return *this;
}

// A coordinate of 0 is missing from the flat record's JSON, where members at their default are not
// written, but the new form still gets an entry for it.
StatEvent& StatEvent::SetPosition(float x, float y) {
    oldFormat_->x = x;
    oldFormat_->y = y;
    SetDetail("x", detail::InvariantNumberText(x));
    SetDetail("y", detail::InvariantNumberText(y));
    return *this;
}

StatEvent& StatEvent::SetThermalState(std::int32_t thermalState) {
    SetDetail("thermal_state", Decimal(thermalState));
    return *this;
}

StatEvent& StatEvent::SetMemoryOS(float memoryOS) {
    SetDetail("memory_os", detail::InvariantNumberText(memoryOS));
    return *this;
}

StatEvent& StatEvent::SetChainInfo(bool isOnChain, const std::optional<std::string>& chainName, std::int32_t index) {
    // The entry is the inverse of the flag: "0" while isOnChain is true, "1" otherwise.
    SetDetail("chain_complete", isOnChain ? "0" : "1");
    SetDetail("chain_name", chainName);
    SetDetail("chain_element_id", Decimal(index));
    return *this;
}

StatEvent& StatEvent::SetInitiator(const std::optional<std::string>& initiator) {
    // The initiator is a member of the new form itself, not one of its detail entries.
    newFormat_->initiator = initiator;
    return *this;
}

}  // namespace tamrows
