#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "shared/framework/core/shared_logic_result.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/runtime/request_scope.h"
#include "shared/runtime/server_post_operation.h"

namespace korv {

class ServerProfile;

// The server's request scope: bound to the profile being changed, it queues the request's
// statistics and delayed operations and saves the profile at the end.
class ProfileUpdatingScope final : public RequestScope {
public:
    // An operation holding a plain callback, run synchronously.
    class OperationWrapper final : public IServerPostOperation {
    public:
        explicit OperationWrapper(std::function<void()> callback) : wrapped(std::move(callback)) {}
        Task<void> ServerPostOperation() override;
        std::function<void()> wrapped;
    };

    // A scope for one request, current in the running flow; then profile.Activated(time).
    static std::shared_ptr<ProfileUpdatingScope> Begin(ServerProfile& profile, std::shared_ptr<SharedMessage> command,
                                                       std::int32_t seed, Timestamp time, bool readOnly);
    // No command, seed 0, not read-only; activated at GameTime's real time.
    static std::shared_ptr<ProfileUpdatingScope> Begin(ServerProfile& profile);

    // The current flow's scope when it is a profile-updating one, else null.
    static std::shared_ptr<ProfileUpdatingScope> CurrentUpdating();

    ServerProfile& profile() const noexcept { return *_profile; }
    void SetProfile(ServerProfile& value) noexcept { _profile = &value; }
    bool readOnly() const noexcept { return readOnly_; }

    // Saves (unless read-only) under the command's post-hash and builds the answer: Data = the
    // response bytes (moved out: response is empty after), ProfileData = the patch, Id = the command's
    // id, GameSessionTime = the profile's real time; then flushes statistics. A second save throws
    // InvalidOperationException "Unable to save profile after updating scope have finished".
    SharedLogicResult SaveAndDispose();
    // Administrative save: always saves with no given hash; the patch is the result.
    PlayerAdminUpdateResult SaveAndDisposeAdmin();

    // Queues one statistics event in both record forms (dropped by a read-only scope). The
    // records are opaque here; the statistics layer gives them their types.
    void SendStatObject(std::shared_ptr<const void> oldStat, std::shared_ptr<const void> newStat);
    // Hands the queued statistics to the profile's receivers (nothing for a read-only scope).
    void FlushStatistics();
    const std::optional<std::vector<std::shared_ptr<const void>>>& accumulatedStatistics() const noexcept {
        return accumulatedStatistics_;
    }
    const std::optional<std::vector<std::shared_ptr<const void>>>& accumulatedStatisticsNew() const noexcept {
        return accumulatedStatisticsNew_;
    }

    // Adds an operation to the current profile-updating scope unless an equal one is queued;
    // without such a scope (on the client) the operation is dropped.
    static void AddDelayedOperation(std::function<void()> callback);
    static void AddDelayedOperation(std::shared_ptr<IServerPostOperation> operation);
    // Runs the queued operations one after another in order, awaiting each; a failing one is
    // logged and the next still runs.
    Task<void> PerformDelayedCalls();

private:
    // Only Begin can name it, so scopes come from Begin alone (as one allocation).
    struct Key {
        explicit Key() = default;
    };

public:
    ProfileUpdatingScope(Key, ServerProfile& profile, std::shared_ptr<SharedMessage> command, std::int32_t seed,
                         bool readOnly)
        : RequestScope(std::move(command), seed), _profile(&profile), readOnly_(readOnly) {}

private:
    void BeginSave();

    ServerProfile* _profile;
    bool readOnly_;
    std::optional<std::vector<std::shared_ptr<const void>>> accumulatedStatistics_;
    std::optional<std::vector<std::shared_ptr<const void>>> accumulatedStatisticsNew_;
    std::optional<std::vector<std::shared_ptr<IServerPostOperation>>> delayedCalls_;
};

}  // namespace korv
