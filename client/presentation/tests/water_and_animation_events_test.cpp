/*
 * Tests sound and effects that follow the scene: the water loop, and the sounds, footsteps and
 * particles that animation events trigger. The doubles for water, terrain and particle groups
 * return fixed data and note what was asked of them. Each test replaces a few callbacks of
 * PresentationServices with lambdas, drives the component under test and then looks at the audio
 * sources or at the doubles' counters. Objects whose components depend on one another are built
 * inactive and activated once their fields are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/presentation/animation_event_handler.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/tests/support/presentation_world.h"
#include "client/presentation/water_audio.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/world/audio_collections.h"

namespace tamrows::client {
namespace {

using engine::math::Vector3;

class Water final : public IWaterSurface {
public:
    const std::vector<Vector3>& control() const override { return outline; }
    AssetReference<AudioClip> sound() const override { return loop; }
    // With no random sounds the water routine skips that branch, so the delay below is never read
    // and only the loop can play.
    const configs::SoundCollection* randomSounds() const override { return nullptr; }
    FloatRange randomSoundDelay() const override { return {1, 2}; }
    std::vector<Vector3> outline;
    AssetReference<AudioClip> loop;
};

class Group final : public engine::core::Component, public IParticlesGroup {
public:
    const std::string& groupName() const override { return name; }
    // Counting instead of setting a flag lets a test notice a group that is emitted twice.
    void Emit() override { ++emitted; }
    std::string name;
    int emitted = 0;
};

class Terrain final : public ISceneTerrain {
public:
    TerrainMaterial GetMainMaterialAtPos(Vector3 position) override {
        asked.push_back(position);
        // The same answer for any position: the name selects the footstep variant, and 0.7 is the
        // strength that the test expects back in EmitFootprint.
        return {"sand", 0.7f};
    }
    void EmitFootprint(Vector3, engine::math::Quaternion, float strength) override { footprints.push_back(strength); }
    std::vector<Vector3> asked;
    std::vector<float> footprints;
};

class PresentationEventsTest : public testing::PresentationWorld {
protected:
    void SetUp() override {
        // Any position counts as visible, whatever the arguments.
        PresentationServices::Current().worldVisible = [](Vector3, float) { return true; };
        audio = &testing::AddMainAudio(world);
    }
    MainAudio* audio = nullptr;
};

TEST_F(PresentationEventsTest, TheWaterLoopPlaysAtTheNearestSurfaceAndFadesOutWithoutOne) {
    auto& holder = world.Object("Water");
    // Inactive until the loop's source is assigned.
    holder.SetActive(false);
    auto& water = holder.Add<WaterAudio>();
    water.waterAudio = &world.Object("Loop", &holder).Add<engine::audio::Source>();
    // A new sound manager runs the water routine of its water player.
    auto& second = world.Object("Second audio");
    second.SetActive(false);
    auto& manager = second.Add<MainAudio>();
    manager.waterAudio = &water;
    // The water player becomes active before the manager that runs its routine.
    holder.SetActive(true);
    second.SetActive(true);

    // Reduces a polygon to its first point, so that a single vertex decides how far away a surface
    // is.
    PresentationServices::Current().clampToPolygon = [](const std::vector<Vector3>& polygon, Vector3) { return polygon.front(); };
    Water near, far;
    // The points lie 5 and 50 units from the world origin (3-4-5 triangles), which leaves no doubt
    // about the nearer one.
    near.outline = {{3, 0, 4}};
    near.loop = Clip("near", 10);
    far.outline = {{30, 0, 40}};
    far.loop = Clip("far", 10);
    // The routine scans from the end of the list, so it meets near first and far second; a routine
    // that simply kept the last surface examined would fail here.
    water.RegisterWater(far);
    water.RegisterWater(near);
    const auto loud = [&] { return water.waterAudio->playing() && water.waterAudio->volume() >= 1; };
    // The scan, the loading and the fade-in are spread over many frames. The limit of 400 turns a
    // loop that never gets loud into a failed expectation instead of a hang.
    for (int frame = 0; frame < 400 && !loud(); ++frame) world.Frames(1);
    EXPECT_TRUE(water.waterAudio->playing());
    EXPECT_EQ(water.waterAudio->clip, Loaded(near.loop)->clip);
    // The source is moved to the surface's point, and the height is 0 both in the outline and in
    // the routine's projection.
    EXPECT_EQ(water.waterAudio->Owner().Position(), (Vector3{3, 0, 4}));
    EXPECT_FLOAT_EQ(water.waterAudio->volume(), 1);
    // Both surfaces are locals and the water player stores plain pointers, so they have to be
    // taken out before they go out of scope.
    water.UnregisterWater(near);
    water.UnregisterWater(far);
    // The routine may still be in its one-second sleep when the surfaces go, so the fade starts
    // some frames later.
    for (int frame = 0; frame < 400 && water.waterAudio->volume() > 0; ++frame) world.Frames(1);
    EXPECT_FLOAT_EQ(water.waterAudio->volume(), 0) << "no surface: the loop fades out";
}

TEST_F(PresentationEventsTest, AnimationSoundsGoToTheUiOrTheWorldAndRespectMutingAndTheCharacter) {
    const auto clip = Clip("whoosh", 5);
    engine::anim::ClipEvent event;
    // The event names its sound by the clip's guid, which the handler has to resolve.
    event.object.guid = clip.guid();
    auto& worldObject = world.Object("Chicken");
    auto& worldHandler = worldObject.Add<AnimationEventHandler>();
    auto& uiRoot = world.Object("Panel");
    uiRoot.Add<engine::ui::UiRect>();
    // The icon has no UiRect of its own; the one on its parent makes it a UI object.
    auto& uiHandler = world.Object("Icon", &uiRoot).Add<AnimationEventHandler>();

    bool soundsOn = true;
    PresentationServices::Current().character = [&](engine::core::SceneObject& object) -> std::optional<CharacterSoundInfo> {
        // Only the chicken has a character, so switching soundsOn off cannot silence the icon.
        if (&object != &worldObject) return std::nullopt;
        return CharacterSoundInfo{soundsOn, -1};
    };
    const auto playing = [&](const std::vector<engine::core::ObjectRef<engine::audio::Source>>& pool) {
        int count = 0;
        // A pool entry may be an empty reference, hence the check before playing is asked; a
        // playing source adds 1.
        for (const auto& source : pool) count += source && source->playing();
        return count;
    };
    uiHandler.EmitSound(event);
    EXPECT_EQ(playing(audio->ui), 1) << "a UI root plays a UI sound";
    EXPECT_EQ(playing(audio->worldSounds), 0);
    worldHandler.EmitSound(event);
    EXPECT_EQ(playing(audio->worldSounds), 1) << "a world object plays a world sound";
    soundsOn = false;
    worldHandler.EmitSound(event);
    // No frames run between the emits, so the first sound still plays and an unchanged count of 1
    // means that nothing new started.
    EXPECT_EQ(playing(audio->worldSounds), 1) << "the character switched animation sounds off";
    uiHandler.IsMuted = true;
    uiHandler.EmitSound(event);
    EXPECT_EQ(playing(audio->ui), 1) << "muted";
}

TEST_F(PresentationEventsTest, FootstepsAskTheTerrainAheadAndParticleGroupsEmitByName) {
    auto footsteps = std::make_shared<configs::SoundCollectionFootstep>();
    footsteps->collection.entries.push_back({Clip("step"), 1});
    // The variant's name equals the material that Terrain returns.
    footsteps->variants.push_back({"sand", true, footsteps->collection});
    PresentationContent content;
    content.defaultFootsteps = footsteps;
    PresentationServices::Current().globalContent = [&content]() -> const PresentationContent& { return content; };
    Terrain terrain;
    auto& walker = world.Object("Walker");
    PresentationServices::Current().sceneTerrain = [&](engine::core::SceneObject& object) -> ISceneTerrain* {
        // Every other object is treated as standing in no scene, which the "Elsewhere" handler
        // below relies on.
        return &object == &walker ? &terrain : nullptr;
    };
    auto& handler = walker.Add<AnimationEventHandler>();
    engine::anim::ClipEvent step;
    step.clipWeight = 1;
    handler.EmitFootstep(step);
    ASSERT_EQ(terrain.asked.size(), 1u);
    // The walker was never moved or turned, so the z coordinate is the whole offset: 0.4 × 1 =
    // 0.4.
    EXPECT_FLOAT_EQ(terrain.asked[0].z, 0.4f) << "0.4 × the clip weight ahead of the object";
    EXPECT_EQ(terrain.footprints, (std::vector<float>{0.7f}));
    // Without an enclosing scene nothing happens.
    world.Object("Elsewhere").Add<AnimationEventHandler>().EmitFootstep(step);
    EXPECT_EQ(terrain.asked.size(), 1u);

    auto& emitter = world.Object("Emitter");
    // Held inactive until both groups are named and the handler is attached, so that activation
    // sees the complete hierarchy.
    emitter.SetActive(false);
    auto& smoke = world.Object("Smoke", &emitter).Add<Group>();
    smoke.name = "smoke";
    auto& sparks = world.Object("Sparks", &emitter).Add<Group>();
    sparks.name = "sparks";
    auto& groups = emitter.Add<AnimationEventHandler>();
    emitter.SetActive(true);
    groups.EmitParticlesGroup("sparks");
    EXPECT_EQ(smoke.emitted, 0);
    EXPECT_EQ(sparks.emitted, 1);
}

}  // namespace
}  // namespace tamrows::client
