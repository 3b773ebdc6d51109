#pragma once

#include <cstdint>
#include <functional>

#include "shared/framework/core/task.h"
#include "shared/profile/status.h"

namespace tamrows {

struct AuthResponseData;

// The steps of the session start that modules above the profile core perform. The session start
// (Status::AuthRequest) runs each at its place among its own steps, in the order listed here.
enum class LoginStep : std::int32_t {
    // The comeback bonus check with the previous login time (before the login time is renewed).
    ComebackCheck = 0,
    // The leaderboard tier drop after a long absence (before the login time is renewed).
    LeaderboardTierFallback,
    // The subscription state before this session and the payments' session-start checks.
    PaymentSessionChecks,
    // The mailbox check.
    MailCheck,
    // The new-player experience start or conversion (after the A/B tests are joined).
    NewPlayerExperience,
    // The home-scene migration check (after the profile version check).
    HomeSceneMigration,
    // The objects-respawn of the active home scene.
    ObjectsRespawn,
    // The order board's validation.
    OrderboardValidation,
    // The mailbox compensations for the login's store (after the deep-link statistics).
    MailCompensations,
    // Filling the answer's transient data (news and administrator offers) once it is created.
    TransientData,
    // The soft minimum client version of the login's store (after the server version is set).
    SoftMinVersion,
};

// The login steps that higher libraries install at start-up (the start-up thread, before any
// request), one operation per step; a step without one does nothing. An operation runs inside the
// login request with the player's Status, the login and its answer; its failure fails the login.
class LoginSteps {
public:
    using Step = std::function<korv::Task<void>(Status& status, const Status::AuthRequest& request,
                                                AuthResponseData& response)>;

    // Installs (or with an empty function removes) the operation of one step.
    static void Set(LoginStep step, Step operation);
    // Runs the step's operation, when one is installed; a completed task otherwise.
    static korv::Task<void> Run(LoginStep step, Status& status, const Status::AuthRequest& request,
                                AuthResponseData& response);
};

}  // namespace tamrows
