#pragma once

#include <optional>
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
#include "engine/loop/routine_runner.h"
#include "engine/loop/routine_task.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

class SlotContentView;
class SlotMinigameScreen;

// The slot game on the expedition map: its authored content (a UI template holding a
// SlotContentView); a tap opens SlotMinigameScreen. Main thread.
class SlotMinigame final : public MinigameBehaviour {
public:
    ObjectTemplateReference content;

    SlotMinigame() = default;
    SlotMinigame(const SlotMinigame& other) : MinigameBehaviour(other), content(other.content) {}

    // Opens SlotMinigameScreen with this behaviour.
    void Tap(engine::ui::PointerData* pointer) override;

    BOOST_DESCRIBE_CLASS(SlotMinigame, (MinigameBehaviour), (content), (), ())
};

// One item of the slot game with its own slot: released within TrashHold of its slot on the screen
// it snaps in and takes no more input; any other release puts it back where it rested. Every
// release asks the content for the hint again; a pick-up hides it. Main thread.
class SlotMinigameItemView final : public BoundView<SlotContentView>,
                                   public engine::ui::BeginDragReceiver,
                                   public engine::ui::DragReceiver,
                                   public engine::ui::EndDragReceiver {
public:
    // The snap distance: screen pixels (the world units of an overlay canvas).
    static constexpr float TrashHold = 10;

    // The item's own slot.
    engine::core::ObjectRef<engine::core::SceneObject> slot;
    // Sound clips (GUID texts): the pick-up, the snap, the return.
    std::string startSound;
    std::string positionSound;
    std::string releaseSound;

    SlotMinigameItemView() = default;
    SlotMinigameItemView(const SlotMinigameItemView& other);

    // Where the item rests and where its slot is (world points, taken when the item is created).
    engine::math::Vector3 idlePosition() const { return idlePosition_; }
    engine::math::Vector3 completePosition() const { return completePosition_; }
    // Whether the item sits in its slot.
    bool IsComplete() const { return isComplete_; }

    void OnCreated() override;
    void OnBeginDrag(engine::ui::PointerData& data) override;
    void OnDrag(engine::ui::PointerData& data) override;
    void OnEndDrag(engine::ui::PointerData& data) override;

    BOOST_DESCRIBE_CLASS(SlotMinigameItemView, (), (slot, startSound, positionSound, releaseSound), (), ())

private:
    engine::math::Vector3 idlePosition_{};
    engine::math::Vector3 completePosition_{};
    bool isComplete_ = false;
    engine::math::Vector3 dragOffset_{};
};

// The board of the slot game: every item among its children with its slot. Once every item sits
// in its slot the finish plays under the screen lock and the owner screen's game is won; a board
// without items never wins. The hint always shows the first unplaced item in hierarchy order.
// Main thread.
class SlotContentView final : public BoundView<SlotMinigameScreen> {
public:
    UIAnimationReference finishAnimation;
    // A sound clip (GUID text).
    std::string finishSound;

    SlotContentView() = default;
    SlotContentView(const SlotContentView& other)
        : BoundView(other), finishAnimation(other.finishAnimation), finishSound(other.finishSound) {}

    // Every item among the children, in hierarchy order (found when the content starts).
    const std::vector<engine::core::ObjectRef<SlotMinigameItemView>>& slots() const { return slots_; }

    // Finds the items, then shows the hint at once.
    void OnStart() override;
    // The owner screen's hint from the first unplaced item's rest to its slot, after the hint's
    // timeout unless `instant`; nothing once every item is placed.
    void ShowHint(bool instant);
    // The owner screen's HideHint.
    void HideHint();
    // The win check, after each placement.
    void OnSlotComplete();

    BOOST_DESCRIBE_CLASS(SlotContentView, (), (finishAnimation, finishSound), (), ())

private:
    std::vector<engine::core::ObjectRef<SlotMinigameItemView>> slots_;
};

// The screen of the slot game: the content of its map behaviour, copied afresh on each opening,
// and the pointer hint. An outside tap or the back key leaves only a won game. Main thread.
class SlotMinigameScreen final : public ContentMinigameScreen<SlotMinigame> {
public:
    // Seconds before the hint returns.
    static constexpr float HintTimeout = 5;

    // The pointer hint.
    engine::core::ObjectRef<engine::ui::SpriteImage> hint;

    // Opens the screen for the behaviour.
    static GUIPromise<SlotMinigameScreen> Show(SlotMinigame& minigame);
    // Starts a hint routine from `start` to `end` (both at depth 0): unless `instant` it first
    // waits HintTimeout seconds; then, until HideHint, it fades the hint in at `start` (3 a second),
    // moves it to `end` over 1 second and fades it out, again and again. Older routines keep running.
    void ShowHint(engine::math::Vector3 start, engine::math::Vector3 end, bool instant);
    // Stops every hint routine and hides the hint.
    void HideHint();
    // The hint goes, then the base step.
    korv::Task<void> OnClose() override;

    BOOST_DESCRIBE_CLASS(SlotMinigameScreen, (ContentMinigameScreen<SlotMinigame>), (hint), (), ())

private:
    engine::loop::RoutineTask Hint(engine::math::Vector3 start, engine::math::Vector3 end, bool instant);
    // Makes the hint white with that opacity and, with a position, puts it there; false once the
    // hint is gone.
    bool SetHint(std::optional<engine::math::Vector3> position, float alpha);

    std::vector<engine::loop::RoutineHandle> hints_;
};

// The slot game's components, for scene files.
void RegisterSlotMinigameTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
