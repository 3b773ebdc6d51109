/*
 * Checks when an attractor is in its scene's registry and which characters it accepts. An
 * attractor joins once its object is active and the scene has initialised, and leaves when it is
 * disabled or destroyed. The tests therefore take these steps one by one and in differing orders,
 * and read the registry after them. The list never gets shorter than one entry here, because the
 * scene's excavation attractor stays in it.
 */
#include "client/characters/ai/character_attractor.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/characters/ai/character_attractor_registry.h"
#include "client/characters/ai/character_entity_behaviour.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/game_scene.h"
#include "shared/configs/catalog/progression/characters.h"

namespace tamrows::client::testing {
namespace {

// A plain attractor: the tests look only at its registration and filter.
class PlainAttractor final : public CharacterAttractor {
public:
    std::shared_ptr<IRoutine> CharacterControl(CharacterEntityBehaviour&, IEntityActionScope&) override { return nullptr; }
};

// Each call makes a new object, so two configs with the same id are equal by id and not by
// address.
std::shared_ptr<configs::CharacterData> Config(std::int32_t id) {
    auto config = std::make_shared<configs::CharacterData>();
    config->itemId = static_cast<korv::ItemId>(id);
    return config;
}

struct AttractorWorld {
    // A character of config 7, and an attractor object below the scene root (inactive until
    // `Activate`).
    AttractorWorld() {
        character = &w.Entity("Helper", static_cast<SceneId>(5)).Owner().Add<CharacterEntityBehaviour>();
        character->character = Config(7);
        holder = &w.world.table().Create("Attractor", w.root);
        // Inactive from the start, so that a test can fill in the attractor's fields before
        // activation.
        holder->SetActive(false);
        attractor = &holder->Add<PlainAttractor>();
        attractor->attractorPriority = configs::AttractorPriority::Interact;
    }
    // Runs the scene's loading step to its end; attractors that are already active register as a
    // result of it.
    void Initialise() { w.world.Run(w.scene->AftrLoadScene()); }
    bool Registered() const { return CharacterAttractorRegistry::Of(*w.scene).Contains(*attractor); }

    EntityWorld w;
    CharacterEntityBehaviour* character = nullptr;
    engine::core::SceneObject* holder = nullptr;
    PlainAttractor* attractor = nullptr;
};

// `maybeActive` follows the registration through each change.
TEST(CharacterAttractor, RegistrationFollowsInitialisationEnablingAndDisabling) {
    AttractorWorld a;
    a.holder->SetActive(true);
    EXPECT_FALSE(a.Registered()) << "not before the scene has initialised";
    a.Initialise();
    EXPECT_TRUE(a.Registered());
    EXPECT_TRUE(a.attractor->maybeActive);

    a.attractor->SetEnabled(false);
    EXPECT_FALSE(a.Registered());
    EXPECT_FALSE(a.attractor->maybeActive);
    a.attractor->SetEnabled(true);
    EXPECT_TRUE(a.Registered()) << "enabled again after initialisation: registered at once";
    // The two are the excavation attractor and this one; a third would mean that enabling again
    // had registered it twice.
    EXPECT_EQ(CharacterAttractorRegistry::Of(*a.w.scene).attractors().size(), 2u) << "listed once, after the excavation attractor";

    // Destroyed: it leaves the list, so a pick never reaches a dead attractor.
    a.w.world.table().Destroy(a.holder);
    // Destroy takes effect with the frame, so one has to pass before the list is read.
    a.w.world.Frames(1);
    EXPECT_EQ(CharacterAttractorRegistry::Of(*a.w.scene).GetAttractor(a.character), nullptr);
    EXPECT_EQ(CharacterAttractorRegistry::Of(*a.w.scene).attractors().size(), 1u) << "only the excavation attractor";
}

// The attractor is active but not yet registered when it is destroyed, so the scene's
// initialisation is still awaited on its behalf. Running it must not touch the dead object or
// register it.
TEST(CharacterAttractor, AnInitialisationListenerOfADestroyedAttractorDoesNothing) {
    AttractorWorld a;
    a.holder->SetActive(true);
    a.w.world.table().Destroy(a.holder);
    a.w.world.Frames(1);
    a.Initialise();
    EXPECT_EQ(CharacterAttractorRegistry::Of(*a.w.scene).attractors().size(), 1u) << "only the excavation attractor";
}

TEST(CharacterAttractor, TheCharacterListLimitsWhoIsAccepted) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> listed;
        bool accepted;
    };
    const Case cases[] = {
        {"an empty list accepts every character", {}, true},
        {"a list holding the character's config", {3, 7}, true},
        {"a list without it", {3, 4}, false},
    };
    for (const Case& c : cases) {
        AttractorWorld a;
        // Config makes a separate object for each id, so the accepted 7 shows that the list is
        // matched by item id.
        for (std::int32_t id : c.listed) a.attractor->characters.push_back(Config(id));
        a.holder->SetActive(true);
        a.Initialise();
        EXPECT_EQ(a.attractor->Filter(a.character), c.accepted) << c.name;
        // The registry's pick must agree with the filter: an attractor that refuses the character
        // is not returned even though it is registered.
        EXPECT_EQ(CharacterAttractorRegistry::Of(*a.w.scene).GetAttractor(a.character) == a.attractor, c.accepted) << c.name;
        a.attractor->SetEnabled(false);
        // Filter looks at the enabled state as well as the list, so it answers rightly even when
        // asked outside the registry.
        EXPECT_FALSE(a.attractor->Filter(a.character)) << c.name << ": a disabled attractor accepts no one";
    }
}

}  // namespace
}  // namespace tamrows::client::testing
