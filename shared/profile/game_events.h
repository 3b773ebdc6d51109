#pragma once

#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The player's game events. Minimal for now: the progress records and their configs come with
// the game-events feature module, which implements the lookup below over them.
class GameEvents : public korv::Module<GameEvents> {
public:
    // For the first active progress record (in stored order) whose event is a time-pressing
    // expedition event on the given scene: the type name of its start-up config, or "" when it has
    // none; nothing when no record matches. The stand-in holds no records.
    std::optional<std::string> TimepressingStartupName(korv::ItemId scene) const {
        (void)scene;
        return std::nullopt;
    }

    BOOST_DESCRIBE_CLASS(GameEvents, (), (), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::GameEvents> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
