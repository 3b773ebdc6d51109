#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/characters_base/body/body_builder_config.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// Builds an avatar body with its worn clothing into one mesh and body texture. Main thread.
class PlayerAvatarBuilder {
public:
    // What a build writes, reused from build to build by its owner: the number of builds started
    // on it, the mesh, the body texture, the body type and the (texture, scheme) pair of each
    // submesh of the last finished build.
    class AvatarBuilderOutput {
    public:
        std::int32_t avatarVersion = 0;
        MeshPtr mesh;
        TexturePtr bodyTexture;
        std::shared_ptr<const BodyType> bodyType;
        std::vector<BodyBuilderTexture> textures;

        // Lets the mesh and the body texture go.
        void Dispose() {
            mesh.reset();
            bodyTexture.reset();
        }
    };

    // Loads the visuals of the worn clothing in group order (face-only: not pants, boots and
    // backpack; no group hidden by another worn item), appends `externalModifiers`, and builds
    // the body face-only or whole into `output`. Yields false, leaving the output alone, when a
    // newer build started on the output while this one loaded; true once it wrote the output.
    // The output's mesh and texture are replaced only by a finished build: a failed one (a visual
    // that does not load, a mesh that does not fit the doll, no pixels to read back) fails the task
    // and leaves the output as it was. A null body builds the default one (female, White, each
    // group's default clothing). Throws korv::InvalidOperationException without a loaded
    // BodyBuilderConfig or a body type for the body.
    static korv::Task<bool> BuildAvatar(std::shared_ptr<const configs::AvatarBody> body,
                                        std::shared_ptr<AvatarBuilderOutput> output,
                                        std::vector<std::shared_ptr<const BodyBuilderClothing>> externalModifiers,
                                        bool buildFaceOnly);
    // True for Pants, Boots and Backpack: what a face-only build leaves out.
    static bool ShouldIgnoreTypeWhenBuildingFace(configs::ClothingGroupType group);
};

}  // namespace tamrows::client
