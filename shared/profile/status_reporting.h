#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/runtime/module_request.h"
#include "shared/profile/status.h"

// The Status requests that only carry client observations into statistics: each builds its
// events from its fields and sends them with the request; none changes a module.
namespace tamrows {

// A client exception: "Service"/"ClientException" with the detail.
class Status::ReportException : public korv::Module<Status>::Request<> {
public:
    std::optional<std::string> detail;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(ReportException, (korv::Module<Status>::Request<>), (detail), (), ())
};

// The install: "Marketing"/"install_on_device" with local and UTC install times.
class Status::SendInstall : public korv::Module<Status>::Request<> {
public:
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(SendInstall, (korv::Module<Status>::Request<>), (), (), ())
};

// A free-form client analytics event: "ClientEvent" with the request's action.
class Status::SendEvent : public korv::Module<Status>::Request<> {
public:
    std::optional<std::string> action, detail, itemType;
    float amount = 0;
    korv::ItemId item{};
    std::int32_t itemExtra = 0;
    std::optional<std::string> packageId, pricepointId, transactionId, sourceType;
    korv::ItemId sourceId{};
    std::int32_t sourceExtraId = 0;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(SendEvent, (korv::Module<Status>::Request<>),
                         (action, detail, itemType, amount, item, itemExtra, packageId, pricepointId, transactionId,
                          sourceType, sourceId, sourceExtraId),
                         (), ())
};

// An ad revenue report: "Marketing"/"ad_revenue" and "ClientEvent"/"AdsGetRevenue". The request's
// `country` and `placement` are not sent.
class Status::SendAdsMetrics : public korv::Module<Status>::Request<> {
public:
    std::optional<std::string> auctionId, adUnit, adNetwork, instanceName, instanceId, country, placement,
        networkPlacement, precision;
    double amountUsd = 0, amount = 0;
    std::optional<std::string> currency, paymentProvider, segmentName;
    double lifetimeRevenue = 0;
    bool isBidding = false;
    std::optional<std::string> appKey, gameId, appId;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(SendAdsMetrics, (korv::Module<Status>::Request<>),
                         (auctionId, adUnit, adNetwork, instanceName, instanceId, country, placement, networkPlacement,
                          precision, amountUsd, amount, currency, paymentProvider, segmentName, lifetimeRevenue,
                          isBidding, appKey, gameId, appId),
                         (), ())
};

// Performance samples: "ClientEvent"/"TrackFps", then "ClientEvent"/"TrackMemory".
class Status::PerformanceMetrics : public korv::Module<Status>::Request<> {
public:
    korv::ItemId id{};
    float memory = 0, memoryOS = 0, fps = 0;
    std::optional<std::string> detail;
    std::int32_t thermalState = 0;
    void Process(Status& status) override;
    BOOST_DESCRIBE_CLASS(PerformanceMetrics, (korv::Module<Status>::Request<>),
                         (id, memory, memoryOS, fps, detail, thermalState), (), ())
};

}  // namespace tamrows

TAMROWS_STATUS_REQUEST_TRAITS(ReportException)
TAMROWS_STATUS_REQUEST_TRAITS(SendInstall)
TAMROWS_STATUS_REQUEST_TRAITS(SendEvent)
TAMROWS_STATUS_REQUEST_TRAITS(SendAdsMetrics)
TAMROWS_STATUS_REQUEST_TRAITS(PerformanceMetrics)
