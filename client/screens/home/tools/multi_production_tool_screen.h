#pragma once

#include <memory>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/text/ltext.h"
#include "client/screens/home/tools/buttons_tool_screen.h"
#include "client/screens/home/tools/tool_drag_button.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/content_types.h"
#include "engine/core/object_ref.h"
#include "engine/render/sprite.h"
#include "engine/ui/pointer_data.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/live/expeditions/production_nodes.h"
#include "shared/framework/core/task.h"
#include "shared/framework/core/timestamp.h"
#include "shared/modules/expeditions/expedition.h"

namespace tamrows::client {

class IMultiProductionBuilding;

// What the multi-production drag tool needs of the live behaviour of a multi-production node
// (the expeditions implement it): its config, each building's production end time (null when not
// started), how many buildings produce, and the node completion requests that seed or collect the
// listed buildings. Main thread.
class IMultiProductionNode {
public:
    virtual ~IMultiProductionNode() = default;
    virtual const configs::ENodeMultiProduction& multiProduction() const = 0;
    virtual korv::Timestamp GetGrowthTimer(const IMultiProductionBuilding& building) const = 0;
    virtual std::int32_t GetInProgressCount() const = 0;
    virtual std::shared_ptr<modules::Expedition::CompleteNode> Seed(const std::vector<configs::SceneObjectToken>& tokens) = 0;
    virtual std::shared_ptr<modules::Expedition::CompleteNode> Collect(const std::vector<configs::SceneObjectToken>& tokens) = 0;
};

// A map building bound to a multi-production node (the expeditions' building behaviour
// implements it): its node behaviour and its entity. Main thread.
class IMultiProductionBuilding {
public:
    virtual ~IMultiProductionBuilding() = default;
    virtual std::shared_ptr<IMultiProductionNode> expedition() const = 0;
    virtual EntityController* controller() const = 0;
};

// The drag button of the multi-production tool: in start mode the node's cost item is dragged over
// idle buildings of the node, in collect mode a collect icon over finished ones; the release sends
// one node completion request for every building reached. The collected awards fly only once the
// server agreed; a refusal forgets the reached buildings and lets them show their state again.
// Main thread.
class MultiProductionDragButton : public ToolDragButton<IMultiProductionBuilding>, public engine::ui::BeginDragReceiver {
public:
    std::vector<engine::core::ObjectRef<EntityController>> dragList;
    const engine::render::Sprite* collectSprite = nullptr;
    engine::core::ObjectRef<engine::core::SceneObject> inventoryGroup;
    engine::core::ObjectRef<engine::ui::SpriteImage> inventoryImage;
    engine::core::ObjectRef<LText> inventoryCount;
    bool isCollecting = false;
    std::shared_ptr<IMultiProductionNode> expedition;
    std::int32_t remainingSeedCount = 0;

    MultiProductionDragButton() = default;
    MultiProductionDragButton(const MultiProductionDragButton& other)
        : ToolDragButton(other), collectSprite(other.collectSprite), inventoryGroup(other.inventoryGroup),
          inventoryImage(other.inventoryImage), inventoryCount(other.inventoryCount) {}

    const configs::ENodeMultiProduction* multiProduction() const { return expedition ? &expedition->multiProduction() : nullptr; }
    // The node of the tapped building, the mode from its timer, the icon and the cost line.
    void Setup(IMultiProductionBuilding& target);
    // Productions the node still needs; in start mode the cost line "owned / cost", or 0.
    void UpdateSeedCount();
    void OnBeginDrag(engine::ui::PointerData& data) override;
    bool OnDrag(IMultiProductionBuilding& entity) override;
    using ToolDragButton::OnDrag;
    void StopGestureControl(engine::ui::PointerData* pointer, float tapDuration) override;

    BOOST_DESCRIBE_CLASS(MultiProductionDragButton, (ToolDragButtonBase), (inventoryGroup, inventoryImage, inventoryCount), (), ())

private:
    korv::Task<void> SendRequest(std::vector<engine::core::ObjectRef<EntityController>> reached);
    bool Reached(const EntityController& entity) const;
    void Forget(const std::vector<engine::core::ObjectRef<EntityController>>& sent);
    // Buildings of earlier drags whose request is still being answered: skipped by new drags.
    std::vector<engine::core::ObjectRef<EntityController>> sending_;
};

// The tool a tap on an idle or finished building of a multi-production node opens. Main thread.
class MultiProductionFarmScreen : public ButtonsToolScreen {
public:
    engine::core::ObjectRef<MultiProductionDragButton> dragButton;

    MultiProductionFarmScreen() = default;
    MultiProductionFarmScreen(const MultiProductionFarmScreen& other) : ButtonsToolScreen(other), dragButton(other.dragButton) {}

    static GUIPromise<MultiProductionFarmScreen> Show(IMultiProductionBuilding& entity);
    void SetData(IMultiProductionBuilding& data);

    BOOST_DESCRIBE_CLASS(MultiProductionFarmScreen, (), (dragButton), (), ())
};

void RegisterMultiProductionToolTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
