#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/collection_behaviour.h"
#include "client/features/expeditions/hints/tests/support/hint_world.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/popups/tests/support/popup_stage.h"
#include "shared/configs/catalog/item_stack.h"

namespace tamrows::client::testing {

// The hint world (the lagoon, the hints' steps recorded) with what the collection and task-action
// nodes show: the reward screen with its header, the HUD's collections recorded (`collections`:
// "add <node>" and "remove <node>" in order, and every change notice of a registered collection
// as "changed <node> <true|false>"), and the requests sent by kind and argument.
class CollectionWorld : public HintWorld {
public:
    CollectionWorld();
    ~CollectionWorld();

    // Loads screen T as its scene file does: the parts, which `build` adds under its object,
    // before the screen's creation hook.
    template <class T>
    T& Screen(const std::string& name, const std::function<void(T&, engine::core::SceneObject&)>& build) {
        return ReadScreen<T>(entities.world.table(), name, build);
    }
    // A child `name` of `parent` with a rect (and a T when asked).
    engine::core::SceneObject& Part(const std::string& name, engine::core::SceneObject& parent);
    template <class T>
    T& Part(const std::string& name, engine::core::SceneObject& parent) {
        return Part(name, parent).Add<T>();
    }
    // The p of every Expedition.CompleteNode sent, in order.
    std::vector<std::int32_t> CompletionArguments() const;
    // The open reward screen's header, "closed" when none is shown.
    std::string RewardHeader() const;
    // The oldest pending request answered with success and these rewards, as the server answers
    // (the rules are not played).
    void Answer(std::vector<configs::ItemStack> rewards);
    // Every pending request answered with the error "refused".
    void RefuseAll();

    RewardScreen* rewardScreen = nullptr;
    std::vector<std::string> collections;

private:
    std::vector<std::shared_ptr<korv::Subscription>> notices_;
};

// For the life of the object: the popup queue kept for the test to read (the main screen takes no
// automatic popup) and the HUD's side list and special icons kept by the home HUD's registry; at
// its end the queue, the registry and the world's unanswered requests are dropped. Declared after
// the world it serves.
class KeptHud {
public:
    explicit KeptHud(CollectionWorld& world);
    ~KeptHud();
    KeptHud(const KeptHud&) = delete;
    KeptHud& operator=(const KeptHud&) = delete;

private:
    CollectionWorld& world_;
};

}  // namespace tamrows::client::testing
