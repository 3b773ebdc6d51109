/*
 * Builds the world behind the need-resources tests: one node, one tappable bridge and the
 * process-wide services they touch. The constructor configures the node, runs the expedition and
 * then places the bridge, but creates no node behaviour; a test calls Bind for that once it has
 * adjusted the node. SetRecord and SetMoney then push state in, while SentP, OverheadText and
 * Marked read the outcome. Screens and world services are shared by the whole process, so the
 * destructor resets them.
 */
#include "client/features/expeditions/map_objects/tests/support/need_resources_world.h"

#include "client/gui/core/auto_screens.h"
#include "client/screens/home/production/need_resources_build_screen.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/world_views.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "client/world_objects/features/scene_object_notification_system.h"
#include "client/world_objects/world_object_services.h"
#include "engine/physics/shapes.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"

namespace tamrows::client::testing {

configs::ENodeResourceStep MoneyStep(std::int32_t money, std::int32_t minutes, std::int32_t reward) {
    configs::ENodeResourceStep step;
    step.resources = {configs::ItemStack::Money(money)};
    step.rewards = {configs::ItemStack::Money(reward)};
    step.duration = korv::Duration::Minutes(minutes);
    return step;
}

// The bridge is a reference into the entities of w, so w must stay declared before it in the
// class: members are initialised in declaration order.
NeedResourcesWorld::NeedResourcesWorld(std::vector<configs::ENodeResourceStep> steps)
    : node(configs::testing::MakeNode<configs::ENodeNeedResources>(1, "bridge")), bridge(w.entities.Entity("Bridge", SceneId{3})) {
    AutoScreens::ResetAll();
    // The marked objects stay listed: no scene is chosen to lead the player to them (the hints
    // would point at the bridge at once and clear the list).
    WorldObjectServices::Current().selectBestScene = [](const std::vector<std::shared_ptr<configs::SceneData>>&) {
        return std::shared_ptr<configs::SceneData>();
    };
    // The system is created before Init because Instance is what Init is called on.
    SceneObjectNotificationSystem::CreateSystem();
    SceneObjectNotificationSystem::Instance()->Init();
    w.balance->moneyIcon = std::make_shared<Icon>();
    (void)w.LoadScreen<NeedResourcesBuildScreen>("NeedResourcesBuildScreen");
    node->SetSteps(std::move(steps));
    // The same scene id the bridge was created with; this reference ties the node to it, so the
    // two must change together.
    node->sceneRef = configs::SceneIdRef(w.entities.world.lagoon, 3);
    w.Run({node});
    bridge.radius = 1;
    // The centre of the screen, on the ray a centre tap follows; the box gives that tap something
    // to hit.
    bridge.Owner().localPosition = w.AlongRay({960, 540}, 100);
    bridge.Owner().Add<engine::physics::SolidBox>().size = {2, 2, 2};
    w.entities.Attach(bridge);
    bridge.Owner().SetActive(true);
    w.Frames(2);
}

NeedResourcesWorld::~NeedResourcesWorld() {
    AutoScreens::ResetAll();
    WorldObjectServices::Reset();
}

std::shared_ptr<expeditions::ExpeditionNeedResources> NeedResourcesWorld::Bind() {
    auto behaviour = std::make_shared<expeditions::ExpeditionNeedResources>(node);
    // Hands over the loaded scene directly, which puts the map object on the bridge. The caller
    // receives the shared pointer and should hold it for as long as the test uses the behaviour.
    behaviour->SceneChanged(*w.entities.scene);
    return behaviour;
}

NeedResourcesBehaviour* NeedResourcesWorld::Object() const { return bridge.GetBehaviour<NeedResourcesBehaviour>(); }

// Replaces the whole record instead of editing the old one, and gives the module and the behaviour
// the same instance so that they cannot disagree. Time comes from the test clock: -900 means a
// timer that ended 15 minutes ago.
void NeedResourcesWorld::SetRecord(expeditions::ExpeditionNeedResources& behaviour, std::int32_t p, std::int32_t c,
                                   std::int32_t tFromNow) {
    auto record = std::make_shared<configs::ExpeditionNodeProgress>();
    record->p = p;
    record->c = c;
    if (tFromNow != 0) record->t = korv::Timestamp(w.clock.now + tFromNow);
    w.running->progress.Set(node->fileId, record);
    behaviour.UpdateProgress(record);
}

void NeedResourcesWorld::SetMoney(std::int32_t count) {
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
    // The count is written directly, so listeners learn of it only through this call.
    w.profile.inventory.NotifyChanges();
}

// Asks only whether the list has entries, which relies on the bridge being the one object this
// world places.
bool NeedResourcesWorld::Marked() const { return !SceneObjectNotificationSystem::Instance()->activeObjects().empty(); }

std::vector<std::int32_t> NeedResourcesWorld::SentP() const {
    std::vector<std::int32_t> p;
    for (const auto* request : w.Sent<modules::Expedition::CompleteNode>()) p.push_back(request->p);
    return p;
}

// Each missing link, from the icon row to the text itself, gives an empty string, so a test can
// compare the result without checking for null first.
std::string NeedResourcesWorld::OverheadText() const {
    const auto* row = dynamic_cast<const TooltipIcons*>(bridge.ui().content());
    if (row == nullptr || row->iconsList.itemsCount() < 1) return "";
    const WorldIconView* view = row->iconsList.GetElement(0);
    if (view == nullptr || view->amount.Get() == nullptr || view->amount->text() == nullptr) return "";
    return view->amount->text()->Text().value_or("");
}

}  // namespace tamrows::client::testing
