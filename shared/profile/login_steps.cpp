/*
 * Keeps one process-wide table of login operations indexed by the step's numeric value; Set fills
 * a slot and Run calls what it holds.
 */
#include "shared/profile/login_steps.h"

#include <array>
#include <utility>

namespace tamrows {
namespace {

// Derived from the last enumerator: 10 + 1 = 11 slots. A step added after SoftMinVersion must be
// named here, or at() throws for it.
constexpr std::size_t kStepCount = static_cast<std::size_t>(LoginStep::SoftMinVersion) + 1;

std::array<LoginSteps::Step, kStepCount>& InstalledLoginSteps() {
    static std::array<LoginSteps::Step, kStepCount> steps;
    return steps;
}

}  // namespace

void LoginSteps::Set(LoginStep step, Step operation) {
    InstalledLoginSteps().at(static_cast<std::size_t>(step)) = std::move(operation);
}

korv::Task<void> LoginSteps::Run(LoginStep step, Status& status, const Status::AuthRequest& request,
                                 AuthResponseData& response) {
    const Step& operation = InstalledLoginSteps().at(static_cast<std::size_t>(step));
    if (!operation) return korv::Task<void>::Completed();
    return operation(status, request, response);
}

}  // namespace tamrows
