/*
 * Keeps a ground map as one byte array per slot and turns the arrays into two textures. Init takes
 * the layer count from the owner's material, sizes the slots and uploads them. Sampling and
 * painting translate a public channel through ChannelMapping and work on the bytes alone, so
 * painted texels reach the textures with the next UpdateTexture. That call runs GenerateTextures,
 * GetOrUpdateChannels and ChannelsToTexture in turn, then hands the textures to the display. A map
 * refused in Init stays refused, and sampling, painting and uploading through the object then do
 * nothing.
 */
#include "client/world/terrain/embedded_splat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/visuals/content/global_content.h"
#include "client/visuals/math/math_utils.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/visuals/rendering/visual_utils.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/pipeline.h"
#include "engine/render/render_error.h"
#include "engine/render/render_target.h"
#include "shared/framework/serialization/serialization_errors.h"

namespace tamrows::client {

using engine::math::Vector2;
using engine::math::Vector3;

namespace {

// The smallest power of two not below the value: 100 gives 128, 128 stays 128, and zero or less
// gives 1. The value must not exceed 2^30, or the doubling overflows.
std::int32_t NextPowerOfTwo(std::int32_t value) {
    std::int32_t result = 1;
    while (result < value) result *= 2;
    return result;
}

// Stands in for a slot that does not exist. Being static, its address stays valid for the pointer
// lists built in GenerateTextures.
const std::vector<std::uint8_t>& NoBytes() {
    static const std::vector<std::uint8_t> none;
    return none;
}

}  // namespace

engine::render::TextureFormat EmbeddedSplat::TextureFormatByChannels(std::size_t channels) {
    using engine::render::TextureFormat;
    switch (channels) {
        case 1: return TextureFormat::R8;
        case 2: return TextureFormat::RG16;
        case 3: return TextureFormat::RGB24;
        // Takes four channels and every count not listed above, zero included.
        default: return TextureFormat::RGBA32;
    }
}

// The target keeps its own owner, layer count, refusal and textures, so the textures show the old
// bytes until the next UpdateTexture.
EmbeddedSplat& EmbeddedSplat::operator=(const EmbeddedSplat& other) {
    if (this != &other) {
        size = other.size;
        channels = other.channels;
        editable = other.editable;
    }
    return *this;
}

void EmbeddedSplat::Init(ISplatOwner& owner) {
    if (owner_ != nullptr) return;
    // Set before the size check, so a refused map is not examined or logged again by a second
    // call.
    owner_ = &owner;
    splatCount = 0;
    if (const auto* display = owner.component().Get<engine::render::Display>();
        display != nullptr && !display->materials.empty() && display->materials.front() != nullptr) {
        const float count = display->materials.front()->GetFloat(RenderSorting::Get().ShaderPropertySplatCount);
        // The finite check comes first because clamp passes NaN through and converting NaN to an
        // integer is undefined. A count of 2.7 gives 2 layers, 9 gives 4 and -1 gives 0.
        splatCount = std::isfinite(count) ? static_cast<std::int32_t>(std::clamp(count, 0.0f, float{kMaxSplatCount})) : 0;
    }
    if (size.width() < 1 || size.height() < 1 || size.width() > kMaxSide || size.height() > kMaxSide) {
        refused_ = true;
        engine::core::Log::Error("[EmbeddedSplat] A map of " + std::to_string(size.width()) + " x " +
                                 std::to_string(size.height()) + " texels is refused: " + owner.transform().Path());
        return;
    }
    // Layers start at slot 4, so three of them need 7 slots. The list grows but does not shrink,
    // which keeps stored slots beyond the current layer count.
    if (channels.size() < static_cast<std::size_t>(4 + splatCount)) channels.resize(static_cast<std::size_t>(4 + splatCount));
    // Slots 2 and 3 are passed over; they just hold the places before the layers.
    size.Fix(channels[0].data);
    size.Fix(channels[1].data);
    for (std::int32_t j = 0; j < splatCount; ++j) size.Fix(channels[static_cast<std::size_t>(4 + j)].data);
    UpdateTexture(true);
}

// The order has to match ChannelMapping, since a name's position is its public channel number. Two
// layers give five names, ending in "_Splat1".
std::vector<std::string> EmbeddedSplat::channelNames() const {
    std::vector<std::string> names{"_Base", "Shadow", "_Grass"};
    for (std::int32_t j = 0; j < splatCount; ++j) names.push_back("_Splat" + std::to_string(j));
    return names;
}

// Reading a missing slot or cell as 0 lets sampling work on a map whose arrays are shorter than
// its size.
std::uint8_t EmbeddedSplat::ByteAt(std::int32_t slot, std::int64_t index) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= channels.size() || index < 0) return 0;
    const std::vector<std::uint8_t>& data = channels[static_cast<std::size_t>(slot)].data;
    return static_cast<std::size_t>(index) < data.size() ? data[static_cast<std::size_t>(index)] : 0;
}

