#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/behaviours/expedition_uncover_object.h"
#include "client/features/expeditions/map_objects/expedition_override_behaviour.h"
#include "client/world/entity/entity_handlers.h"

namespace tamrows::client {

// The map object of one target of an uncover node: active while the target is not uncovered; a
// tap (or, for a node that needs no tap, the object's spawn) reports the uncovering to the node
// behaviour. It never builds a request. Main thread.
class UncoverObjectBehaviour : public ExpeditionOverrideBehaviour<ExpeditionUncoverObject>, public IEntityTapHandler {
public:
    using Base = ExpeditionOverrideBehaviour<ExpeditionUncoverObject>;

    UncoverObjectBehaviour() = default;
    UncoverObjectBehaviour(const UncoverObjectBehaviour& other) : Base(other) {}

    // The node behaviour's NeedsUncovering of this object.
    bool active() const override { return Base::expedition != nullptr && Base::expedition->NeedsUncovering(*this); }
    configs::AttractorObjectState objectState() const override { return configs::AttractorObjectState::Idle; }

    // The base tap, then the node's uncovering of the entity.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // For a node that needs no tap the uncovering first; then the base.
    void OnSpawn() override;

    BOOST_DESCRIBE_CLASS(UncoverObjectBehaviour, (Base), (), (), ())
};

}  // namespace tamrows::client
