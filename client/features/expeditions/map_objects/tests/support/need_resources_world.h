#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/features/expeditions/behaviours/expedition_need_resources.h"
#include "client/features/expeditions/map_objects/need_resources_behaviour.h"
#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "shared/configs/live/expeditions/need_resources_node.h"

namespace tamrows::client::testing {

// A step asking for `money` coins, producing for `minutes` minutes and paying `reward` coins.
configs::ENodeResourceStep MoneyStep(std::int32_t money, std::int32_t minutes = 0, std::int32_t reward = 1);

// The expedition world with a need-resources node ("bridge") on the lagoon object 3 ("Bridge", a
// tappable object at the screen centre), a fresh scene-object notification system and the bare
// need-resources build screen; requests wait until played (PlayAll) or answered (AnswerNext).
class NeedResourcesWorld {
public:
    explicit NeedResourcesWorld(std::vector<configs::ENodeResourceStep> steps);
    ~NeedResourcesWorld();

    // A node behaviour over the loaded scene, so the bridge carries its map object.
    std::shared_ptr<expeditions::ExpeditionNeedResources> Bind();
    // The bridge's map object, or null.
    NeedResourcesBehaviour* Object() const;
    // Stores a record (step p, c, the timer `tFromNow` seconds from now; 0: none) in the module and
    // hands it to the behaviour.
    void SetRecord(expeditions::ExpeditionNeedResources& behaviour, std::int32_t p, std::int32_t c, std::int32_t tFromNow);
    void SetMoney(std::int32_t count);
    // The bridge is listed by the scene-object notification system.
    bool Marked() const;
    // The p of every completion sent, in order.
    std::vector<std::int32_t> SentP() const;
    // The overhead icon row's first text ("" without one).
    std::string OverheadText() const;

    ExpeditionWorld w;
    std::shared_ptr<configs::ENodeNeedResources> node;
    EntityController& bridge;
};

}  // namespace tamrows::client::testing
