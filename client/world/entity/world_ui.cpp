/*
 * Keeps a UI container at a world target's place on the screen and manages the one content object
 * shown in it. WorldUIHolder makes the container on first demand, positions it at once and fills
 * it through SetContent and Spawn; from then on WorldUIRoot::OnFrameEnd either repositions the
 * container or destroys it. Because the container ends its own life, the holder reaches it through
 * an ObjectRef that it reads afresh on each use. The container's target is a raw pointer, so the
 * holder's destructor has to clear it.
 */
#include "client/world/entity/world_ui.h"

#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_object.h"
#include "client/scene/scene_utils.h"
#include "client/visuals/content/global_content.h"
#include "client/world/game_scene.h"
#include "client/world/world_controller.h"
#include "client/world/world_services.h"
#include "engine/core/object_table.h"
#include "engine/ui/ui_rect.h"
#include "engine/view/camera.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

// --- WorldUIRoot ---

void WorldUIRoot::FindCanvas() {
    // Only a canvas on this very object ends the search early. One found elsewhere is looked up
    // again on each call, so a canvas added later, as CreateContainer does, takes over.
    if (canvas_.Get() != nullptr && &canvas_.Get()->Owner() == &Owner()) return;
    engine::ui::Canvas* found = Owner().Get<engine::ui::Canvas>();
    if (found == nullptr) found = engine::ui::Canvas::Find(Owner());
    canvas_ = found;
    rootCanvas_ = found != nullptr ? found->RootCanvas() : nullptr;
}

void WorldUIRoot::OnCreated() { FindCanvas(); }

void WorldUIRoot::setTarget(IWorldUiTarget* target) {
    target_ = target;
    if (target == nullptr) return;
    const float z = target->uiPivot().z;
    engine::core::SceneObject* parent = Owner().Parent();
    if (parent == nullptr) return;
    const std::vector<engine::core::SceneObject*> siblings = parent->Children();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it) {
        if (*it == &Owner()) continue;
        const WorldUIRoot* other = (*it)->Get<WorldUIRoot>();
        // Going back from the last sibling, the first one at least as deep is the neighbour to
        // follow: with siblings at depths 9, 7 and 4, a target at 5 lands between 7 and 4.
        if (other == nullptr || other->target_ == nullptr || other->targetPivot_.z < z) continue;
        const int otherIndex = (*it)->SiblingIndex();
        const int ownIndex = Owner().SiblingIndex();
        // Right after it: its index moves down by one when this container stood before it.
        Owner().SetChildIndex(ownIndex < otherIndex ? otherIndex : otherIndex + 1);
        targetPivot_ = target->uiPivot();
        return;
    }
    Owner().MoveToFirst();
    targetPivot_ = target->uiPivot();
}

void WorldUIRoot::Refresh() {
    FindCanvas();
    if (target_ != nullptr) targetPivot_ = target_->uiPivot();
    engine::math::Vector3 screen{targetPivot_.x, targetPivot_.y, 0};
    if (WorldController* world = WorldController::Instance()) screen = world->WorldToScreen(targetPivot_);
    float width = 0, height = 0;
    // Without display facts both sizes stay 0, the range test below fails for any x, and the
    // container's own canvas goes off.
    if (const engine::platform::DisplayFacts* display = engine::view::Cameras::Display()) {
        width = static_cast<float>(display->width);
        height = static_cast<float>(display->height);
    }
    const bool onScreen = screen.x > -0.2f * width && screen.x < 1.2f * width && screen.y > -0.5f * height && screen.y < height;
    // Switching off a canvas further up could hide other containers along with this one.
    if (engine::ui::Canvas* own = canvas_.Get(); own != nullptr && &own->Owner() == &Owner()) own->SetEnabled(onScreen);
    const engine::ui::Canvas* root = rootCanvas_.Get();
    const float scale = root != nullptr && root->scaleFactor > 0 ? root->scaleFactor : 1.0f;
    if (root != nullptr && &root->Owner() != &Owner() && Owner().Parent() == &root->Owner()) {
        // Under the world UI's canvas, whose rect is centred on the screen's centre; a rect of
        // the container keeps the point through the layout (its anchored position).
        const engine::math::Vector2 local{(screen.x - width / 2) / scale, (screen.y - height / 2) / scale};
        // On a screen 1000 wide with scale 2, x = 750 becomes (750 - 500) / 2 = 125, measured from
        // the centre.
        Owner().localPosition = {local.x, local.y, 0};
        if (engine::ui::UiRect* rect = Owner().Get<engine::ui::UiRect>()) {
            engine::math::Rect parent;
            if (engine::ui::UiRect::LayoutRectOf(root->Owner(), parent)) {
                const float ax = rect->anchorMin.x + (rect->anchorMax.x - rect->anchorMin.x) * rect->pivot.x;
                const float ay = rect->anchorMin.y + (rect->anchorMax.y - rect->anchorMin.y) * rect->pivot.y;
                // Takes off the anchor point that layout adds back: in a parent spanning -500 to
                // 500, local x 125 gives 125 with both anchors at 0.5 and 625 with both at 0.
                rect->anchoredPosition = {local.x - (parent.x + ax * parent.width), local.y - (parent.y + ay * parent.height)};
            }
        }
        return;
    }
    Owner().localPosition = {screen.x / scale, screen.y / scale, 0};
}

