#pragma once

#include <memory>
#include <optional>
#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/components/sprite_field.h"
#include "client/presentation/audio_clip.h"
#include "client/world/entity/entity_behaviour.h"
#include "client/world/entity/entity_handlers.h"
#include "client/world/entity/entity_view_fields.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/progression/cutscene_reference.h"

namespace tamrows::client {

// An object that says something, shows an icon or plays a cutscene when tapped, may carry a
// permanent overhead icon and may name the view shown while it handles the view. Active between
// its two expedition nodes. Main thread.
class TapTextBehaviour : public EntityBehaviour,
                         public IEntityTapHandler,
                         public IEntityOverheadUi,
                         public IEntityViewHandler,
                         public IShouldHandle<IEntityViewHandler> {
public:
    // The key of the text shown on tap, the icon shown instead (and kept overhead with
    // permanentIcon), the cutscene played instead of both, the world sound, the view's name and
    // the expedition nodes bounding when the behaviour is active (by their text ids in a scene
    // file; any node kind).
    std::string message;
    SpriteField icon;
    configs::Cutscene cutscene;
    bool permanentIcon = false;
    AssetReference<AudioClip> sound;
    std::string activeState;
    ExpeditionNodeRef activatesWith;
    ExpeditionNodeRef deactivatesAfter;

    bool active() const override;
    void Tap(engine::ui::PointerData* pointer) override;
    std::int32_t tapPriority() const override { return EntityBehaviour::tapPriority(); }
    void UpdateOverheadUi(WorldUIHolder& ui) override;
    std::optional<std::string> GetOverriddenViewState() const override { return activeState; }
    bool ShouldHandle() const override { return !activeState.empty(); }
    std::optional<std::string> Validate() const override;

    BOOST_DESCRIBE_CLASS(TapTextBehaviour, (EntityBehaviour),
                         (message, icon, cutscene, permanentIcon, sound, activeState, activatesWith, deactivatesAfter), (), ())
};

}  // namespace tamrows::client
