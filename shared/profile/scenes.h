#pragma once

#include <typeindex>

#include <boost/describe/class.hpp>

#include "shared/framework/core/config_ids.h"
#include "shared/runtime/typed_module.h"
#include "shared/framework/serialization/serialization_traits.h"
#include "shared/profile/current_scene_facts.h"

namespace tamrows {

// A stand-in "Scenes" module for the tests of the libraries below the feature modules (profile,
// economy, configuration model), which cannot link the real module (tamrows::modules::Scenes). It
// keeps only the current scene's id that statistics events read; nothing registers it outside
// those tests.
class Scenes : public korv::Module<Scenes>, public ICurrentSceneFacts {
public:
    // Item id of the current scene config, None when there is none.
    korv::ItemId CurrentSceneId() const noexcept override { return sceneId; }

    korv::ItemId sceneId = korv::ItemId::None;

    // Whether a test profile asked for the module class `type` should answer with its scenes
    // stand-in: the stand-in's own class, or the class registered under the name "Scenes" (the real
    // module, when the test registered the whole shared logic).
    static bool StandsFor(std::type_index type) {
        if (type == std::type_index(typeid(Scenes))) return true;
        const korv::ModuleTypeInfo* registered = korv::ModuleBase::GetModuleType("Scenes");
        return registered != nullptr && registered->type == type;
    }

    BOOST_DESCRIBE_CLASS(Scenes, (), (sceneId), (), ())
};

}  // namespace tamrows

template <>
struct korv::SerializationTraits<tamrows::Scenes> {
    static constexpr korv::SharedSerializable sharedSerializable{.publicSet = true};
};