// The writable counterpart of ByteAt, with null for a missing byte, so painting there is dropped.
// The pointer holds until the slot's array is resized.
std::uint8_t* EmbeddedSplat::ByteRef(std::int32_t slot, std::int64_t index) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= channels.size() || index < 0) return nullptr;
    std::vector<std::uint8_t>& data = channels[static_cast<std::size_t>(slot)].data;
    return static_cast<std::size_t>(index) < data.size() ? &data[static_cast<std::size_t>(index)] : nullptr;
}

// An empty optional means the channel cannot be edited as plain bytes; an empty span means it can,
// but its slot is not there yet. The span looks straight into the stored array, so resizing that
// array invalidates it.
std::optional<std::span<std::uint8_t>> EmbeddedSplat::SlotBytes(std::int32_t channel) {
    if (refused_ || channel < 0 || channel >= static_cast<std::int32_t>(ChannelMapping.size())) return std::nullopt;
    const std::int32_t m = ChannelMapping[static_cast<std::size_t>(channel)];
    if (m != 0 && m != 1) return std::nullopt;
    if (static_cast<std::size_t>(m) >= channels.size()) return std::span<std::uint8_t>();
    return std::span<std::uint8_t>(channels[static_cast<std::size_t>(m)].data);
}

float EmbeddedSplat::SampleChannel(std::int32_t x, std::int32_t y, std::int32_t channel) const {
    const std::int64_t i = size.GetIndex(x, y);
    // A negative index marks a cell outside the map.
    if (refused_ || i < 0 || channel < 0 || channel >= static_cast<std::int32_t>(ChannelMapping.size())) return 0;
    const std::int32_t m = ChannelMapping[static_cast<std::size_t>(channel)];
    float value = 0;
    if (m >= 0) {
        value = ByteAt(m, i);
    } else {
        // The base is not stored: it is what the layers leave of 255. Layers of 100 and 50 leave
        // 105.
        value = 255;
        for (std::int32_t j = 0; j < splatCount; ++j) value -= ByteAt(4 + j, i);
    }
    // Grass covers the base and the layers but not shadow or itself. With a grass byte of 51 the
    // factor is 204 / 255 = 0.8, so a base of 105 counts as 84 and reads as about 0.33.
    if (m < 0 || m >= 2) value *= (255.0f - ByteAt(1, i)) / 255.0f;
    return value / 255.0f;
}

float EmbeddedSplat::SampleChannel(Vector3 localPosition, std::int32_t channel) const {
    const engine::math::Vector2Int p = GetPositionRounded(localPosition);
    return SampleChannel(p.x, p.y, channel);
}

void EmbeddedSplat::SetChannel(std::int32_t x, std::int32_t y, std::int32_t channel, float value, float prev) {
    const std::int64_t i = size.GetIndex(x, y);
    if (refused_ || i < 0 || channel < 0 || channel >= static_cast<std::int32_t>(ChannelMapping.size())) return;
    // Multiplying by 256 and truncating gives 128 for 0.5; a value of 1 gives 256, which ToByte
    // clamps to 255.
    float b = ToByte(value * 256);
    const std::int32_t m = ChannelMapping[static_cast<std::size_t>(channel)];
    if (m == 0 || m == 1) {
        if (std::uint8_t* byte = ByteRef(m, i)) *byte = static_cast<std::uint8_t>(b);
        return;
    }
    // A layer painted from full (prev 1) has nothing left to scale the others by.
    const float keep = 1 - prev;
    // Scales what the other layers share from 1 - prev to 1 - value. With prev 0.25 and value
    // 0.625 the ratio is 0.375 / 0.75 = 0.5, so a byte of 100 becomes 50. The painted layer is
    // scaled too, but its byte is overwritten at the end.
    const float ratio = keep != 0 ? (1 - value) / keep : 0.0f;
    for (std::int32_t j = 0; j < splatCount; ++j) {
        if (std::uint8_t* byte = ByteRef(4 + j, i)) *byte = ToByte(ratio * static_cast<float>(*byte));
    }
    const float grass = ByteAt(1, i);
    // Grass may cover at most what the painted value leaves free. For b = 128 a grass byte of 200
    // is lowered to 127; one of 51 stays.
    if (255 - b < grass) {
        if (std::uint8_t* byte = ByteRef(1, i)) *byte = static_cast<std::uint8_t>(255 - b);
    }
    // Undoes the grass factor that SampleChannel applies: with grass 51, 128 / 0.8 stores 160,
    // which reads back as 128. The grass from before the lowering serves here as well: with 200
    // the quotient passes 255 and is clamped, and 255 under the lowered grass of 127 again reads
    // as 128. Full grass would divide by zero, so it stores 255.
    const float divisor = 1 - grass / 255.0f;
    b = divisor != 0 ? ToByte(b / divisor) : 255.0f;
    // The base has no slot, so for it the work ends with the scaled layers and the lowered grass.
    if (m >= 4) {
        if (std::uint8_t* byte = ByteRef(m, i)) *byte = static_cast<std::uint8_t>(b);
    }
}

