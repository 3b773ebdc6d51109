/*
 * Checks which of two scripts a cat bed attractor hands out. The bed entity names an advertisement
 * placement, the profile's record for that placement gives the next show time, and GetScript
 * compares it with the world's clock: a time still ahead selects script2, anything else script.
 */
#include "client/characters/ai/home_entity_attractors.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/world_objects/home/tests/support/home_object_world.h"
#include "shared/configs/catalog/tests/support/loaded_configs.h"
#include "shared/configs/live/offers/ads_config.h"
#include "shared/modules/commerce/advertisement.h"

namespace tamrows::client::testing {
namespace {

TEST(CatBedAttractor, ACoolingDownBedRunsTheSecondScript) {
    struct Case {
        const char* name;
        bool record;
        // Has no effect in a case without a record.
        std::int64_t nextShowIn;  // seconds from now
        const char* script;
    };
    const Case cases[] = {
        {"next show time ahead: script2", true, 600, "Rest"},
        {"next show time passed: script", true, -1, "Play"},
        {"no advertisement record: script", false, 0, "Play"},
    };
    for (const Case& c : cases) {
        HomeObjectWorld w;
        modules::Advertisement ads;
        w.profile.Add(ads);
        auto placement = configs::testing::MakeItem<configs::AdvertisementData>(0x7301, "Cat");
        // The placement joins the loaded configs before a progress record is keyed by it.
        w.world.configs->Reload({w.world.home, w.world.lagoon, placement});
        if (c.record) {
            auto record = std::make_shared<modules::AdvertisementProgress>();
            record->key = placement;
            // Counted from the test clock, so 600 lies ten minutes ahead and -1 one second in the
            // past, whatever the real time is.
            record->nextShowTime = korv::Timestamp(w.clock.now + c.nextShowIn);
            ads.advertisements.Set(placement, record);
        }
        EntityController& bedEntity = w.Entity("Cat bed", 42);
        bedEntity.Owner().Add<CatBedEntityBehaviour>().placement = placement;
        w.Attach(bedEntity);
        engine::core::SceneObject& holder = w.world.table().Create("Bed attractor", w.root);
        // Kept inactive while the component is added and filled in, so that on activation the
        // scripts are set and the bed is already attached.
        holder.SetActive(false);
        auto& attractor = holder.Add<CatBedAttractor>();
        attractor.script = "Play";
        attractor.script2 = "Rest";
        holder.SetActive(true);
        // Being bound is a precondition here: an attractor without its bed also answers "Play",
        // which would let two of the cases pass for the wrong reason.
        ASSERT_NE(attractor.attractorEntity.Get(), nullptr) << c.name;
        EXPECT_EQ(attractor.GetScript(), c.script) << c.name;
    }
}

TEST(CatBedAttractor, WithoutABedInTheSceneTheFirstScriptIsUsed) {
    HomeObjectWorld w;
    engine::core::SceneObject& holder = w.world.table().Create("Bed attractor", w.root);
    auto& attractor = holder.Add<CatBedAttractor>();
    attractor.script = "Play";
    attractor.script2 = "Rest";
    // Unbound is a valid state, and GetScript has to cope with the null entity.
    EXPECT_EQ(attractor.attractorEntity.Get(), nullptr);
    EXPECT_EQ(attractor.GetScript(), "Play");
}

}  // namespace
}  // namespace tamrows::client::testing
