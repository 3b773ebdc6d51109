#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/world/terrain/splat_interfaces.h"
#include "client/world/terrain/value_map_2d.h"
#include "engine/render/texture.h"

namespace tamrows::client {

// One channel of a map: a byte per cell, row by row.
struct TextureChannel {
    std::vector<std::uint8_t> data;
};
BOOST_DESCRIBE_STRUCT(TextureChannel, (), (data))

// The ground's splat map, stored with the scene: per texel one byte each of shadow (slot 0),
// grass (slot 1) and up to four ground layers (slots 4 …); slots 2 and 3 are unused. It uploads
// them into two textures for the terrain material (the control texture of shadow and grass, and
// the layers' texture) and lets patches read and paint its public channels: 0 "_Base" (what the
// layers leave), 1 "Shadow", 2 "_Grass", 3 + j "_Splat" j. A texel lies at 4 × (x, y + z) in the
// owner's local space. Main thread.
class EmbeddedSplat : public ISplatEditable {
public:
    static constexpr std::int32_t PIXELS_PER_UNIT = 4;
    static constexpr std::int32_t USED_CONTROL_CHANNELS = 2;
    static constexpr float RANGE_TO_BYTE = 0.003921569f;
    // The most layers a material may ask for, and the largest side of a map.
    static constexpr std::int32_t kMaxSplatCount = 4;
    static constexpr std::int32_t kMaxSide = 4096;
    // Public channel → slot (−1: the base, which has none).
    static constexpr std::array<std::int32_t, 7> ChannelMapping{-1, 0, 1, 4, 5, 6, 7};
    // The texture format for one to four channels.
    static engine::render::TextureFormat TextureFormatByChannels(std::size_t channels);

    // Authored.
    ValueMap2d size{128, 128};
    std::vector<TextureChannel> channels;
    bool editable = false;

    // Run time: the layer count the owner's material asks for ("_SplatCount", at most 4).
    std::int32_t splatCount = 0;

    EmbeddedSplat() = default;
    // A copy holds the bytes, not the owner or the textures.
    EmbeddedSplat(const EmbeddedSplat& other) : size(other.size), channels(other.channels), editable(other.editable) {}
    EmbeddedSplat& operator=(const EmbeddedSplat& other);

    // Once (nothing when an owner is set): takes the owner and the layer count from the owner's
    // display's material, sizes every used slot to the map and uploads both textures, leaving them
    // not readable. A map with a side below 1 or above 4,096 texels is refused: logged with the
    // owner's path, and then it holds nothing and uploads nothing.
    void Init(ISplatOwner& owner);
    // The names of the public channels (splatCount + 3 of them).
    std::vector<std::string> channelNames() const;

    float pixelsPerUnit() const override { return static_cast<float>(PIXELS_PER_UNIT); }
    // 0 … 1; 0 outside the map. The base and the layers are scaled by what the grass leaves.
    float SampleChannel(std::int32_t x, std::int32_t y, std::int32_t channel) const override;
    float SampleChannel(engine::math::Vector3 localPosition, std::int32_t channel) const;
    // Paints one texel: shadow and grass take the value; a layer scales the others down in
    // proportion, keeps the grass from covering it and stores what reads back as the value; the base
    // only scales the layers.
    void SetChannel(std::int32_t x, std::int32_t y, std::int32_t channel, float value, float prev) override;
    // The bytes of a public channel that is one slot (Shadow, _Grass), which SampleChannel reads as
    // byte ÷ 255 and SetChannel writes as the clamped, truncated value × 256, at index x + y × width
    // (an index past them reads 0 and is not written); none for the base and the layers, a channel
    // out of range or a refused map. Lets a patch paint many texels without a call per texel.
    std::optional<std::span<std::uint8_t>> SlotBytes(std::int32_t channel);
    // A value clamped to 0 … 255 and truncated; NaN gives 0.
    static std::uint8_t ToByte(float value) {
        if (!(value > 0)) return 0;
        return static_cast<std::uint8_t>(std::min(value, 255.0f));
    }
    // b ÷ 255 for every byte b, as SampleChannel gives it for a slot channel.
    static constexpr std::array<float, 256> kByteValues = [] {
        std::array<float, 256> values{};
        for (std::size_t b = 0; b < values.size(); ++b) values[b] = static_cast<float>(b) / 255.0f;
        return values;
    }();
    // Uploads both textures, then gives the owner's display a new block of the control texture
    // (main texture) and the layers' texture ("_Splat", when there is one).
    void UpdateTexture(bool markNotReadable) override;
    void GenerateTextures(bool markNotReadable);
    engine::math::RectInt splatBounds() const override { return {0, 0, size.width(), size.height()}; }
    ISplatOwner* owner() const override { return owner_; }
    bool WorldPosToSplatPos(engine::math::Vector3 worldPos, engine::math::Vector2& splatPos) const override;

    // (x × 4, (y + z) × 4) of a local point, and the same rounded (halves to even).
    static engine::math::Vector2 GetPosition(engine::math::Vector3 localPosition);
    static engine::math::Vector2Int GetPositionRounded(engine::math::Vector3 localPosition);
    // (0, 0, width ÷ 4, height ÷ 4) in world units.
    engine::math::Rect rect() const;
    // Destroys both textures.
    void Dispose();

    // The control texture and the layers' texture (null until uploaded; no layers, no texture).
    const engine::render::Texture* control() const { return control_.get(); }
    const engine::render::Texture* splat() const { return splat_.get(); }
    bool refused() const { return refused_; }

    // Uploads the channels into `texture` (made anew, power-of-two sized, named "splat texture",
    // clamped, when missing, of another format or size, or not readable); nothing for no channels.
    static void GetOrUpdateChannels(const ValueMap2d& size, std::unique_ptr<engine::render::Texture>& texture,
                                    std::span<const std::vector<std::uint8_t>* const> segment, bool markNotReadable);
    // Blends `fromAndTo` toward `lerpTarget` by `amount` on the graphics card: a temporary target
    // of its size gets a copy of it (the shared command list "Blend terrain splat"), then the
    // global content's BlitMaterial (pass 0) over it with "_Color" (amount, amount, amount, amount)
    // and "_MainTex" `lerpTarget`; its pixels are read back into `fromAndTo` and applied. The
    // current target is reset and the temporary one released whatever happens. Without a
    // BlitMaterial nothing changes (a warning); throws engine::render::RenderError when
    // `fromAndTo` is not readable or no device draws pixels here (no GL context).
    static void LerpTexture(engine::render::Texture& fromAndTo, const engine::render::Texture& lerpTarget, float amount);
    // Copies channel c into byte c of each texel, map cell (x, y) onto texel (x, y), leaving the rest
    // of the texture as it was. Throws korv::NotSupportedException "Texture is not enough" for a
    // texture narrower or lower than the map.
    static void ChannelsToTexture(const ValueMap2d& size, engine::render::Texture& texture,
                                  std::span<const std::vector<std::uint8_t>* const> segment, bool makeReadonly);

    BOOST_DESCRIBE_CLASS(EmbeddedSplat, (), (size, channels, editable), (), ())

private:
    // The byte of `slot` at `index`, 0 where the slot has none.
    std::uint8_t ByteAt(std::int32_t slot, std::int64_t index) const;
    std::uint8_t* ByteRef(std::int32_t slot, std::int64_t index);

    ISplatOwner* owner_ = nullptr;
    std::unique_ptr<engine::render::Texture> control_;
    std::unique_ptr<engine::render::Texture> splat_;
    bool refused_ = false;
};

}  // namespace tamrows::client
