/*
 * Asks for whatever the player must settle before the scene loads: the terms of use and, in the
 * partner edition, the identity check. ShowPreLoadScreens compares the version stored in the
 * profile with the one in the global config, repeats the prompts until the player agrees, and
 * records the agreement through AcceptTos. RepeatableSteps awaits it after login and locale
 * loading, so the profile can be read by then.
 */
#include <memory>

#include "client/startup/chinese_requirements.h"
#include "client/startup/detail/key_text.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/runtime/build_version.h"
#include "shared/economy/global_keys.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {

namespace {

// The terms version the player accepted; 0 without a profile.
std::int32_t AcceptedTosVersion() {
    try {
        return Status::InstanceReadonly().tosVersion;
    } catch (const std::exception&) {
        return 0;
    }
}

korv::Task<void> AcceptTos(std::int32_t version) {
    auto request = std::make_shared<Status::AcceptTos>();
    request->version = version;
    co_await *request;
}

}  // namespace

korv::Task<void> Initialization::ShowPreLoadScreens() {
    StartupServices& services = Services();
    if (services.IsBatchMode()) co_return;
    const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance();
    // A missing config means version 0, the same value AcceptedTosVersion gives without a profile,
    // so with neither present the loop does not run.
    const std::int32_t tosVersion = global ? global->tosVersion : 0;
    const bool partner = korv::BuildVersion::Chinese;
    while (AcceptedTosVersion() != tosVersion) {
        const bool declined = co_await services.ShowTosScreen(partner);
        if (!declined) {
            co_await AcceptTos(tosVersion);
            break;
        }
        using korv::localization::LString;
        // Built before the await: temporaries inside an awaited call are not safe with every compiler.
        StartupMessageBox box{
            LString::FromText("Нужно согласиться с политикой конфиденциальности и правилами использования чтобы играть"),
            detail::KeyText(GlobalKeys::Warning), LString::FromText("Accept"), LString::FromText("Decline"), false};
        const bool accepted = co_await services.ShowMessageBox(std::move(box));
        if (accepted) {
            co_await AcceptTos(tosVersion);
            break;
        }
        // Refusing both prompts quits only in the partner edition; elsewhere the loop simply shows
        // the terms again.
        if (partner) services.QuitApplication();
    }
    if (partner && !korv::BuildVersion::Debug) co_await ChineseRequirements::Instance().DoRealIdCheck();
}

}  // namespace tamrows::client