// A missing or despawned target ends the container even while the load task runs. With a shown
// target, an empty container outside a tutorial waits for a pending task without being moved, and
// is destroyed once there is none.
void WorldUIRoot::OnFrameEnd() {
    const bool targetShown = target_ != nullptr && target_->spawnType() != ObjectSpawnState::Despawned;
    if (targetShown) {
        if (!Owner().Children().empty() || WorldServices::Current().tutorialActive()) {
            Refresh();
            return;
        }
        if (promise_ && !promise_->IsCompleted()) return;
    }
    Owner().Table().Destroy(&Owner());
}

void WorldUIRoot::OnClick(engine::ui::PointerData* pointer, bool isLongTap) {
    // Stricter than OnFrameEnd: a NonInteractable target keeps its container but gets no taps.
    if (target_ == nullptr || target_->spawnType() != ObjectSpawnState::Spawned) return;
    WorldController* world = WorldController::Instance();
    GameScene* scene = world != nullptr ? world->currentScene() : nullptr;
    if (scene != nullptr) scene->worldTool().UiTap(target_, pointer, isLongTap);
}

void WorldUIRoot::OnBeginDrag(engine::ui::PointerData&) {
    const WorldServices& services = WorldServices::Current();
    if (services.tutorialActive() && !services.tutorialAllowsCameraControl()) return;
    if (WorldController* world = WorldController::Instance()) world->EnableCameraControl();
}

// --- WorldUIHolder ---

WorldUIHolder::~WorldUIHolder() {
    // With its target cleared, the container destroys itself at its next frame end.
    if (WorldUIRoot* container = container_.Get()) container->ForgetTarget(&owner_);
}

void WorldUIHolder::CreateContainer() {
    ScreenController* screens = ScreenController::Instance();
    if (screens == nullptr) return;
    // A template not at hand (or failed, or without a container root) gives a bare container.
    std::shared_ptr<engine::core::SceneObject> prototype;
    if (const std::shared_ptr<GlobalContent> content = GlobalContent::Instance()) {
        prototype = GlobalContent::LoadedTemplate(content->worldUIPrototype, "worldUIPrototype");
    }
    if (prototype != nullptr && prototype->Get<WorldUIRoot>() == nullptr) {
        korv::Logger::Current().LogWarning("[GlobalContent] The template worldUIPrototype " + prototype->name +
                                           " carries no WorldUIRoot; a bare container is used");
        prototype = nullptr;
    }
    container_ = screens->SpawnUiRoot<WorldUIRoot>(prototype.get(), owner_);
    WorldUIRoot* container = container_.Get();
    // A failed spawn leaves container_ empty, so the next GetContainer call tries again.
    if (container == nullptr) return;
    // The container switches its own canvas off while its anchor is far off screen.
    SceneUtils::GetOrAddComponent<engine::ui::Canvas>(container->Owner());
    container->Refresh();
}

WorldUIRoot* WorldUIHolder::GetContainer(bool bringToFront) {
    if (container_.Get() == nullptr) CreateContainer();
    WorldUIRoot* container = container_.Get();
    if (container != nullptr && bringToFront) container->Owner().MoveToLast();
    return container;
}

engine::core::Component* WorldUIHolder::Spawn(const engine::core::Component& templ, bool bringToFront) {
    WorldUIRoot* container = GetContainer(bringToFront);
    if (container == nullptr) return nullptr;
    const engine::core::SceneObject& source = templ.Owner();
    // Components are matched by position, which relies on the copy listing them in the template's
    // order.
    std::size_t index = 0;
    while (index < source.ComponentCount() && source.ComponentAt(index) != &templ) ++index;
    engine::core::SceneObject& copy = container->Owner().Table().Instantiate(source, &container->Owner());
    copy.SetActive(true);
    return index < copy.ComponentCount() ? copy.ComponentAt(index) : nullptr;
}

engine::core::Component* WorldUIHolder::SetContent(const engine::core::Component* templ, bool overwrite, bool bringToFront) {
    ++contentVersion_;
    engine::core::Component* existing = content_.Get();
    // Content that is closing (fading out) is as good as gone: it finishes on its own, and a new
    // request gets a new instance instead of the one about to die.
    if (const auto* ui = dynamic_cast<const UIObject*>(existing); ui != nullptr && ui->closing) {
        existing = nullptr;
        content_ = nullptr;
    }
    // The instance is checked as well because contentTemplate_ outlives it: after content has
    // begun closing, the same template must spawn afresh.
    if (templ != nullptr && templ == contentTemplate_ && existing != nullptr) return existing;
    if (existing != nullptr) {
        // A refused request leaves the old content and its template in place, though
        // contentVersion has already advanced.
        if (!overwrite) return nullptr;
        if (auto* ui = dynamic_cast<UIObject*>(existing)) {
            ui->Close();
        } else {
            existing->Owner().Table().Destroy(&existing->Owner());
        }
        content_ = nullptr;
    }
    contentTemplate_ = templ;
    content_ = templ != nullptr ? Spawn(*templ, bringToFront) : nullptr;
    return content_.Get();
}

void WorldUIHolder::SetNotInteractable() {
    WorldUIRoot* container = container_.Get();
    // The lock is not remembered for a container made later.
    if (container == nullptr) return;
    engine::ui::UiGroup* group = containerGroup_.Get();
    if (group == nullptr) {
        group = &SceneUtils::GetOrAddComponent<engine::ui::UiGroup>(container->Owner());
        containerGroup_ = group;
    }
    group->interactable = false;
    group->alpha = 0.5f;
}

void WorldUIHolder::ClearNotInteractable() {
    engine::ui::UiGroup* group = containerGroup_.Get();
    if (group == nullptr) return;
    group->interactable = true;
    group->alpha = 1;
}

}  // namespace tamrows::client
