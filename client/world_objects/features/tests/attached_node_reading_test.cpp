#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <boost/json/parse.hpp>

#include "client/world_objects/features/energy_generator_behaviour.h"
#include "client/world_objects/features/tests/support/node_world.h"
#include "client/world_objects/features/timer_gift_entity_behaviour.h"
#include "client/world_objects/world_object_types.h"
#include "engine/content/content_types.h"
#include "engine/content/read_context.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/expeditions/tests/support/expedition_world.h"
#include "shared/framework/core/item_id_extensions.h"

namespace tamrows::client::testing {
namespace {

// An expedition of a generator node (file id 1) and two timed-gift nodes (2, 3), and the world
// object types a scene file's components are read by.
struct BindingWorld {
    BindingWorld() {
        generator->rewards.push_back({configs::ItemStack::Money(5), korv::Duration(60)});
        w.Run({generator, gift, otherGift});
        key = korv::ItemIdExtensions::ToKeyString(w.data->itemId);
        RegisterWorldObjectTypes(types);
    }
    // Reads `fields` into the behaviour as the scene reader does, with no configs loaded yet.
    void Read(engine::core::Component& behaviour, const std::string& fields, const char* type) {
        engine::content::ReadContext context("Lagoon.scene", &types);
        types.FindFiller(type)(behaviour, boost::json::parse(fields), context);
        EXPECT_TRUE(context.Warnings().empty());
    }
    // The configs of the expedition, loaded from the first attach on.
    void Load() { loaded = std::make_unique<configs::testing::LoadedConfigs>(std::vector<std::shared_ptr<korv::GameItemBase>>{w.data}); }

    std::shared_ptr<configs::ENodeEnergyGenerator> generator = configs::testing::MakeNode<configs::ENodeEnergyGenerator>(1, "generator");
    std::shared_ptr<configs::ENodeTimerGift> gift = configs::testing::MakeNode<configs::ENodeTimerGift>(2, "gift");
    std::shared_ptr<configs::ENodeTimerGift> otherGift = configs::testing::MakeNode<configs::ENodeTimerGift>(3, "other gift");
    NodeWorld w;
    std::string key;
    engine::content::ContentTypes types;
    std::unique_ptr<configs::testing::LoadedConfigs> loaded;
};

// A scene file names a node-bound behaviour's node by its text id; the behaviour finds the node
// among the loaded configs when it is attached, not when it is read.
TEST(AttachedNodeReading, TheNodeNamedInTheSceneFileIsBoundOnAttach) {
    struct Case {
        const char* name;
        std::string fileId;
        bool bound;
        const char* logged;
    };
    const Case cases[] = {
        {"the generator's own node", "1", true, ""},
        {"a node of another type", "2", false, " of the behaviour's type in the configs"},
        {"a file id the expedition lacks", "7", false, " in the configs"},
        {"no id", "", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindingWorld b;
        const std::string nodeId = b.key + "." + c.fileId;
        b.w.setUp = [&](engine::core::Component& behaviour) {
            b.Read(behaviour, c.fileId.empty() ? "{}" : "{\"nodeId\": \"" + nodeId + "\"}", "EnergyGeneratorBehaviour");
            EXPECT_EQ(static_cast<EnergyGeneratorBehaviour&>(behaviour).node, nullptr) << "not looked up while reading";
            b.Load();
        };
        EnergyGeneratorBehaviour& behaviour = b.w.Object<EnergyGeneratorBehaviour>("Generator");
        EXPECT_EQ(behaviour.node, c.bound ? b.generator : nullptr);
        if (*c.logged != '\0') {
            EXPECT_TRUE(b.w.entities.world.Logged("No expedition node " + nodeId + c.logged));
        }
    }
}

TEST(AttachedNodeReading, ANodeSetByCodeIsKeptAndACopyKeepsTheId) {
    {
        BindingWorld b;
        b.Load();
        b.w.setUp = [&](engine::core::Component& behaviour) {
            b.Read(behaviour, "{\"nodeId\": \"" + b.key + ".3\"}", "TimerGiftEntityBehaviour");
            static_cast<TimerGiftEntityBehaviour&>(behaviour).node = b.gift;
        };
        EXPECT_EQ(b.w.Object<TimerGiftEntityBehaviour>("Set").node, b.gift) << "the id does not replace a node set by code";
    }
    BindingWorld b;
    b.Load();
    b.w.setUp = [&](engine::core::Component& behaviour) {
        TimerGiftEntityBehaviour authored;
        b.Read(authored, "{\"nodeId\": \"" + b.key + ".3\"}", "TimerGiftEntityBehaviour");
        const TimerGiftEntityBehaviour copy(authored);
        static_cast<TimerGiftEntityBehaviour&>(behaviour).nodeId = copy.nodeId;
    };
    EXPECT_EQ(b.w.Object<TimerGiftEntityBehaviour>("Copied").node, b.otherGift);
}

}  // namespace
}  // namespace tamrows::client::testing
