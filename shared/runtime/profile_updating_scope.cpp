/*
 * Runs the server side of one request as a scope around a profile. Begin makes the scope current
 * and activates the profile; while the request runs, statistics and delayed operations collect in
 * the scope. One of the two save methods then closes it, takes the patch from the profile and
 * flushes the statistics. Delayed operations are not run by saving: PerformDelayedCalls is a
 * separate step for the caller.
 */
#include "shared/runtime/profile_updating_scope.h"

#include <optional>
#include <string>
#include <utility>

#include "shared/framework/core/game_clock.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/system_errors.h"
#include "shared/runtime/server_profile.h"

namespace korv {

Task<void> ProfileUpdatingScope::OperationWrapper::ServerPostOperation() {
    // The callback runs before a task exists, so its exception leaves this call directly;
    // RunDelayedCalls makes the call inside its try block and still catches it.
    wrapped();
    return Task<void>::Completed();
}

std::shared_ptr<ProfileUpdatingScope> ProfileUpdatingScope::Begin(ServerProfile& profile,
                                                                  std::shared_ptr<SharedMessage> command,
                                                                  std::int32_t seed, Timestamp time, bool readOnly) {
    auto scope = std::make_shared<ProfileUpdatingScope>(Key{}, profile, std::move(command), seed, readOnly);
    Install(scope);
    // Comes after Install so that code run by the activation can already find this scope through
    // CurrentUpdating.
    profile.Activated(time);
    return scope;
}

std::shared_ptr<ProfileUpdatingScope> ProfileUpdatingScope::Begin(ServerProfile& profile) {
    return Begin(profile, nullptr, 0, Timestamp(GameClock::RealNow()), false);
}

std::shared_ptr<ProfileUpdatingScope> ProfileUpdatingScope::CurrentUpdating() {
    return std::dynamic_pointer_cast<ProfileUpdatingScope>(Current());
}

void ProfileUpdatingScope::BeginSave() {
    if (disposed) throw InvalidOperationException("Unable to save profile after updating scope have finished");
    // Set before the save starts, so a save that throws leaves the scope closed and cannot be
    // retried on it.
    disposed = true;
}

SharedLogicResult ProfileUpdatingScope::SaveAndDispose() {
    BeginSave();
    std::shared_ptr<ProfileData> patch;
    // A read-only scope skips this and answers with a null patch.
    if (!readOnly_) {
        // The command's own post-hash, not a copy of it: SaveChanged copies it into the patch.
        static const std::optional<std::string> noHash;
        patch = _profile->SaveChanged(command ? command->PostHash : noHash);
    }
    auto message = std::make_shared<SharedMessage>();
    // The scope is finished: its response bytes become the answer's.
    message->Data = std::exchange(response, std::nullopt);
    message->ProfileData = std::move(patch);
    message->Id = command ? command->Id : 0;
    message->GameSessionTime = _profile->realtime().value;
    SharedLogicResult result(std::move(message), _profile->NeedForceUpdate());
    // Comes after SaveChanged, so a save that throws sends no statistics.
    FlushStatistics();
    return result;
}

PlayerAdminUpdateResult ProfileUpdatingScope::SaveAndDisposeAdmin() {
    BeginSave();
    PlayerAdminUpdateResult result;
    // Saves without looking at the read-only flag, though FlushStatistics still sends nothing for
    // a read-only scope.
    result.ProfileData = _profile->SaveChanged(std::nullopt);
    FlushStatistics();
    return result;
}

void ProfileUpdatingScope::SendStatObject(std::shared_ptr<const void> oldStat, std::shared_ptr<const void> newStat) {
    if (readOnly_) return;
    if (!accumulatedStatistics_) accumulatedStatistics_.emplace();
    accumulatedStatistics_->push_back(std::move(oldStat));
    if (!accumulatedStatisticsNew_) accumulatedStatisticsNew_.emplace();
    accumulatedStatisticsNew_->push_back(std::move(newStat));
}

void ProfileUpdatingScope::FlushStatistics() {
    if (readOnly_) return;
    // A queue that was never created is skipped, so its receiver is not called with an empty list.
    if (accumulatedStatistics_) _profile->SendEventStatistics(*accumulatedStatistics_);
    if (accumulatedStatisticsNew_) _profile->SendAnalyticsStatistics(*accumulatedStatisticsNew_);
}

void ProfileUpdatingScope::AddDelayedOperation(std::function<void()> callback) {
    AddDelayedOperation(std::make_shared<OperationWrapper>(std::move(callback)));
}

void ProfileUpdatingScope::AddDelayedOperation(std::shared_ptr<IServerPostOperation> operation) {
    auto scope = CurrentUpdating();
    if (!scope || !operation) return;
    if (!scope->delayedCalls_) scope->delayedCalls_.emplace();
    for (const auto& queued : *scope->delayedCalls_) {
        // The earlier entry keeps its place: queuing A, B and an equal A leaves A, B. Finished
        // operations stay in the list, so one equal to them is dropped as well.
        if (queued->Equals(*operation)) return;
    }
    scope->delayedCalls_->push_back(std::move(operation));
}

namespace {

// Operations may queue further ones while they run; index instead of iterating.
Task<void> RunDelayedCalls(const std::vector<std::shared_ptr<IServerPostOperation>>& calls) {
    // The size is read again on each turn: if the only operation queues another, it grows from 1
    // to 2 and the new one runs too.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Holds its own pointer, because an operation that queues another may make the vector
        // reallocate while this one is still running.
        auto operation = calls[i];
        try {
            co_await operation->ServerPostOperation();
        } catch (const std::exception& error) {
            Logger::Current().LogException(error);
        }
    }
}

}  // namespace

Task<void> ProfileUpdatingScope::PerformDelayedCalls() {
    // Most requests queue nothing: no coroutine frame for them.
    if (!delayedCalls_) return Task<void>::Completed();
    // The coroutine keeps a reference to this scope's queue, so the scope must stay alive until
    // the returned task has finished.
    return RunDelayedCalls(*delayedCalls_);
}

}  // namespace korv
