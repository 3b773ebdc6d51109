#pragma once

#include <cstdint>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"

namespace tamrows::client {

// The mansion of the home map: a tap opens the mansion screen for it. Main thread.
class MansionEntityBehaviour final : public EntityBehaviour, public IEntityTapHandler {
public:
    MansionEntityBehaviour() = default;
    MansionEntityBehaviour(const MansionEntityBehaviour& other) : EntityBehaviour(other) {}

    // The base tap, then the mansion screen.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }

    BOOST_DESCRIBE_CLASS(MansionEntityBehaviour, (EntityBehaviour), (), (), ())
};

}  // namespace tamrows::client
