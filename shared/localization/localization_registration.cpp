/*
 * Connects the localization to the framework: it hands over a type registration callback, installs
 * the text format of durations and hooks the listener clean-up into shared initialisation.
 */
#include "shared/localization/localization_registration.h"

#include "shared/framework/core/duration.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/runtime/shared_initialization.h"
#include "shared/localization/duration_formatter.h"
#include "shared/localization/locale.h"
#include "shared/localization/static_localization.h"

namespace korv::localization {

namespace {

void RegisterTypes(TypeRegistrar& registrar) {
    registrar.Type<DurationFormatter>("DurationFormatter", "Localization.DurationFormatter")
        .StaticKeys(StaticLocalization::PassOver(&DurationFormatter::KeyClass));
}

}  // namespace

void RegisterLocalization() {
    ReflectionInitialization::RegisterLibrary("Korv.Localization", {"Korv.Core", "Korv.Extended"}, RegisterTypes);
    Duration::SetFormatter([](Duration duration) { return DurationFormat::LongWithoutZeros().ToString(duration); });
    // The lambda runs only while this static is initialised, so a repeated call does not add the
    // clean-up callback a second time.
    static const bool cleanupRegistered = [] {
        SharedInitialization::OnEachInitialization(&Locale::CleanupLocaleChangeListeners);
        return true;
    }();
    (void)cleanupRegistered;
}

}  // namespace korv::localization
