/*
 * Sets up a swamp minigame inside an expedition world so that a test can tap tiles and read back
 * the grid. Construction runs an expedition whose first node is the swamp and hooks that node's
 * client logic into the process-wide home services; the destructor takes the hook out again. Place
 * must come before the grid helpers, since they read through the pointer it sets. A tap only
 * queues a request, and Play then answers the queue and passes the stored record to the logic.
 */
#include "client/features/expeditions/minigames/tests/support/swamp_world.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <utility>

#include "client/kernel/user_global.h"
#include "client/screens/home/common/home_services.h"
#include "client/world/entity/entity_controller.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "engine/core/object_table.h"
#include "engine/physics/shapes.h"
#include "engine/render/display.h"
#include "shared/configs/live/expeditions/simple_nodes.h"

namespace tamrows::client::testing {

SwampWorld::SwampWorld(std::int32_t start, bool tutorial, std::int32_t length)
    : SwampWorld(std::make_unique<ExpeditionWorld>(), nullptr, start, tutorial, length) {}

SwampWorld::SwampWorld(ExpeditionWorld& world, std::int32_t start, bool tutorial, std::int32_t length)
    : SwampWorld(nullptr, &world, start, tutorial, length) {}

// Both public constructors end here, and exactly one of the two world arguments is non-null. The
// reference binds to the owned world when there is one, which works because own_ is declared
// before w and so is initialised first.
SwampWorld::SwampWorld(std::unique_ptr<ExpeditionWorld> own, ExpeditionWorld* world, std::int32_t start, bool tutorial,
                       std::int32_t length)
    : own_(std::move(own)), w(own_ != nullptr ? *own_ : *world) {
    node = configs::testing::MakeNode<configs::ENodeSwampMinigame>(1, "swamp");
    node->length = length;
    node->width = 5;
    node->initialPos = start;
    node->tutorial = tutorial;
    node->tryCost = configs::ItemStack::Money(2);
    // Every try decides by the rules alone: the crossing may take any number of tries.
    node->minStep = 0;
    node->maxStep = 1;
    // A later node keeps the expedition running after the crossing.
    w.Run({node, configs::testing::MakeNode<configs::ENodeCharacterMilestone>(2, "later")});
    logic = std::make_shared<ExpeditionClientLogic>(node);
    previousProcessor_ = HomeServices::Current().nodeProcessor;
    // The hook compares addresses, so a different node gets null even if its values are equal. It
    // reads live at call time, which lets a test switch the behaviour on later. It captures this,
    // so it must not outlive the object.
    HomeServices::Current().nodeProcessor = [this](const configs::ExpeditionNode& asked) {
        return live && &asked == node.get() ? std::static_pointer_cast<ExpeditionBehaviour>(logic) : nullptr;
    };
    SetMoney(100);
    UserGlobal::EnsureEnoughInProgress = -1;
}

// The body runs before the members are destroyed, so the hook is gone before an owned world goes.
// Two of these objects alive together must be destroyed in reverse order, or the wrong processor
// is put back.
SwampWorld::~SwampWorld() {
    UserGlobal::EnsureEnoughInProgress = 0;
    HomeServices::Current().nodeProcessor = previousProcessor_;
}

SwampMinigameBehaviour& SwampWorld::Place(const char* fields) {
    EntityController& entity = w.CentreEntity("Swamp", [this, fields](EntityController& e) {
        engine::core::ObjectTable& table = w.entities.world.table();
        auto& placed = e.Owner().Add<SwampMinigameBehaviour>();
        // The scene fields are read first and the node's values are written after them, so a
        // length, width or start lane given in the fields is overwritten.
        if (fields != nullptr) {
            engine::content::ContentTypes types;
            RegisterSwampMinigameTypes(types);
            engine::content::ReadContext context("Lagoon.scene", &types);
            types.FindFiller("SwampMinigameBehaviour")(placed, boost::json::parse(fields), context);
            // Any warning from the reader fails the test.
            EXPECT_TRUE(context.Warnings().empty());
        }
        placed.node = node;
        placed.length = node->length;
        placed.width = node->width;
        placed.initialPosition = node->initialPos;
        for (const char* name : {"Reeds", "Log", "Stone"}) {
            engine::core::SceneObject& templ = table.Create(name, &e.Owner());
            templ.Add<engine::render::SpriteDisplay>();
            templ.Add<engine::physics::SolidBox>().size = {1.5f, 0.5f, 1.5f};
            placed.segmentPrototype.push_back(&templ.Add<SwampMinigamePathSegment>());
        }
        engine::core::SceneObject& fog = table.Create("Fog", &e.Owner());
        fog.Add<engine::render::SpriteDisplay>();
        placed.cloudPrototype = &fog;
    });
    swamp = entity.GetBehaviour<SwampMinigameBehaviour>();
    return *swamp;
}

// The count is written directly, so the change has to be announced by hand afterwards.
void SwampWorld::SetMoney(std::int32_t count) {
    w.profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
    w.profile.inventory.NotifyChanges();
}

// A digit is the index of a spawned tile still bound to the minigame, "p" is a spawned tile
// without that binding, and "-" is an empty lane or an unspawned tile. "-0-2-" therefore means
// that lanes 1 and 3 can be tapped. A row outside the grid throws.
std::string SwampWorld::Row(std::int32_t row) const {
    std::string shown;
    for (const auto& tile : swamp->visibleSegments.at(static_cast<std::size_t>(row))) {
        const SwampMinigamePathSegment* t = tile.Get();
        if (t == nullptr || !t->spawned()) {
            shown += "-";
        } else {
            shown += t->minigame.Get() != nullptr ? std::to_string(t->index) : "p";
        }
    }
    return shown;
}

std::size_t SwampWorld::Fog(std::int32_t row) const {
    std::size_t count = 0;
    for (const auto& piece : swamp->clouds.at(static_cast<std::size_t>(row))) count += piece.Get() != nullptr ? 1 : 0;
    return count;
}

// Returns null for a lane without a tile; a row or lane outside the grid throws.
SwampMinigamePathSegment* SwampWorld::Tile(std::int32_t row, std::int32_t lane) const {
    return swamp->visibleSegments.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(lane)).Get();
}

void SwampWorld::Try(std::int32_t row, std::int32_t lane) {
    SwampMinigamePathSegment* tile = Tile(row, lane);
    // A failed assertion leaves only this helper, so the calling test carries on.
    ASSERT_NE(tile, nullptr);
    tile->Tap(nullptr);
    Play();
}

void SwampWorld::Play() {
    // The queue is checked again after each answer, so requests added while one is being played
    // are answered too. The logic gets its record before the change is announced, so listeners
    // find it up to date.
    while (!w.sender->pending.empty()) {
        w.PlayNext();
        std::shared_ptr<configs::ExpeditionNodeProgress> record;
        if (w.running->progress.TryGetValue(node->fileId, record)) logic->UpdateProgress(record);
        w.expedition.NotifyChanges();
    }
    w.Frames(3);
}

configs::SwampMinigameState SwampWorld::Stored() const {
    return node->GetNodeProgress()->GetExtraOrDefault<configs::SwampMinigameState>();
}

}  // namespace tamrows::client::testing
