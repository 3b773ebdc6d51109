#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "client/characters/ai/entity_attractor.h"
#include "client/world_objects/home/cat_bed_entity_behaviour.h"
#include "client/world_objects/home/plane_entity_behaviour.h"

namespace tamrows::client {

// The attractor of the cat bed: its characters run `script2` while the bed's advertisement is
// cooling down (its next show time lies ahead), else `script`. Main thread.
class CatBedAttractor final : public EntityAttractor<CatBedEntityBehaviour> {
public:
    // Authored: the script of the cooling-down bed.
    std::string script2;

    std::string GetScript() const override;

    BOOST_DESCRIBE_CLASS(CatBedAttractor, (EntityAttractor<CatBedEntityBehaviour>), (script2), (), ())
};

// The attractor of the plane: live while the plane is. Main thread.
class PlaneAttractor final : public EntityAttractor<PlaneEntityBehaviour> {
public:
    BOOST_DESCRIBE_CLASS(PlaneAttractor, (EntityAttractor<PlaneEntityBehaviour>), (), (), ())
};

}  // namespace tamrows::client
