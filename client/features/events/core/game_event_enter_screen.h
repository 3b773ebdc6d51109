#pragma once

#include <boost/describe.hpp>
#include <memory>

#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"
#include "shared/profile/asset_reference.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::client {

class GameEventBehaviour;

// The welcome screen of an event: its story text with the player's name and the time left (the
// screen closes when it runs out); a tap outside does nothing, its button closes it. Main thread.
class GameEventEnterScreen : public UIScreen<> {
public:
    // The story text; its parameter is the player's name.
    static inline korv::localization::Lkey<korv::localization::LStringPtr> DescriptionFairyTale =
        "Привет, [name]! Грядет сказочный бал!";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> timer;
    engine::core::ObjectRef<LText> description;
    // The button that runs GoClick.
    engine::core::ObjectRef<engine::core::SceneObject> goButton;
    std::shared_ptr<GameEventBehaviour> gameEvent;

    // Opens the screen for the behaviour in the layout scene `skin` (none: the catalogue's).
    static GUIPromise<GameEventEnterScreen> Show(std::shared_ptr<GameEventBehaviour> gameEvent, AssetReferenceScene skin = {});
    // Stores the behaviour, counts down to its end (closing the screen then) and shows the story.
    void SetData(std::shared_ptr<GameEventBehaviour> behaviour);
    // The button: closes the screen under the screen lock (fire and forget).
    void GoClick();
    // A tap outside keeps the screen open.
    void OutsideClick() override {}
    // The screen's own tutorial step, which the flow that opened the screen awaits once it shows:
    // the screen points at nothing, so the step completes at once.
    korv::Task<void> Tutorial();
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(GameEventEnterScreen, (), (timer, description, goButton), (), ())

private:
    static korv::Task<void> DoGo(engine::core::ObjectRef<GameEventEnterScreen> self);
    ButtonClickListener go_;
};

// The enter and completed screens to the reflection pass and the content types.
void RegisterGameEventEndScreensReflection(korv::TypeRegistrar& registrar);
void RegisterGameEventEndScreenTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
