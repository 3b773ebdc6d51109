#pragma once

#include <memory>
#include <string>

#include "client/gui/core/ui_screen.h"
#include "client/world/world_input.h"
#include "engine/core/object_ref.h"
#include "engine/math/vector.h"
#include "engine/ui/pointer_data.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

class GameScene;

// Runs a tool's asynchronous action for its effect (fire and forget); a failure ends it and is
// logged as `failure` followed by the error's text. Main thread.
void RunToolFlow(korv::Task<void> flow, std::string failure);

// What every map tool does as the scene's world tool, apart from the screen it is: while the tool
// is the top screen every world touch is its gesture. A plain tap on empty world (the pointer
// still eligible for a click when lifted) and a click on world-anchored UI close the tool; a drag
// hands the pointer to the camera. Main thread.
class ToolScreenCore : public IWorldTool, public IGestureControl {
public:
    // --- IWorldTool ---
    // The tool is no longer the world tool: closes the screen while it is the top screen, or
    // while the screen covering it is another tool (one tool at a time); a tool covered by any
    // other screen stays open and is the world tool again once uncovered.
    void StopTool() override;
    // The tool itself takes every touch on the world.
    std::shared_ptr<IGestureControl> Tap(engine::math::Vector2 tapScreenPos) override;
    // A click on world-anchored UI closes the tool while the pointer is eligible for a click.
    void UiTap(IWorldUiTarget* target, engine::ui::PointerData* pointer, bool isLongTap) override;

    // --- IGestureControl ---
    void StartGestureControl(engine::ui::PointerData*) override {}
    bool UpdateGestureControl(engine::ui::PointerData*, float) override { return true; }
    // A lifted pointer still eligible for a click (a tap, not a drag) closes the tool.
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;
    bool stopOnDrag() const override { return true; }

    // The screen this tool is.
    virtual UIScreen<>& toolScreen() = 0;
    const UIScreen<>& toolScreen() const { return const_cast<ToolScreenCore*>(this)->toolScreen(); }

protected:
    // A handle to this tool as a gesture control; it owns nothing (the screen lives in its scene).
    std::shared_ptr<IGestureControl> SelfGesture();
    // The activation step: this tool becomes the current scene's world tool.
    void BecomeWorldTool();
    // The deactivation step: gives up the gesture if it holds it, then stops being the world tool.
    void LeaveWorldTool();
    // Whether the pointer is there and still eligible for a click.
    static bool IsClick(const engine::ui::PointerData* pointer) { return pointer != nullptr && pointer->eligibleForClick; }

private:
    engine::core::ObjectRef<GameScene> toolScene_;
};

// The base of every map tool screen: a screen delivering TResult that is the world tool from its
// activation to its deactivation, faded in and out, letting world touches through. Main thread.
template <class TResult>
class ToolScreen : public UIScreen<TResult>, public ToolScreenCore {
public:
    bool fadeOnActivate() const override { return true; }
    bool fadeTopScreen() const override { return true; }
    bool allowWorldInteractions() const override { return true; }

    korv::Task<void> OnActivate(bool push) override {
        BecomeWorldTool();
        return UIScreen<TResult>::OnActivate(push);
    }
    korv::Task<void> OnDeactivate(bool pop) override {
        LeaveWorldTool();
        return UIScreen<TResult>::OnDeactivate(pop);
    }

    UIScreen<>& toolScreen() override { return *this; }

protected:
    ToolScreen() = default;
    ToolScreen(const ToolScreen& other) : UIScreen<TResult>(other) {}
};

}  // namespace tamrows::client
