/*
 * Draws small cloud grids and checks, from the host's record of the last frame, which clouds
 * appear, in what tint, and how they fade. Each test activates a grid, runs frames and may unlock
 * clouds; the recorded draws carry no cloud id, so they are matched to the map by position.
 * Unlocking updates the view's fading set at once, but the draws change only when another frame
 * runs.
 */
#include "client/world/clouds/clouds_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "client/visuals/content/global_content.h"
#include "client/world/clouds/tests/support/cloud_world.h"
#include "engine/host/frame_record.h"
#include "engine/render/shader.h"

namespace tamrows::client {
namespace {

using configs::BasicCloudFlags;
using testing::AddFlags;
using testing::CloudWorld;
using testing::ConnectedGrid;

// The cloud world with a global content whose cloud material draws in the unlit pass.
class DrawnClouds : public CloudWorld {
public:
    DrawnClouds() {
        shader.name = "Cloud";
        shader.passes.push_back({"SRPDefaultUnlit", {}, engine::render::BlendMode::Alpha});
        content->CloudMaterial = std::make_shared<engine::render::Material>(&shader, "Cloud");
        GlobalContent::Install(content);
    }
    // Empties the global slot before the members go, since the installed material points at this
    // object's shader.
    ~DrawnClouds() { GlobalContent::Install(nullptr); }

    // One drawn cloud of the last frame: where, and its "_Color" (none: the regular block).
    struct Drawn {
        engine::math::Vector3 position;
        std::optional<engine::math::Color> color;
    };
    std::vector<Drawn> CloudDraws() {
        std::vector<Drawn> drawn;
        for (const auto& d : host().LastRecord().draws) {
            if (d.kind != "draw" || d.material != "Cloud") continue;
            // Elements 3, 7 and 11 end the first three rows of a row-major matrix, which is its
            // translation.
            Drawn entry{{d.matrix[3], d.matrix[7], d.matrix[11]}, std::nullopt};
            for (const auto& p : d.block) {
                if (p.name == "_Color") entry.color = engine::math::Color{p.numbers[0], p.numbers[1], p.numbers[2], p.numbers[3]};
            }
            drawn.push_back(entry);
        }
        return drawn;
    }
    // The cloud drawn at `position`, or null.
    const ClientCloud* CloudAt(engine::math::Vector3 position) {
        for (const ClientCloud& cloud : scene->clouds().clientClouds) {
            // A fading cloud is drawn 0.01 lower than its cloudPosition, outside this tolerance,
            // so it would find no match here.
            if (engine::math::Length(cloud.cloudPosition - position) < 1e-4f) return &cloud;
        }
        return nullptr;
    }

