/*
 * Registers the presentation's component classes with the content types, each under a string name,
 * and then the clip events of the animation event handler.
 */
#include "client/presentation/animation_event_handler.h"
#include "client/presentation/item_drop_view.h"
#include "client/presentation/item_drop_view_fly_target.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/simple_animation.h"
#include "client/presentation/water_audio.h"
#include "engine/content/content_types.h"

namespace tamrows::client {

void RegisterPresentationTypes(engine::content::ContentTypes& types) {
    // The name is a plain string that the compiler does not tie to the class, so renaming a class
    // leaves it unchanged.
    types.Component<MainAudio>("MainAudio");
    types.Component<WaterAudio>("WaterAudio");
    types.Component<AnimationEventHandler>("AnimationEventHandler");
    types.Component<ItemDropView>("ItemDropView");
    types.Component<ItemDropViewFlyTarget>("ItemDropViewFlyTarget");
    types.Component<SimpleAnimation>("SimpleAnimation");
    types.Component<ExtendedSimpleAnimation>("ExtendedSimpleAnimation");
    AnimationEventHandler::RegisterClipEvents();
}

}  // namespace tamrows::client
