#pragma once

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/framework/extended/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"

namespace tamrows {

// The player's scenes. Minimal for now: only the current scene's id that statistics events read;
// the scene configs, progress records and requests come with the scenes feature module.
class Scenes : public korv::Module<Scenes> {
public:
    // Item id of the current scene config, None when there is none.
    korv::ItemId CurrentSceneId() const noexcept { return sceneId; }

    korv::ItemId sceneId = korv::ItemId::None;

    BOOST_DESCRIBE_CLASS(Scenes, (), (sceneId), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Scenes> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
