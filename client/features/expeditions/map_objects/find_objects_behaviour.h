#pragma once

#include <cstdint>
#include <optional>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_find_objects.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The map object of one object a find-objects node asks the player to find. While the object is
// still to be found it keeps the entity spawned, draws the node's characters, shows the logic's
// icon overhead (unless the node hides it) and takes the entity's taps: a tap may ask for the
// find's price, walks the avatar to the object, fades a hidden object out, plays the find's
// cutscene and reports the find to the node behaviour, the entity locked all along. Once found it
// is inactive and the entity's own behaviours take over. It never builds a request. Main thread.
class FindObjectsBehaviour : public ExpeditionOverrideBehaviour<ExpeditionFindObjects>,
                             public IEntitySpawnHandler,
                             public IEntityTapHandler,
                             public IEntityOverheadUi {
public:
    using Base = ExpeditionOverrideBehaviour<ExpeditionFindObjects>;

    FindObjectsBehaviour() = default;
    FindObjectsBehaviour(const FindObjectsBehaviour& other) : Base(other) {}

    // The node can still find this object (not finished, listed, its bit clear).
    bool findActive() const;
    bool active() const override { return findActive(); }
    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }
    bool shouldSpawn() const override { return true; }
    bool unspawnedStatePossible() const override { return false; }
    // While the object is to be found, a character the node's settings draw.
    bool Filter(const CharacterEntityBehaviour* character) override;
    // The cutscene of this find: with ByObject the entry at the object's index in the list, with
    // ByNodeProgress the entry at the number found so far; none outside the list or unset.
    std::optional<configs::Cutscene> GetCutscene() const;
    // Leaves the scene's attractor registry when the object draws characters.
    void KillAttractor() { LeaveRegistry(); }

    // The find flow, started and not awaited (RunFind).
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The base; then the node's attractor settings copied again.
    void OnSpawn() override;
    // Nothing when the node hides its tooltip; else the logic's icon, no text, DefaultBlack.
    void UpdateOverheadUi(WorldUIHolder& ui) override;

    // The find flow: nothing unless still to be found; the price tooltip (a refusal ends it); the
    // entity locked; unless the node's animation is None, the base tap and the avatar's walk to the
    // object (a failed walk ends the flow with no request); the fade-out of a hidden object; the
    // find's cutscene; the node's ObjectFound; the attractor left; the lock released and the
    // entity redrawn with animation. The lock is released on every path, failures included.
    korv::Task<void> RunFind(engine::ui::PointerData* pointer);

    BOOST_DESCRIBE_CLASS(FindObjectsBehaviour, (Base), (), (), ())
};

}  // namespace tamrows::client