void EmbeddedSplat::UpdateTexture(bool markNotReadable) {
    if (refused_) return;
    GenerateTextures(markNotReadable);
    // Without an owner or a display the textures are still made, just not shown.
    if (owner_ == nullptr) return;
    auto* display = owner_->component().Get<engine::render::Display>();
    if (display == nullptr) return;
    engine::render::PropertyBlock block;
    // Set again after each upload, because GetOrUpdateChannels may have replaced the texture
    // objects.
    VisualUtils::SetMainTex(block, control_.get());
    if (splat_ != nullptr) block.SetTexture(RenderSorting::Get().ShaderPropertySplat, splat_.get());
    display->SetPropertyBlock(block);
}

void EmbeddedSplat::GenerateTextures(bool markNotReadable) {
    // The pointers refer to the live arrays and serve for this call alone. A missing slot becomes
    // an empty array, which uploads as zeros.
    const auto slot = [&](std::size_t s) { return s < channels.size() ? &channels[s].data : &NoBytes(); };
    const std::vector<std::uint8_t>* controlSegment[] = {slot(0), slot(1)};
    GetOrUpdateChannels(size, control_, controlSegment, markNotReadable);
    std::vector<const std::vector<std::uint8_t>*> layers;
    for (std::int32_t j = 0; j < splatCount; ++j) layers.push_back(slot(static_cast<std::size_t>(4 + j)));
    // With no layers the list is empty and splat_ is left as it was.
    GetOrUpdateChannels(size, splat_, layers, markNotReadable);
}

bool EmbeddedSplat::WorldPosToSplatPos(Vector3 worldPos, Vector2& splatPos) const {
    // Without an owner the position is taken as local already. splatPos is written even when the
    // result is false.
    const Vector3 local = owner_ != nullptr ? owner_->transform().ToLocalPoint(worldPos) : worldPos;
    splatPos = GetPosition(local);
    // The far edges count as inside: on a map 128 wide, x = 128 passes.
    return splatPos.x >= 0 && splatPos.x <= static_cast<float>(size.width()) && splatPos.y >= 0 &&
           splatPos.y <= static_cast<float>(size.height());
}

Vector2 EmbeddedSplat::GetPosition(Vector3 localPosition) {
    // Height and depth share the map's second axis: the local point (2, 1, 3) lies at (8, 16).
    return {localPosition.x * PIXELS_PER_UNIT, (localPosition.y + localPosition.z) * PIXELS_PER_UNIT};
}

engine::math::Vector2Int EmbeddedSplat::GetPositionRounded(Vector3 localPosition) {
    return MathUtils::Round(GetPosition(localPosition));
}

engine::math::Rect EmbeddedSplat::rect() const {
    // A map of 128 x 128 texels covers 32 x 32 units.
    return {0, 0, static_cast<float>(size.width()) / PIXELS_PER_UNIT, static_cast<float>(size.height()) / PIXELS_PER_UNIT};
}

void EmbeddedSplat::LerpTexture(engine::render::Texture& fromAndTo, const engine::render::Texture& lerpTarget, float amount) {
    namespace render = engine::render;
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr || !content->BlitMaterial) {
        engine::core::Log::Warning("[EmbeddedSplat] No blit material in the global content: texture '" + fromAndTo.name +
                                   "' is not blended");
        return;
    }
    // Checked before the target is taken: the read-back would refuse it only after the draw.
    if (!fromAndTo.Readable()) throw render::RenderError("Texture '" + fromAndTo.name + "' is not readable: it cannot be blended");
    // Taken outside the try block: if this throws, there is no target to release yet.
    render::RenderTarget& target = render::RenderTarget::Temporary(fromAndTo.Width(), fromAndTo.Height());
    try {
        render::CommandList& commands = VisualUtils::GetTemporaryBuffer("Blend terrain splat");
        commands.SetTarget(&target);
        // The target must hold the old pixels before the material draws over them, or there would
        // be nothing to blend with.
        commands.Blit(fromAndTo, &target);
        render::PropertyBlock& block = VisualUtils::GetTemporaryBlock();
        block.SetColor("_Color", {amount, amount, amount, amount});
        block.SetTexture("_MainTex", &lerpTarget);
        VisualUtils::BlitWithMaterialPropertyBlock(commands, *content->BlitMaterial, block, 0);
        render::Graphics::Execute(commands);
        // The commands have been executed by now, and the read-back takes its pixels from the
        // current target.
        render::RenderTarget::SetCurrent(&target);
        fromAndTo.ReadBack({0, 0, fromAndTo.Width(), fromAndTo.Height()}, 0, 0);
        fromAndTo.Apply(false);
    } catch (...) {
        // The current target is reset before the temporary one is released, so it does not go on
        // naming a released target. The normal path below keeps the same order.
        render::RenderTarget::SetCurrent(nullptr);
        render::RenderTarget::Release(target);
        throw;
    }
    render::RenderTarget::SetCurrent(nullptr);
    render::RenderTarget::Release(target);
}

