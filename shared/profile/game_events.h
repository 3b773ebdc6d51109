#pragma once

#include <functional>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The player's game events. Minimal for now: the progress records and their configs come with
// the game-events feature module; the lookup below reads them through a source that the
// configuration model installs.
class GameEvents : public korv::Module<GameEvents> {
public:
    // Answers TimepressingStartupName for the module. Installed by the configuration model's
    // registration, which knows the records and the event configs.
    using TimepressingStartupSource = std::function<std::optional<std::string>(const GameEvents& module, korv::ItemId scene)>;
    // Installs (or with an empty function removes) the source. The start-up thread, before any
    // request.
    static void SetTimepressingStartupSource(TimepressingStartupSource source);

    // For the first active progress record (in stored order) whose event is a time-pressing
    // expedition event on the given scene: the type name of its start-up config, or "" when it has
    // none; nothing when no record matches, or without a source.
    std::optional<std::string> TimepressingStartupName(korv::ItemId scene) const;

    BOOST_DESCRIBE_CLASS(GameEvents, (), (), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::GameEvents> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
