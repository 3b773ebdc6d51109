#pragma once

#include <optional>
#include <string>
#include <typeindex>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace korv {
class Profile;
}

namespace tamrows {

// What code below the configuration model (the player facts of statistics events) reads of the
// player's GameEvents module: the start-up of the running time-pressing event on a scene. The module
// sits above the configuration model and implements this interface; readers find it through the
// profile by the module's name "GameEvents". Read-only; the profile's thread.
class ITimepressingStartupFacts {
public:
    virtual ~ITimepressingStartupFacts() = default;

    // For the first Active record (in stored order) whose event is a time-pressing expedition event
    // on the given scene: the type name of its start-up config, or "" when it has none; nothing when
    // no record matches.
    virtual std::optional<std::string> TimepressingStartupName(korv::ItemId scene) const = 0;

    // The profile's "GameEvents" module, taken read-only, as these facts; null when no module of
    // that name is registered or the registered one does not provide them.
    static const ITimepressingStartupFacts* Of(korv::Profile& profile);
};

// A stand-in "GameEvents" module for the tests of the libraries below the feature modules (profile,
// economy, configuration model), which cannot link the real module (tamrows::modules::GameEvents).
// It keeps no records, so it names no start-up; nothing registers it outside those tests.
class GameEvents : public korv::Module<GameEvents>, public ITimepressingStartupFacts {
public:
    std::optional<std::string> TimepressingStartupName(korv::ItemId) const override { return std::nullopt; }

    // Whether a test profile asked for the module class `type` should answer with its game-events
    // stand-in: the stand-in's own class, or the class registered under the name "GameEvents" (the
    // real module, when the test registered the whole shared logic).
    static bool StandsFor(std::type_index type) {
        if (type == std::type_index(typeid(GameEvents))) return true;
        const korv::ModuleTypeInfo* registered = korv::ModuleBase::GetModuleType("GameEvents");
        return registered != nullptr && registered->type == type;
    }

    BOOST_DESCRIBE_CLASS(GameEvents, (), (), (), ())
};

}  // namespace tamrows

KORV_PUBLIC_SET_SERIALIZATION(tamrows::GameEvents)
