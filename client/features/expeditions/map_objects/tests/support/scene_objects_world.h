#pragma once

#include <cstdint>
#include <vector>

#include "client/features/expeditions/runtime/tests/support/expedition_world.h"
#include "shared/configs/catalog/world/scene_id_ref.h"
#include "client/screens/home/production/need_resources_screen.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client::testing {

// The expedition world over local play with plain tappable lagoon objects, each standing in the
// opened cell 1 at its own screen column, and the need-resources tooltip's bare template; the
// popup queue is emptied before and after and holds what is queued (the main screen opens none by
// itself). Requests wait until played (PlayAll) or answered (AnswerNext).
class SceneObjectsWorld {
public:
    SceneObjectsWorld();
    ~SceneObjectsWorld();

    // The plain object `id` (3 to 7), placed on first use at the screen point Column(id).
    EntityController& Object(std::int32_t id);
    // The lagoon reference of object `id`.
    configs::SceneIdRef Ref(std::int32_t id) const;
    // The screen point of object `id`: (240 × (id − 1), 540).
    static engine::math::Vector2 Column(std::int32_t id);
    // A tap on object `id`, then `frames` frames.
    void TapObject(std::int32_t id, int frames = 3);
    // The completions sent, in order.
    std::vector<modules::Expedition::CompleteNode*> Completions() const;
    // The record of `node`, made when missing, with p set, handed to `behaviour`.
    void SetP(ExpeditionBehaviour& behaviour, std::int32_t p);
    // The open need-resources tooltip over object `id`, or null.
    NeedResourcesTooltip* OpenTooltip(std::int32_t id);

    ExpeditionWorld w;
};

}  // namespace tamrows::client::testing
