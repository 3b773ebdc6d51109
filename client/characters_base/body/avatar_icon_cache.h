#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/characters_base/body/player_avatar_builder.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/command_list.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/progression/clothing.h"
#include "shared/framework/core/task.h"

namespace tamrows::client {

// The 128 × 128 face portraits of avatar bodies: kept in memory for the process and, under a data
// hash of letters and digits, as PNG files "<hash>-<type>-<modification>-<hairs>-<shirt>-<coat>-
// <face accessory>-<costume>-<hat>.png" in the "avatarCache" folder of the data folder (see
// client/characters_base/README.md). A requested portrait missing from both shows the body type's placeholder
// at once and is rendered later, one body at a time. A global component (Utils::GetGlobalScript).
// Main thread.
class AvatarIconCache {
public:
    static constexpr int IconSize = 128;
    // "<data folder>/avatarCache/", set by the first request.
    static inline std::string CachePath;
    // The component, set by the first request.
    static inline AvatarIconCache* Instance = nullptr;
    // The portrait camera: an orthographic window of 0.5 × 0.5 looking along +depth, and the
    // body's place in it (feet 1.65 below the centre, two units away, turned 160 degrees).
    static const engine::math::Matrix4x4& DrawProjectionMatrix();
    static const engine::math::Matrix4x4& DrawModelMatrix();
    // A warm tone with zero alpha: the background is transparent.
    static constexpr engine::math::Color ClearColor{0.97f, 0.88f, 0.75f, 0};

    // The portrait of `body` at once; its texture is filled in later when it must be rendered.
    // The first call of the process prepares the folder: creates it and deletes every file of
    // another data hash (failures of both are raised to this caller). Equal bodies (see Equals)
    // share one sprite.
    static std::shared_ptr<const engine::render::Sprite> GenerateSpriteForAvatar(const configs::AvatarBody& body);
    // The body's file name (no folder): see the class comment; an empty group leaves its place
    // empty.
    static std::string GetAvatarBodyFileName(const configs::AvatarBody& body);
    static engine::math::Matrix4x4 GenerateProjectionMatrix();
    // Makes the shared portrait target once (128 × 128 RGBA, 16-bit depth, mipmaps made on demand).
    static engine::render::RenderTarget& InitTempRt();
    // The portrait identity: type, modification and the item of each portrait group (hairs,
    // shirt, coat, face accessory, costume, hat); pants, boots and backpack do not count.
    static bool Equals(const configs::AvatarBody& a, const configs::AvatarBody& b);
    static std::int32_t GetHashCode(const configs::AvatarBody& body);
    // Forgets what the process did: the component's memory cache and queue, the folder set-up
    // and the shared target (as a new process starts). For re-initialisation and tests.
    static void Reset();

    // The portrait of the player's own avatar: one texture every user of the sprite shares.
    class Player {
    public:
        static const std::shared_ptr<engine::render::Texture>& playerAvatarTexture();
        static const std::shared_ptr<const engine::render::Sprite>& playerAvatarSprite();
        // Renders the built avatar into playerAvatarTexture: submesh i with materials[i], for
        // every material. Throws engine::render::RenderError where no pixels can be read back.
        static void UpdatePlayerAvatar(const engine::render::Mesh& mesh, std::span<const engine::render::Material* const> materials);
    };

    // The bodies waiting for a render, first first.
    std::size_t QueueLength() const { return generationQueue.size(); }
    // The running render task (invalid before the first).
    const korv::Task<void>& Running() const { return running_; }

private:
    struct Entry {
        std::shared_ptr<engine::render::Texture> texture;
        std::shared_ptr<const engine::render::Sprite> sprite;
    };
    struct BodyHash {
        std::size_t operator()(const std::shared_ptr<const configs::AvatarBody>& body) const {
            return static_cast<std::size_t>(static_cast<std::uint32_t>(GetHashCode(*body)));
        }
    };
    struct BodyEqual {
        bool operator()(const std::shared_ptr<const configs::AvatarBody>& a, const std::shared_ptr<const configs::AvatarBody>& b) const {
            return Equals(*a, *b);
        }
    };

    std::shared_ptr<const engine::render::Sprite> GenerateSpriteForAvatarImpl(const configs::AvatarBody& body);
    korv::Task<void> GenerateAvatars();
    // Where the body's portrait is kept on disk; none while the disk cache is off or the name
    // would not stay inside the folder.
    static std::optional<std::string> FilePath(const configs::AvatarBody& body);
    static void DrawPlaceholder(engine::render::Texture& texture, const engine::render::Sprite& placeholder);
    // A list drawing into the portrait target: cleared to ClearColor, the portrait camera set.
    static engine::render::CommandList PortraitList(std::string name);
    // Reads the portrait target into `texture` (mipmaps made) and hands it over.
    static void ReadPortrait(engine::render::Texture& texture);
    static void RenderInto(engine::render::Texture& texture, const engine::render::Mesh& mesh,
                           const std::vector<BodyBuilderTexture>& textures);

    std::deque<std::shared_ptr<const configs::AvatarBody>> generationQueue;
    std::unordered_map<std::shared_ptr<const configs::AvatarBody>, Entry, BodyHash, BodyEqual> cache;
    std::shared_ptr<PlayerAvatarBuilder::AvatarBuilderOutput> output = std::make_shared<PlayerAvatarBuilder::AvatarBuilderOutput>();
    korv::Task<void> running_;
};

// Fills the avatar image's sprites (AvatarView::sprites) and the reward screen's avatar panel
// (RewardScreen::showAvatar) from the portrait cache. Start-up, main thread.
void InstallAvatarPortraits();

}  // namespace tamrows::client
