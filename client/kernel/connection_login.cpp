/*
 * Builds and sends the login, runs single requests outside the normal queue, and carries server
 * time and pause changes into the profile and the connection. A login goes from CreateAuthRequest
 * through SendAuthRequest to InlineRequestResponse, which holds the queue's blocking slot while
 * InlineExchange sends the message and reads until the answer with its id arrives. The login
 * leaves its result in lastAuthResponse, authProfile, syncProfile and lastId, which the conflict
 * choice, the request loop and the next login read. The exchange reads the transport itself, so
 * EstablishSession finishes it before the first ReceiveNext.
 */
#include <time.h>

#include <utility>

#include "client/kernel/client_telemetry.h"
#include "client/kernel/connection.h"
#include "client/kernel/connection_seams.h"
#include "client/kernel/detail/main_thread_resume.h"
#include "client/kernel/frame_schedule.h"
#include "client/kernel/user_device_info.h"
#include "shared/framework/core/arithmetic.h"
#include "shared/framework/core/logger.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_client_extensions.h"
#include "shared/localization/locale.h"
#include "shared/profile/status.h"

// The login, requests outside the queue, the clock and the pause handling of the connection.
namespace tamrows::client {
namespace {

// The standard (not daylight-saving) offset of the device's time zone from UTC, in seconds.
korv::Duration StandardTimezoneOffset() {
    ::tzset();
    // POSIX counts this variable in seconds west of UTC, so the sign is flipped: a zone one hour
    // east holds -3600 and yields 3600. It is filled by tzset, which therefore has to run first.
    return korv::Duration(static_cast<std::int32_t>(-::timezone));
}

}  // namespace

// One instance serves the whole process and is built on the first call. A hook may be unset, so
// callers test it before the call and fall back or skip the step.
ConnectionSeams& ConnectionSeams::Current() {
    static ConnectionSeams seams;
    return seams;
}

std::shared_ptr<Status::AuthRequest> Connection::CreateAuthRequest() const {
    ConnectionSeams& seams = ConnectionSeams::Current();
    auto request = std::make_shared<Status::AuthRequest>();
    request->timezone = StandardTimezoneOffset();
    request->cheater = korv::BuildVersion::Cheats;
    request->platform = seams.platformName ? seams.platformName() : std::string("Android");
    const Country deviceCountry = Status::ParseCountry(seams.deviceCountry ? seams.deviceCountry() : std::nullopt);
    request->deviceInfo = UserDeviceInfo::GetDeviceInfo();
    // Without the hook the flag becomes "0". The device info has to be filled before this, because
    // the store is read from it and a later assignment would overwrite the flag.
    const bool adsAvailable =
        seams.deviceAvailableForAds && seams.deviceAvailableForAds(request->deviceInfo.store, deviceCountry);
    request->deviceInfo.deviceAvailableForAds = adsAvailable ? "1" : "0";
    if (seams.deepLinkParameters) request->deepLinkParameters = seams.deepLinkParameters();
    // The hook supplies the whole auth block; selectedProfileId counts only without it.
    if (seams.authData) {
        request->auth = seams.authData();
    } else {
        request->auth.profileId = seams.selectedProfileId;
    }
    if (const auto locale = korv::localization::Locale::current()) request->defaultLanguage = locale->name;
    request->country = deviceCountry;
    request->geoCountry = geoCountry;
    request->clientTelemetryId = ClientTelemetry::sessionId().value_or(korv::Guid());
    request->lastId = lastId;
    return request;
}

korv::Task<void> Connection::SendAuthRequest() {
    // The coroutine frame holds this pointer, so the connection outlives the suspension even if
    // its other owners let go.
    const auto self = shared_from_this();
    auto request = CreateAuthRequest();
    const auto answer = co_await InlineRequestResponse(request);
    // A body that cannot be read has failed the request with the read error.
    lastAuthResponse = request->GetResult();
    // Set before the ban check, so telemetry has the server's session id and version for a banned
    // login too.
    ClientTelemetry::SetServerParameters(lastAuthResponse->serverSessionId, lastAuthResponse->serverVersion);
    if (lastAuthResponse->banInfo) throw korv::SharedLogicException(korv::ErrorType::UserBanned);
    // Both pointers share one object here. A set authProfile tells EstablishSession that a login
    // is ready to load, and syncProfile is copied there before answers write into it.
    syncProfile = answer->ProfileData;
    authProfile = answer->ProfileData;
    if (answer->ProfileData && answer->ProfileData->Id) lastId = answer->ProfileData->Id;
    SyncWithServerTime(korv::Timestamp(answer->GameSessionTime), true);
    // Every login adds the handler once more and none is removed; it holds the connection weakly,
    // so a replaced connection is never reached through it.
    std::weak_ptr<Connection> weak = self;
    FrameSchedule::Get().OnPause.Add(Delegate<bool>([weak](bool paused) {
        if (const auto connection = weak.lock()) connection->OnPause(paused);
    }));
}

// Changes nothing when there is no conflict, no dialog hook or no choice. Otherwise the choice is
// stored first and a second login follows, which replaces lastAuthResponse.
korv::Task<void> Connection::ShowProfileConflict() {
    const auto self = shared_from_this();
    if (!lastAuthResponse || !lastAuthResponse->profileConflict || lastAuthResponse->profileConflict->empty()) co_return;
    ConnectionSeams& seams = ConnectionSeams::Current();
    std::optional<std::string> chosen;
    if (seams.showProfileConflict) chosen = co_await seams.showProfileConflict(lastAuthResponse);
    if (!chosen) co_return;
    if (seams.setSelectedProfileId) {
        seams.setSelectedProfileId(*chosen);
    } else {
        seams.selectedProfileId = *chosen;
    }
    co_await SendAuthRequest();
}

korv::Task<std::shared_ptr<korv::SharedMessage>> Connection::InlineRequestResponse(
    std::shared_ptr<korv::RequestBase<void>> request) {
    const auto self = shared_from_this();
    // A reconnection logs in while a resent request still blocks the queue: it blocks again
    // afterwards, whether or not the exchange succeeded.
    const auto blockedBefore = std::exchange(requestBlockingQueue, request);
    std::shared_ptr<korv::SharedMessage> answer;
    std::exception_ptr failure;
    try {
        answer = co_await InlineExchange(request);
    } catch (...) {
        // The failure is kept instead of passing straight through, so that the blocking slot is
        // restored on both paths before it is rethrown.
        failure = std::current_exception();
    }
    requestBlockingQueue = blockedBefore;
    if (failure) std::rethrow_exception(failure);
    co_return answer;
}

korv::Task<std::shared_ptr<korv::SharedMessage>> Connection::InlineExchange(std::shared_ptr<korv::RequestBase<void>> request) {
    const auto message = CreateMessage(*request);
    LogResponse(*message, "Special request >>> " + request->name(), false, -1);
    co_await detail::OnMainThread(transport->Send(message));
    for (;;) {
        // A null message is skipped uncounted. An error ends the exchange whatever its id, and a
        // message with another id is logged and dropped while the wait goes on.
        const auto received = co_await detail::OnMainThread(transport->Receive(korv::CancellationToken()));
        if (!received) continue;
        receivedResponses = korv::WrapAdd(receivedResponses, 1);
        if (received->Error) throw korv::SharedLogicException(*received->Error, received->Id);
        if (received->Id == message->Id) {
            LogResponse(*received, "Special response <<< " + request->name(), false, -1);
            hash = received->PostHash;
            request->Success(*received);
            co_return received;
        }
        LogResponse(*received, "UNEXPECTED MESSAGE RECEIVED rid = " + std::to_string(received->Id), true, -1);
    }
}

// A frozen time in the profile's Status module wins over the server's time, and force then has no
// effect. Otherwise force also refreshes the current frame time at once, as a login asks for.
void Connection::SyncWithServerTime(korv::Timestamp time, bool force) {
    if (profile->initialized) {
        korv::Timestamp frozen;
        try {
            frozen = profile->GetModule<Status>(true).frozenTime;
        } catch (const std::exception&) {
            // A profile without its Status module has no frozen time.
        }
        if (!frozen.IsNull()) {
            profile->SyncWithServerTime(frozen, true);
            return;
        }
    }
    profile->SyncWithServerTime(time, false);
    if (force) profile->UpdateCurrentFrameTime();
}

void Connection::OnPause(bool paused) {
    korv::Logger::Current().Log(std::string("PAUSED: ") + (paused ? "True" : "False"));
    // Set on pausing and on resuming alike. EndWithFailure reads it to choose a fresh
    // initialization over a critical error, and the next received message or a reconnection's
    // login clears it.
    afterSleepState = true;
    // The request loop and ReceiveNext wait while this is false, so it has to be true again before
    // progress is made below.
    active = !paused;
    if (paused) return;
    ConnectionProgress();
    if (connected()) korv::RequestClientExtensions::Run(*std::make_shared<Status::Ping>());
}

}  // namespace tamrows::client
