#pragma once

#include <cstdint>
#include <limits>

#include <boost/describe/class.hpp>

#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/move_tween.h"
#include "client/gui/core/ui_object.h"
#include "client/widgets/ui_blueprint_mask.h"
#include "client/visuals/rendering/renderer_group.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class EntityController;

// A component inside an object shown in the UI that switches to its UI look once the copy is
// made (SpawnInBlueprintView is called on every one under the copy). Main thread.
class IBlueprintViewNotification {
public:
    virtual ~IBlueprintViewNotification() = default;
    virtual void SpawnInBlueprintView() = 0;
};

// An invisible UI graphic that shows a copy of a world object (a building, a decor, a character)
// inside its rectangle: the copy sits in a child "c" carrying a RendererGroup, is moved to the UI
// layer and drawn above the canvas the view sits in, centred on its bounds and scaled to fill the
// rectangle on its tighter axis (between minScale and maxScale), and fades with its screen. One
// copy at a time; each Set replaces it. It draws nothing itself and takes no pointer hits. Main
// thread.
class UIBlueprintView : public engine::ui::UiGraphic, public IFadeAnimationProvider, public engine::ui::RectResizeReceiver {
public:
    // The vertical stretch kept from a template is at most this (2 / sqrt 3).
    static constexpr float kMaxScaleY = 1.1547f;
    // The copy's container sits this far towards the camera.
    static constexpr float kContainerDepth = -300;

    std::int32_t sortingOrder = 0;
    engine::core::ObjectRef<engine::core::SceneObject> view;
    engine::core::ObjectRef<engine::core::SceneObject> container;
    engine::core::ObjectRef<RendererGroup> group;
    float minScale = 0;
    float maxScale = std::numeric_limits<float>::infinity();
    // The reference whose load was started last.
    ObjectTemplateReference loading;
    float scaleY = 1;
    engine::core::ObjectRef<UIBlueprintMask> mask;

    UIBlueprintView() { hitTarget = false; }
    // The authored settings; the copy makes its own container and shows nothing yet.
    UIBlueprintView(const UIBlueprintView& other);

    // A copy of the scene object of the entity's controller.
    void Set(const EntityController& entity);
    // Initialises, clears and loads the template; once loaded, and only when no later Set has
    // replaced `loading`, shows a copy. The task fails with the load's failure.
    korv::Task<void> Set(ObjectTemplateReference reference);
    // Shows a copy of `templ` (see the class comment); nothing more when no copy is made.
    void SetViewFromBlueprint(const engine::core::SceneObject& templ);
    // Destroys the shown copy.
    void Clear();
    engine::core::SceneObject* rawView() const { return view.Get(); }
    // The component T on the shown copy's own object, or null (also with nothing shown).
    template <class T>
    T* GetContent() const {
        engine::core::SceneObject* shown = view.Get();
        return shown != nullptr ? shown->Get<T>() : nullptr;
    }
    engine::math::Quaternion rotation() const { return rotation_; }
    // Stores the rotation and repositions the copy.
    void setRotation(engine::math::Quaternion value);

    // Tweens the group's alpha towards `to` over `duration` seconds.
    void FadeAlpha(float to, float duration);
    // FadeAlpha(1 or 0, 0.5); 0.5. `force` and `delay` are not used.
    float Fade(bool fadeIn, bool force, float& delay) override;
    // Centres the copy on its bounds, turns it and fits its scale (nothing without a copy); a
    // degenerate bounds or rectangle ratio keeps the previous scale.
    void UpdateBlueprintPosition();

    void BuildMesh(engine::ui::UiMeshBuilder&) override {}
    bool HitTest(engine::math::Vector2, const engine::view::Camera*) const override { return false; }
    void OnRectResized() override { UpdateBlueprintPosition(); }
    void OnDestroying() override;

private:
    // Finds the canvas's sorting order and makes the container; nothing once a container exists.
    void Init();

    MoveTween tween_;
    engine::math::Quaternion rotation_ = engine::math::Quaternion::Identity();
    // Advanced by every Set and Clear, so a late reposition of an older copy does nothing.
    std::uint32_t generation_ = 0;

public:
    BOOST_DESCRIBE_CLASS(UIBlueprintView, (), (sortingOrder, container, group, minScale, maxScale, mask), (), ())
};

}  // namespace tamrows::client
