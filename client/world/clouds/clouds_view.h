#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe/class.hpp>
#include <boost/json/fwd.hpp>

#include "engine/content/asset_reference.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/event.h"

namespace tamrows::client {

class ClientCloud;
class SceneClouds;

// Draws the fog clouds of a world scene: a component under the scene's root, found by the cloud
// map when it activates. The clouds are no scene objects: every frame each visible cloud is drawn
// as one camera-facing mesh at its draw position and scale, regular, see-through (partially
// visible) or more see-through (partially visible and propagating), through the global cloud
// material. Clouds that disappear fade out for a quarter of a second. `cloudRatio` measures how
// much of the view the drawn clouds cover. Scenes with room fog draw nothing here. Main thread.
class CloudsView : public engine::core::Component {
public:
    static constexpr float kFadeSeconds = 0.25f;

    // Authored: the regular cloud picture and the bigger one that covers its neighbours, as sprite
    // assets ({"guid"} in files).
    engine::content::AssetReference cloudAsset, biggerCloudAsset;
    std::shared_ptr<const engine::render::Sprite> cloud, biggerCloud;

    // Rebuilds the list of drawn clouds and starts the fade (on every change of the cloud map).
    void Recalculate();
    // A cloud stops being drawn: it fades out at `position` lowered by 0.01 with `mesh`. Clouds
    // that disappear in one frame fade together; a later frame's replace them.
    void AddFadingCloud(engine::math::Vector3 position, const engine::render::Mesh* mesh);
    void ClearFadingClouds() { fadingClouds_.clear(); }
    // New clouds appear without an effect.
    void RenderNewClouds() {}

    // The drawn clouds' squared sizes over the squared camera size, at the last draw.
    float cloudRatio() const { return cloudRatio_; }
    // The world camera's size at the last draw.
    float distance() const { return distance_; }
    const engine::render::Mesh* cloudMesh() const { return cloudMesh_.get(); }
    const engine::render::Mesh* biggerCloudMesh() const { return biggerCloudMesh_.get(); }
    float cloudSize() const { return cloudSize_; }
    float biggerCloudSize() const { return biggerCloudSize_; }
    const std::vector<const ClientCloud*>& visibleClouds() const { return visibleClouds_; }
    // A cloud fading out: where (already lowered) and with which mesh.
    struct FadingCloud {
        engine::math::Vector3 position;
        const engine::render::Mesh* mesh;
    };
    const std::vector<FadingCloud>& fadingClouds() const { return fadingClouds_; }
    std::size_t fadingCount() const { return fadingClouds_.size(); }
    SceneClouds* visibility() const { return visibility_; }

    // Draws one frame of clouds (the frame hook calls it while the map has no room fog).
    void Draw();

    void OnCreated() override;
    void OnFrame() override;
    void OnDestroying() override;

private:
    // The frame counter and the scaled time of the current frame.
    static std::uint64_t FrameNumber();
    static float Now();

    SceneClouds* visibility_ = nullptr;
    korv::Subscription groupsChanged_;
    std::unique_ptr<engine::render::Mesh> cloudMesh_, biggerCloudMesh_;
    float cloudSize_ = 0, biggerCloudSize_ = 0;
    std::vector<const ClientCloud*> visibleClouds_;
    std::vector<FadingCloud> fadingClouds_;
    std::uint64_t fadingFrameStart_ = 0;
    bool fadingStarted_ = false;
    float fadingEnd_ = 0;
    float cloudRatio_ = 0;
    float distance_ = 0;
    // Created at the first draw.
    std::unique_ptr<engine::render::PropertyBlock> regularMaterial_, transparentMaterial_, veryTransparentMaterial_,
        fadingMaterial_;

public:
    BOOST_DESCRIBE_CLASS(CloudsView, (), (cloudAsset, biggerCloudAsset), (), ())
};

}  // namespace tamrows::client

namespace engine::content {
// Reads {"cloud", "biggerCloud"} as sprite asset references and loads the sprites.
template <>
struct FieldCodec<tamrows::client::CloudsView> {
    static void Read(const boost::json::value& json, tamrows::client::CloudsView& out, ReadContext& context);
};
}  // namespace engine::content
