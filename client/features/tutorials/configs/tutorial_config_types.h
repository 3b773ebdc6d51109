#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shared/localization/static_localization.h"
#include "shared/runtime/config_types.h"

namespace tamrows::client {

// Files the tutorial scenario classes as config types of the library "Tamrows.Client" (the
// scenario base and every scenario group's classes, their static texts named by the start-up key
// pass), so that configs holding scenarios load: a class not filed fails the load. Every program
// that reads configs.bin calls it beside RegisterSharedLogic, before the start-up pass: configtool,
// the local host (and so the client program and the direct session). Calling it again changes
// nothing. Start-up thread.
void RegisterTutorialConfigTypes();

// The declaration helpers of the scenario groups (each group's Register...Types uses them).
// Declares scenario class T as "tamrows::client::<name>"; a class with static texts (a static
// KeyClass()) has them named by the key pass.
template <class T>
korv::TypeDeclaration<T> ScenarioType(korv::ConfigTypes& configs, std::string_view name) {
    korv::TypeDeclaration<T> declaration = configs.Type<T>(name);
    if constexpr (requires { T::KeyClass(); }) {
        declaration.StaticKeys(korv::localization::StaticLocalization::PassOver(&T::KeyClass));
    }
    return declaration;
}

// The static texts of a scenario class for the key pass: each key is named "Tutorial." + the
// class's name + "." + the field's name (for example "Tutorial.FirstOrderTutorial.Text1"); the
// placeholder is the field's source text.
korv::localization::StaticKeyClass TutorialKeyClass(std::string className, std::vector<korv::localization::StaticKeyField> fields);

}  // namespace tamrows::client
