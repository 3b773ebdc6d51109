/*
 * Plays a sample character's idle action from bundles on disk through the real loading path, and
 * measures when its prop comes and goes. The bundles are copied into the test world's package
 * folder, the asset kinds and the bundler are set up, and the template is then loaded,
 * instantiated and attached as an entity. After that the action runs on the engine's clock, and
 * the times seen are compared with the expected ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "client/bundles/bundler.h"
#include "client/bundles/bundler_provider_fallback.h"
#include "client/characters_base/motion/character_ai_routines.h"
#include "client/characters_base/motion/character_animation.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/characters_base/motion/character_shadow.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/gui/core/object_template.h"
#include "client/kernel/engine_seams.h"
#include "client/presentation/presentation_services.h"
#include "client/world/content_assets.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/tests/support/entity_world.h"
#include "client/world/world_services.h"
#include "engine/core/object_table.h"
#include "engine/core/tests/support/source_tree.h"

namespace tamrows::client {
namespace {

namespace fs = std::filesystem;
using configs::CharacterAnimationType;

// The shipped sample character, copied from the committed package's bundles into an entity world
// and spawned: it plays its idle action with its prop at the authored times.
TEST(SampleCharacter, PlaysItsIdleActionWithThePropFromTheShippedBundles) {
    testing::EntityWorld w;
    const fs::path package = w.world.engine.world.PackageFolder();
    fs::create_directories(package);
    // The files have to be in place before the bundler is initialized and the template is asked
    // for.
    fs::copy(engine::testing::SourceTree() / "content" / "b", package / "b", fs::copy_options::recursive);
    // Component types and asset decoders are registered ahead of the load, as the template's
    // components and the clip and sprite they refer to are read with them.
    engine::content::ContentTypes& types = w.world.host().Types();
    RegisterCharacterTypes(types);
    auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    RegisterVisualsAssetKinds(*decoders);
    RegisterObjectTemplateAssetKind(*decoders);
    RegisterBundleAssetKinds(types, decoders);
    auto provider = std::make_shared<quarnel::bundler::providers::BundlerProviderFallback>(false);
    ASSERT_TRUE(quarnel::bundler::Bundler::Initialize(provider).IsCompleted());
    InstallCharacterAnimationServices(WorldServices::Current(), PresentationServices::Current());

    const ObjectTemplateReference reference(*korv::Guid::TryParse("c4a1e7d2f3b54a6c8d9e0f1a2b3c4d50"));
    korv::Task<std::shared_ptr<engine::core::SceneObject>> load = reference.Load(true);
    // The load finishes over several frames, so frames are run until it is done; only then is the
    // result taken.
    w.world.engine.FramesUntil([&] { return load.IsCompleted(); }, "the template");
    const std::shared_ptr<engine::core::SceneObject> templ = load.GetResult();
    ASSERT_NE(templ, nullptr);
    // Copied below an inactive holder and made inactive before it joins the scene, as a loaded
    // entity waits for its attachment.
    engine::core::SceneObject& holder = w.world.table().Create("Holder");
    holder.SetActive(false);
    engine::core::SceneObject& object = w.world.table().Instantiate(*templ, &holder, false);
    // Below the holder the object was inactive through its parent. Its own flag must be off before
    // it leaves, or it would lose that protection on moving to the root, before it has its id and
    // is attached.
    object.SetActive(false);
    object.SetParent(w.root, false);
    EntityController& entity = *object.Get<EntityController>();
    entity.id = SceneId{9};
    w.Attach(entity);
    w.world.Frames(2);
    // A spawned entity starts in skip mode; it is left here so that the action plays out in time.
    entity.setBehaviourSkipMode(false);

    CharacterAnimation& animation = *object.Get<CharacterAnimation>();
    ASSERT_NE(animation.idle, nullptr) << "the idle clip comes from the sample bundle";
    EXPECT_EQ(animation.idle->name, "bend");
    ASSERT_NE(animation.shadow.Get(), nullptr);
    EXPECT_NE(animation.shadow->sprite, nullptr) << "the shadow's picture comes from its bundle";

    entity.StartImmediateAction(CharacterAiRoutines::RawAnimation(entity, CharacterAnimationType::IdleAction, std::nullopt,
                                                                  ObstacleEffectType::None, CharacterAiRoutines::kForever));
    // Each holds the first time its event was seen, in seconds from the start, and stays empty if
    // the event never came.
    std::optional<float> added, removed, ended;
    const float start = Engine::Clock().time();
    // The limit lies half a second past the last expected event, so the loop ends even when an
    // event fails to come, and the check after it reports that.
    while (Engine::Clock().time() - start < 2.5f) {
        w.world.Frames(1);
        const float t = Engine::Clock().time() - start;
        if (!added && animation.props().size() == 1) added = t;
        // Props are also empty before the prop appears, so a removal counts only once an addition
        // was seen.
        if (added && !removed && animation.props().empty()) removed = t;
        // The first 0.1 s is left out, as the character may still count as idle while the action
        // is starting.
        if (t > 0.1f && !ended && animation.isIdle()) ended = t;
    }
    ASSERT_TRUE(added && removed && ended);
    // The tolerance of 0.05 s is three frames of 1/60 s, room for events being noticed at frame
    // steps.
    EXPECT_NEAR(*added, 0.5f, 0.05f);
    EXPECT_NEAR(*removed, 1.5f, 0.05f);
    EXPECT_NEAR(*ended, 2.0f, 0.05f);
    // The services are shared by the whole process, so they are reset to keep this test's setup
    // out of later ones.
    WorldServices::Reset();
    PresentationServices::Reset();
}

}  // namespace
}  // namespace tamrows::client
