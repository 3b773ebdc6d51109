/*
 * Turns client reports into statistics events: the fields of a request are copied into one or two
 * StatEvent objects, which are filled step by step and then sent. SendInstall alone reads the
 * module, for the stored timezone; the others work from the request itself. Where a request yields
 * two events, the first is sent before the second is built.
 */
#include "shared/profile/status_reporting.h"

#include "shared/profile/stat_event.h"

namespace tamrows {

void Status::ReportException::Process(Status&) {
    StatEvent event("Service", "ClientException", false, 1);
    event.DetailSingle(detail);
    event.Send();
}

void Status::SendInstall::Process(Status& status) {
    // One clock reading serves both fields, so they differ by exactly the stored timezone; two
    // readings could drift apart.
    const auto utc = StatEvent::Clock::now();
    StatEvent event("Marketing", "install_on_device", true, 1);
    event.Field("install_datetime", utc - status.timezone.ToTimeSpan());
    event.Field("install_datetime_utc", utc);
    event.Send();
}

void Status::SendEvent::Process(Status&) {
    // A request without an action is still sent, under an empty event name.
    StatEvent event("ClientEvent", action.value_or(std::string()), false, 1);
    event.SetInitiator("client");
    event.DetailSingle(detail);
    event.SetItem(itemType, item, itemExtra);
    event.PaymentPackageRaw(packageId, pricepointId);
    event.Amount(amount);
    event.TransactionId(transactionId);
    event.SetSource(sourceType, sourceId, sourceExtraId, std::nullopt);
    event.Send();
}

void Status::SendAdsMetrics::Process(Status&) {
    StatEvent revenue("Marketing", "ad_revenue", true, 3);
    revenue.Field("auction_id", auctionId)
        .Field("ad_unit", adUnit)
        .Field("ad_network", adNetwork)
        .Field("instance_name", instanceName)
        .Field("instance_id", instanceId)
        .Field("networkPlacement", networkPlacement)
        .Field("precision", precision)
        .Field("amount_usd", amountUsd)
        .Field("amount", amount)
        .Field("currency", currency)
        .Field("payment_provider", paymentProvider)
        .Field("segment_name", segmentName)
        .Field("lifetime_revenue", lifetimeRevenue)
        .Field("isbiddingnabled", isBidding ? "True" : "False")
        .Field("gameId", gameId)
        .Field("appId", appId)
        .Field("appKey", appKey);
    revenue.Send();

    // Repeats part of the report under camel-case keys; the USD amount, the currency and the app
    // identifiers go with the first event alone.
    StatEvent client("ClientEvent", "AdsGetRevenue", false, 1);
    client.SetInitiator("client");
    client.Field("auctionId", auctionId)
        .Field("adUnit", adUnit)
        .Field("adNetwork", adNetwork)
        .Field("instanceName", instanceName)
        .Field("instanceId", instanceId)
        .Field("precision", precision);
    // The cast narrows a double, so large values lose digits: 16777217 becomes 16777216. The first
    // event passes the double itself.
    client.Amount(static_cast<float>(amount));
    client.Send();
}

void Status::PerformanceMetrics::Process(Status&) {
    StatEvent fpsEvent("ClientEvent", "TrackFps", false, 1);
    fpsEvent.Amount(fps);
    fpsEvent.SetItem(id);
    fpsEvent.DetailSingle(detail);
    fpsEvent.SetThermalState(thermalState);
    fpsEvent.SetInitiator("client");
    fpsEvent.Send();

    // Shares id and detail with the frame-rate event; the thermal state goes only with that one,
    // memoryOS only with this one.
    StatEvent memoryEvent("ClientEvent", "TrackMemory", false, 1);
    memoryEvent.Amount(memory);
    memoryEvent.SetItem(id);
    memoryEvent.SetMemoryOS(memoryOS);
    memoryEvent.SetInitiator("client");
    memoryEvent.DetailSingle(detail);
    memoryEvent.Send();
}

}  // namespace tamrows