// The bytes, the owner and the layer count stay, so a later UpdateTexture builds the textures
// anew.
void EmbeddedSplat::Dispose() {
    control_.reset();
    splat_.reset();
}

void EmbeddedSplat::GetOrUpdateChannels(const ValueMap2d& size, std::unique_ptr<engine::render::Texture>& texture,
                                        std::span<const std::vector<std::uint8_t>* const> segment, bool markNotReadable) {
    if (segment.empty()) return;
    // Four is the most a texel can hold; ChannelsToTexture leaves out channels beyond that.
    const engine::render::TextureFormat format = TextureFormatByChannels(std::min<std::size_t>(segment.size(), 4));
    const std::int32_t width = NextPowerOfTwo(size.width()), height = NextPowerOfTwo(size.height());
    // A texture uploaded with markNotReadable cannot be written again, so the next upload after
    // it, as after Init, makes a new one. Callers must not hold on to the old pointer.
    if (texture == nullptr || texture->Format() != format || texture->Width() != width || texture->Height() != height ||
        !texture->Readable()) {
        texture = std::make_unique<engine::render::Texture>("splat texture", width, height, format, false);
        texture->wrap = engine::render::TextureWrap::Clamp;
    }
    ChannelsToTexture(size, *texture, segment, markNotReadable);
}

void EmbeddedSplat::ChannelsToTexture(const ValueMap2d& size, engine::render::Texture& texture,
                                      std::span<const std::vector<std::uint8_t>* const> segment, bool makeReadonly) {
    if (texture.Width() < size.width() || texture.Height() < size.height()) {
        throw korv::NotSupportedException("Texture is not enough");
    }
    std::span<std::uint8_t> raw = texture.RawData();
    const std::size_t textureWidth = static_cast<std::size_t>(texture.Width());
    // Bytes per texel, worked out from the buffer: an RG16 texture of 128 x 128 has 32768 bytes,
    // so 2.
    const std::size_t p = raw.size() / (textureWidth * static_cast<std::size_t>(texture.Height()));
    // A negative side becomes 0 here; converted directly to an unsigned type it would be a huge
    // count.
    const std::size_t mapWidth = static_cast<std::size_t>(std::max(size.width(), 0));
    const std::size_t mapHeight = static_cast<std::size_t>(std::max(size.height(), 0));
    // Straight into the texture's rows: cell t of a channel is (t % mapWidth, t / mapWidth); the
    // bytes of a channel without that cell, and the texel bytes past the channels, are 0.
    const std::size_t used = std::min(segment.size(), p);
    for (std::size_t row = 0; row < mapHeight; ++row) {
        // Texture rows are spaced by the texture's width, channel rows by the map's. For a map 100
        // wide in a texture 128 wide with 2 bytes per texel, row 1 starts at byte 256 of the
        // texture and at cell 100 of the channel.
        std::uint8_t* out = raw.data() + row * textureWidth * p;
        // Clears the map's part of the row alone; texels to the right of it keep their content.
        std::memset(out, 0, mapWidth * p);
        const std::size_t first = row * mapWidth;
        for (std::size_t c = 0; c < used; ++c) {
            const std::vector<std::uint8_t>& data = *segment[c];
            // Also keeps the unsigned subtraction below from wrapping. A channel of 300 bytes on a
            // map 128 wide fills rows 0 and 1, gives 44 cells to row 2 and is skipped from row 3
            // on.
            if (data.size() <= first) continue;
            const std::size_t count = std::min(data.size() - first, mapWidth);
            const std::uint8_t* in = data.data() + first;
            // The channels are interleaved: channel c goes to byte c of every texel, p bytes
            // apart.
            for (std::size_t x = 0; x < count; ++x) out[x * p + c] = in[x];
        }
    }
    texture.Apply(true, makeReadonly);
}

}  // namespace tamrows::client
