#pragma once

#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/kernel/callback_token.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::configs {
class ExpeditionNode;
}

namespace tamrows::client {
class EntityController;
}

namespace tamrows::client::StateScript {

// Starts scripts or animations on its character when expedition nodes complete: each entry whose
// node is not completed yet when the component is created waits for that node (the game
// callbacks) and then runs once; entries of completed nodes never run. The waits end when the
// component is destroyed. Main thread.
class CharacterScriptStarter final : public engine::core::Component {
public:
    struct Entry {
        // The node; a scene file names it by its text id (`nodeId`, "<expedition key>.<file
        // id>"), looked up when the component is created and no node is set.
        std::shared_ptr<configs::ExpeditionNode> node;
        std::string nodeId;
        configs::CharacterAnimationType animation = configs::CharacterAnimationType::None;
        std::string script;
        engine::core::ObjectRef<EntityController> target;
        BOOST_DESCRIBE_CLASS(Entry, (), (nodeId, animation, script, target), (), ())
    };

    std::vector<Entry> entries;
    // The waits of the entries, unregistered when the component goes.
    std::vector<CallbackToken> tokens;

    CharacterScriptStarter() = default;
    // A copy waits for nothing until it is created itself.
    CharacterScriptStarter(const CharacterScriptStarter& other) : Component(other), entries(other.entries) {}

    // Starts, as the character's new action (a hard exit of the current one), the entry's script
    // (GetScript with the entry's target; nothing when it is missing), or the entry's animation
    // when it names no script; nothing without a CharacterEntityBehaviour on the object.
    void Run(const Entry& entry);

    void OnCreated() override;
    void OnDestroying() override;

    BOOST_DESCRIBE_CLASS(CharacterScriptStarter, (), (entries), (), ())
};

}  // namespace tamrows::client::StateScript
