#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/features/expeditions/minigames/content_minigame_screen.h"
#include "client/features/expeditions/minigames/minigame_behaviour.h"
#include "client/gui/components/ui_animations.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class FillUpMinigameContent;
class FillUpMinigameScreen;

// The fill-up game on the expedition map: its authored content (a UI template holding a
// FillUpMinigameContent); a tap opens FillUpMinigameScreen. Main thread.
class FillUpMinigame final : public MinigameBehaviour {
public:
    ObjectTemplateReference content;

    FillUpMinigame() = default;
    FillUpMinigame(const FillUpMinigame& other) : MinigameBehaviour(other), content(other.content) {}

    // Opens FillUpMinigameScreen with this behaviour.
    void Tap(engine::ui::PointerData* pointer) override;

    BOOST_DESCRIBE_CLASS(FillUpMinigame, (MinigameBehaviour), (content), (), ())
};

// One item of the fill-up game: dragged by the pointer, it goes into the content's container when
// it is the item expected next (it hides and its placed look `layer` shows); any other release
// puts it back where it rested. Main thread.
class FillUpItemView final : public BoundView<FillUpMinigameContent>,
                             public engine::ui::BeginDragReceiver,
                             public engine::ui::DragReceiver,
                             public engine::ui::EndDragReceiver {
public:
    // The item's placed look, shown instead of the item once it is in.
    engine::core::ObjectRef<engine::core::SceneObject> layer;
    // The world position the item rests at (taken when the item is created).
    engine::math::Vector3 idlePosition{};
    // The world offset between the pointer and the item while dragged.
    engine::math::Vector3 dragOffset{};
    // Sound clips (GUID texts): the pick-up, the placing, the return.
    std::string startSound;
    std::string positionSound;
    std::string releaseSound;

    FillUpItemView() = default;
    FillUpItemView(const FillUpItemView& other);

    // The item shown, its layer hidden.
    void Init();

    void OnCreated() override;
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    // Over the container (seen through the press's camera) and expected next: placed, the owner
    // fills up and the placing sound plays; otherwise the return sound and back to rest.
    void OnEndDrag(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(FillUpItemView, (), (layer, startSound, positionSound, releaseSound), (), ())
};

// The board of the fill-up game: a container and the items in the order they must go in. A wrong
// item plays the error sound and animation; after the last item the finish plays under the screen
// lock and the owner screen's game is won. Main thread.
class FillUpMinigameContent final : public BoundView<FillUpMinigameScreen> {
public:
    UIAnimationReference wrongAnimation;
    UIAnimationReference finishAnimation;
    // Sound clips (GUID texts).
    std::string finishSound;
    std::string errorSound;
    // The drop area.
    engine::core::ObjectRef<engine::ui::UiRect> fillUpContainer;
    // The items in the required order.
    std::vector<engine::core::ObjectRef<FillUpItemView>> items;
    // The index of the item expected next.
    std::int32_t nextIndex = 0;

    FillUpMinigameContent() = default;
    FillUpMinigameContent(const FillUpMinigameContent& other);

    // Back to the first item, every item at rest (a fresh copy is already in this state).
    void Init();
    // Whether `item` is the one expected next; otherwise the error sound and animation play.
    bool CanFillUp(FillUpItemView& item);
    // One more item is in; after the last, the finish (not awaited).
    void FillUp();
    // Whether the screen point lies inside the container, seen through no camera.
    bool IsOnContainer(engine::math::Vector2 screen) const;

    BOOST_DESCRIBE_CLASS(FillUpMinigameContent, (),
                         (wrongAnimation, finishAnimation, finishSound, errorSound, fillUpContainer, items, nextIndex), (), ())
};

// The screen of the fill-up game: the content of its map behaviour, copied afresh on each opening.
// An outside tap or the back key leaves only a won game. Main thread.
class FillUpMinigameScreen final : public ContentMinigameScreen<FillUpMinigame> {
public:
    // Opens the screen for the behaviour.
    static GUIPromise<FillUpMinigameScreen> Show(FillUpMinigame& minigame);

    BOOST_DESCRIBE_CLASS(FillUpMinigameScreen, (ContentMinigameScreen<FillUpMinigame>), (), (), ())
};

// The fill-up game's components, for scene files.
void RegisterFillUpMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
