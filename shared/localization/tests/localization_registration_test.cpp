/*
 * Runs the start-up steps of localization and checks their effects: keys get their names,
 * durations print through localized templates, and the initialization event clears expired locale
 * listeners.
 */
#include "shared/localization/localization_registration.h"

#include <gtest/gtest.h>

#include "shared/framework/core/duration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/localization/duration_formatter.h"
#include "shared/localization/tests/support/test_locales.h"

namespace korv::localization {
namespace {

TEST(LocalizationRegistrationTest, StartUpNamesKeysInstallsDurationTextAndCleansListeners) {
    RegisterLocalization();
    ReflectionInitialization::Initialize();
    EXPECT_EQ(DurationFormatter::Days().key(), "Misc.DurationFormatter.Days");
    EXPECT_EQ(DurationFormatter::M().key(), "Misc.DurationFormatter.M");

    testing::SetRussian({{"Misc.DurationFormatter.Minutes", "[value|# минута|# минуты|# минут]"},
                         {"Misc.DurationFormatter.Seconds", "[value|# секунда|# секунды|# секунд]"}});
    EXPECT_EQ(Duration(60).ToString(), "1 минута");
    // 62 seconds split into 1 minute and 2 seconds, each with its own plural form; for 60 the zero
    // seconds are left out.
    EXPECT_EQ(Duration(62).ToString(), "1 минута 2 секунды");

    Locale::CleanupLocaleChangeListeners();
    const auto before = Locale::localeChangeListenerCount();
    Locale::Subscribe(std::make_shared<testing::CountingListener>()).Release();
    EXPECT_EQ(Locale::localeChangeListenerCount(), before + 1);
    SharedInitialization::DispatchInitializationEvent();
    EXPECT_EQ(Locale::localeChangeListenerCount(), before);
    // The formatter is static state, so it is emptied here for tests that run later.
    Duration::SetFormatter({});
}

}  // namespace
}  // namespace korv::localization
