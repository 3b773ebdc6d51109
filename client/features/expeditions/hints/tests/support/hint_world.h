#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/features/expeditions/hints/tutorial_hints.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "client/world_objects/world_object_services.h"

namespace tamrows::client::testing {

// The expedition world on the lagoon (the current world scene) with the hints installed and the
// tutorial steps recorded: every step the hints build names itself in `steps` ("force click E",
// "ghost path E", "point E", "open map <scene>"), and every tutorial started adds "started" and
// answers `tutorialResult`. Targets are entities at offsets from the camera focus in the ground
// plane, spawned or hidden; Row covers the lagoon with a row of clouds of step cost 1 (cloud k
// costs k + 1 to reach) with only cloud 0 open.
class HintWorld : public ExpeditionWorld {
public:
    HintWorld();

    // An entity `name` with scene id `id` at `offset` from the camera focus; hidden entities are
    // not spawned; `setup` adds behaviours before it attaches.
    EntityController& Target(const std::string& name, std::int32_t id, engine::math::Vector2 offset, bool spawned = true,
                             const std::function<void(EntityController&)>& setup = {});
    // A row of `count` clouds over the lagoon, cloud 0 unlocked; each (id, cloud) pair puts the
    // object in that cloud.
    void Row(std::int32_t count, const std::vector<std::pair<std::int32_t, std::int32_t>>& objects);
    // A location config `caption` (its caption too) that the player may enter (its progress holds
    // an always-open grant) or not.
    std::shared_ptr<configs::RegularSceneData> Location(std::int32_t id, const std::string& caption, bool open);
    // A text as the tests read it: a key's placeholder (no locale is loaded), a key bound to a
    // text argument with "[name]" replaced by that text; "none" for none.
    static std::string TextOf(const korv::localization::LStringPtr& text);
    // The entity's name, or "none".
    static std::string NameOf(const EntityController* entity);

    std::vector<std::string> steps;
    TutorialResult tutorialResult = TutorialResult::Finished;
};

// A point-on-entity hint over a fixed candidate list (the test's entities).
class ListHint final : public TutorialHintPointOnEntity {
public:
    explicit ListHint(std::vector<EntityController*> list, std::vector<EntityController*> fallbackList = {})
        : TutorialHintPointOnEntity(true), candidates(std::move(list)), fallbackSet(std::move(fallbackList)) {}
    EntityController* ResolveEntity(GameScene&, std::vector<EntityController*>& fullList, HintPriority& priority) override {
        fullList = candidates;
        return SelectBestEntity(candidates, &*ghostPath_, priority, fallbackSet.empty() ? nullptr : &fallbackSet);
    }
    std::vector<EntityController*> candidates;
    std::vector<EntityController*> fallbackSet;
};

}  // namespace tamrows::client::testing
