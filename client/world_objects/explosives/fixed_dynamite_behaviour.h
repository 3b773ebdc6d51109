#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class ObstacleBehaviour;

// A dynamite authored into a world scene: it shows its cash price overhead; a first tap arms it
// (the obstacles it would reach are highlighted and the confirm tooltip opens), a tap while armed
// buys the blast and clears the area through Scenes.FixedDynamiteClear. Once blown, its own scene
// id is cleared in the scene progress and it never spawns again. Closing the confirm tooltip
// without a blast disarms it and takes the highlights off. Main thread.
class FixedDynamiteBehaviour : public EntityBehaviour,
                               public IEntityTapHandler,
                               public IEntitySpawnHandler,
                               public IEntityOverheadUi,
                               public IHasSceneData<configs::SceneDynamiteData> {
public:
    // Shown by no operation yet.
    static inline korv::localization::Lkey<> Clear = "Расчистить область";
    static korv::localization::StaticKeyClass KeyClass();

    // Authored: the blast radius and energy, the price in cash, the unexploded charge, the
    // explosion (inactive until the blast), the seconds from the blast to the request and from the
    // reward drop to the unlock and removal.
    float radius = 5.0f;
    std::int32_t energy = 100;
    std::int32_t cashCost = 10;
    engine::core::ObjectRef<engine::core::SceneObject> unexplode;
    engine::core::ObjectRef<engine::core::SceneObject> explosionAnim;
    float delay = 3.0f;
    float destroyDelay = 0;
    // Armed: from the first tap to the blast or the closing of the confirm tooltip.
    bool Charged = false;
    // The overhead price is shown.
    bool showTooltip = false;
    // The obstacles of the latest preview.
    std::vector<engine::core::ObjectRef<ObstacleBehaviour>> _obstacles;

    FixedDynamiteBehaviour() = default;
    FixedDynamiteBehaviour(const FixedDynamiteBehaviour& other);

    // A new record with the object's radius, energy and price.
    std::shared_ptr<configs::SceneDynamiteData> GetSceneData() const override;
    void OnSpawn() override { showTooltip = true; }
    // While showTooltip: the price (a Cash stack of cashCost) in the CashGreen skin.
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    // Until the scene progress records the object's own id as cleared.
    bool shouldSpawn() const override;
    bool unspawnedStatePossible() const override { return true; }
    // The arm-or-blast interaction, started and not awaited.
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    // The interaction itself: the preview is recomputed; armed, the blast; otherwise arming, the
    // highlights and the confirm tooltip until it closes; then the common tap reaction.
    korv::Task<void> TapFlow();
    // Highlights the active obstacles of _obstacles with the selection tint and the dynamite
    // effect (one effect per obstacle).
    void HighlightObstacles();
    // The paid blast: disarms, asks for the cash (a refusal ends here), locks the screen, hides
    // the price, computes and sends the blast list (an empty one too), shows the explosion, drops
    // the rewards and refreshes the object, which is then gone for good.
    korv::Task<void> Explode();
    // The confirm tooltip closed: disarms, and without a blast under way removes the highlights.
    void OnConfirmClosed();

    BOOST_DESCRIBE_CLASS(FixedDynamiteBehaviour, (EntityBehaviour),
                         (radius, energy, cashCost, unexplode, explosionAnim, delay, destroyDelay), (), ())

private:
    struct ExplodingMark;
    bool exploding_ = false;
};

// Opens the confirm tooltip over the dynamite; completes once the tooltip has closed (at once when
// none opened). Defined with the tooltip (tooltips/fixed_dynamite_confirm_tooltip.cpp), which
// includes this header and not the other way round.
korv::Task<void> ShowFixedDynamiteConfirm(FixedDynamiteBehaviour& dynamite);

}  // namespace tamrows::client