    // Declared before content so that it is destroyed after it: the material held there keeps a
    // pointer to this shader.
    engine::render::Shader shader;
    std::shared_ptr<GlobalContent> content = std::make_shared<GlobalContent>();
};

TEST(CloudsView, SeeThroughCloudsUseTheTransparentBlocksAndTheRatioSumsTheDrawnSizes) {
    DrawnClouds world;
    configs::CloudGrid grid = ConnectedGrid(5, 3);
    // Propagating clouds in the upper row.
    for (std::int32_t id = 9; id < 14; ++id) AddFlags(grid, id, BasicCloudFlags::PropagatePartialVisibiliy);
    world.Activate(grid, {.unlocked = {0}});
    world.Frames(1);
    const auto drawn = world.CloudDraws();
    ASSERT_FALSE(drawn.empty());
    int regular = 0, transparent = 0, veryTransparent = 0;
    for (const auto& d : drawn) {
        const ClientCloud* cloud = world.CloudAt(d.position);
        ASSERT_NE(cloud, nullptr);
        EXPECT_TRUE(cloud->cloudVisible);
        // Partial visibility is tested first: a propagating cloud that is not see-through still
        // uses the regular block, without a color.
        if (!cloud->partiallyVisible) {
            EXPECT_FALSE(d.color.has_value());
            ++regular;
        } else if (cloud->propagatePartialVisibility) {
            EXPECT_EQ(d.color, (engine::math::Color{1, 1, 1, 0.6f}));
            ++veryTransparent;
        } else {
            EXPECT_EQ(d.color, (engine::math::Color{1, 1, 1, 0.8f}));
            ++transparent;
        }
    }
    // Each kind must occur at least once, or its branch above would pass without having checked
    // anything.
    EXPECT_GT(regular, 0);
    EXPECT_GT(transparent, 0);
    EXPECT_GT(veryTransparent, 0);
    const float size = world.view->cloudSize();
    // The sprite measures 2 × 1 units, so the size is its half diagonal: the root of 1² + 0.5²,
    // about 1.118.
    EXPECT_FLOAT_EQ(size, std::sqrt(1.0f + 0.25f)) << "32 × 16 texels at 16 a unit";
    EXPECT_GT(world.view->distance(), 0);
    // Size squared is 1.25, so 8 drawn clouds, for example, would give 10 divided by the squared
    // distance.
    EXPECT_FLOAT_EQ(world.view->cloudRatio(),
                    static_cast<float>(drawn.size()) * size * size / (world.view->distance() * world.view->distance()));
}

TEST(CloudsView, CloudsThatDisappearTogetherFadeTogetherALittleLowerForAQuarterSecond) {
    DrawnClouds world;
    world.Activate(ConnectedGrid(5, 3), {.unlocked = {0}});
    world.Frames(1);
    // Positions are copied before the unlock, because the clouds it uncovers lose cloudVisible.
    std::vector<engine::math::Vector3> drawnBefore;
    for (const ClientCloud& cloud : world.scene->clouds().clientClouds) {
        if (cloud.cloudVisible) drawnBefore.push_back(cloud.cloudPosition);
    }

    // Opening cloud 7 uncovers it and its playable neighbours in one refresh.
    world.Unlock({7});
    const std::size_t fading = world.view->fadingCount();
    EXPECT_GT(fading, 1u);
    for (const auto& f : world.view->fadingClouds()) {
        bool wasDrawn = false;
        for (const auto& p : drawnBefore) wasDrawn = wasDrawn || engine::math::Length(p - engine::math::Vector3{0, 0.01f, 0} - f.position) < 1e-5f;
        EXPECT_TRUE(wasDrawn) << "each fades where it was drawn, 0.01 lower";
    }
    const auto alphas = [&world] {
        std::vector<float> found;
        for (const auto& d : world.CloudDraws()) {
            // 0.8 and 0.6 belong to the steady see-through blocks. A fade starts at 0.3125 and
            // only falls, so it never takes either value and is not dropped here.
            if (d.color && d.color->a != 0.8f && d.color->a != 0.6f) found.push_back(d.color->a);
        }
        return found;
    };
    // Frames that take no time draw the fade at its start, then later frames lower it.
    world.Frames(1, 0.0f);
    for (float a : alphas()) EXPECT_FLOAT_EQ(a, 0.3125f);
    // The loop above also passes on an empty list, so this makes sure that a fade was really
    // drawn.
    EXPECT_FALSE(alphas().empty());
    world.Frames(1, 0.125f);
    // Half of the 0.25 seconds has gone, which leaves half the starting alpha: 0.3125 × 0.5 =
    // 0.15625.
    for (float a : alphas()) EXPECT_FLOAT_EQ(a, 0.15625f);
    EXPECT_FALSE(alphas().empty());
    // 0.125 is exact in binary, so two steps add up to exactly 0.25 and the end does not hang on
    // rounding.
    world.Frames(1, 0.125f);
    EXPECT_TRUE(alphas().empty()) << "the fade ends after 0.25 seconds";

    // A later disappearance replaces the earlier fading set.
    world.Unlock({12});
    for (const auto& f : world.view->fadingClouds()) {
        EXPECT_LT(engine::math::Length(f.position - world.cloud(12).cloudPosition), 6.0f) << "only the new ones fade";
    }
}

// Each block destroys its world before the next one starts, because every DrawnClouds installs and
// clears the same global content.
TEST(CloudsView, RoomFogAndAMissingSpriteDrawNothing) {
    {
        DrawnClouds world;
        SceneClouds& clouds = world.Activate(ConnectedGrid(5, 3), {.unlocked = {0}});
        world.Frames(1);
        const float ratio = world.view->cloudRatio();
        // The ratio has to be above zero first; otherwise the later comparison could not tell a
        // kept value from one that was never set.
        EXPECT_GT(ratio, 0);
        // Set on a running map, after regular clouds were drawn; the next block has room clouds
        // from activation on.
        clouds.hasRoomClouds = true;
        world.Unlock({12});
        world.Frames(2);
        EXPECT_TRUE(world.CloudDraws().empty());
        EXPECT_EQ(world.view->cloudRatio(), ratio) << "the ratio keeps its value";
    }
    {
        DrawnClouds world;
        world.Activate(ConnectedGrid(5, 3), {.roomClouds = true, .unlocked = {0}});
        EXPECT_TRUE(world.scene->clouds().hasRoomClouds);
        world.Frames(2);
        EXPECT_TRUE(world.CloudDraws().empty());
        // Every covered cloud shows see-through at its first refresh.
        for (const ClientCloud& cloud : world.scene->clouds().clientClouds) {
            if (std::isfinite(cloud.cloudHeight)) {
                EXPECT_TRUE(cloud.partiallyVisible) << static_cast<int>(cloud.index());
            }
        }
    }
    {
        DrawnClouds world;
        world.Activate(ConnectedGrid(5, 3), {.sprites = false, .unlocked = {0}});
        world.Frames(1);
        // Opening a cloud is what starts a fade, so the missing sprite is tried with disappearing
        // clouds as well as with standing ones.
        world.Unlock({7});
        world.Frames(1);
        EXPECT_TRUE(world.view->visibleClouds().empty());
        EXPECT_TRUE(world.CloudDraws().empty());
        EXPECT_EQ(world.view->cloudMesh(), nullptr);
    }
}

}  // namespace
}  // namespace tamrows::client
