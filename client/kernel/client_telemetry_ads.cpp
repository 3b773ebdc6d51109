/*
 * Turns ad and warning notices into telemetry events whose details are text maps. A sender starts
 * from WithDevice or an empty map, adds its own keys in sending order and ends in SendTimed or
 * SendTimedWithAdInfo. The one piece of shared state written here is lastAdTime, under stateLock.
 * SendAdResultEvent stores it before building its detail, so the new time is already in place when
 * the event goes out.
 */
#include "client/kernel/client_telemetry.h"

#include <fmt/format.h>

#include <array>

#include "client/kernel/detail/client_telemetry_state.h"

// The ad, regulator-warning and offer events. They go to the facade without a client check: it
// drops them when no context is installed.
namespace tamrows::client {
namespace {

using namespace detail::telemetry;

// Indexed by the numeric value of AdsRewardResult, so the order must follow the enum: value 2
// reads "Success".
constexpr std::array<const char*, 4> AdsRewardResultNames{"Failure", "UnavailableWithReward", "Success", "Skip"};

// "{ " + "\"<reason number>\": <count>" joined by "," + " }".
std::string HistoryText(const std::vector<std::pair<AppExitReason, std::int32_t>>& history) {
    // Reasons 4 and 6 with counts 2 and 1 give { "4": 2,"6": 1 }. Pairs keep their order and
    // repeated reasons are not merged; an empty history leaves just the braces with two spaces
    // between them.
    std::string text = "{ ";
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (i > 0) text += ",";
        text += fmt::format("\"{}\": {}", static_cast<std::int32_t>(history[i].first), history[i].second);
    }
    return text + " }";
}

}  // namespace

std::string AdsRewardResultName(AdsRewardResult result) {
    const auto value = static_cast<std::int32_t>(result);
    // The sign is tested before the cast to size_t, which would turn a negative value into a huge
    // index.
    if (value >= 0 && value < static_cast<std::int32_t>(AdsRewardResultNames.size())) {
        return AdsRewardResultNames[static_cast<std::size_t>(value)];
    }
    return std::to_string(value);
}

void ClientTelemetry::OnAdResult(bool fake) {
    if (fake) return;
    std::lock_guard guard(stateLock);
    state.lastAdTime = state.env.utcNow();
}

void ClientTelemetry::SendAdActivatedEvent(bool blocked, bool blockRestr, const std::string& restrDetail, bool blockDetail,
                                           bool blockExit, std::int32_t badExits,
                                           const std::vector<std::pair<AppExitReason, std::int32_t>>& history) {
    auto detail = std::make_shared<Detail>();
    // Sent inverted: blocked = true gives "0".
    detail->Add("active", Format(!blocked));
    detail->Add("device", DeviceName());
    detail->Add("blockRestr", Format(blockRestr));
    detail->Add("restrDetail", restrDetail);
    detail->Add("blockDetail", Format(blockDetail));
    detail->Add("blockExit", Format(blockExit));
    detail->Add("badExits", std::to_string(badExits));
    detail->Add("history", HistoryText(history));
    SendTimed("adActivated", detail);
}

void ClientTelemetry::SendAdLoadStart() { SendTimed("adLoadStart", WithDevice()); }

void ClientTelemetry::SendAdLoadedEvent() { SendTimedWithAdInfo("adLoaded", WithDevice()); }

void ClientTelemetry::SendAdRequestedEvent(bool rewarded, const std::string& placement) {
    auto detail = WithDevice();
    detail->Add("rewarded", Format(rewarded));
    // Set before the ad info is added: AddAdInfo fills "place" only where absent, so the requested
    // placement is kept.
    detail->Add("place", placement);
    SendTimedWithAdInfo("adRequested", detail);
}

void ClientTelemetry::SendAdResultEvent(AdsType type, AdsRewardResult result, float costUsd, const std::string& network,
                                        const std::string& placement) {
    // Must come before OnAdResult, so that a fake ad leaves the last ad time alone.
    if (type == AdsType::Fake) return;
    OnAdResult(false);
    auto detail = WithDevice();
    detail->Add("result", AdsRewardResultName(result));
    // Two decimals are kept, so a cost of 0.004 is sent as "0.00".
    detail->Add("costUsd", Format(static_cast<double>(costUsd)));
    detail->Add("network", network);
    detail->Add("place", placement);
    SendTimedWithAdInfo(type == AdsType::Rewarded ? "adResult" : "adResultInterst", detail);
}

void ClientTelemetry::SendAdSkippedEvent(const std::string& placement) {
    auto detail = WithDevice();
    detail->Add("placement", placement);
    SendTimed("adSkipped", detail);
}

void ClientTelemetry::SendRKNWarningShowEvent() { SendTimed("RKNWarningShow", WithDevice()); }

}  // namespace tamrows::client
