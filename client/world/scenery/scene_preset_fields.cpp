/*
 * Reads shared presets and sound collections from JSON: null clears the pointer, an object
 * replaces it, and another kind of value warns and leaves it as it was.
 */
#include "client/world/scenery/scene_preset_fields.h"

#include "engine/content/field_reader.h"

namespace engine::content {

namespace {

template <class T>
void ReadShared(const boost::json::value& json, std::shared_ptr<T>& out, ReadContext& context) {
    if (json.is_null()) {
        out.reset();
        return;
    }
    if (!json.is_object()) return context.Warn("expected an object or null; keeping the default");
    // A new object instead of writing into the old one, so other holders of the old pointer see no
    // change and none of its fields carry over.
    auto read = std::make_shared<T>();
    ReadValue(json, *read, context);
    out = std::move(read);
}

}  // namespace

void FieldCodec<std::shared_ptr<tamrows::configs::ScenePreset>>::Read(
    const boost::json::value& json, std::shared_ptr<tamrows::configs::ScenePreset>& out, ReadContext& context) {
    ReadShared(json, out, context);
}

void FieldCodec<std::shared_ptr<tamrows::configs::SoundCollection>>::Read(
    const boost::json::value& json, std::shared_ptr<tamrows::configs::SoundCollection>& out, ReadContext& context) {
    ReadShared(json, out, context);
}

void FieldCodec<std::shared_ptr<const tamrows::configs::SoundCollection>>::Read(
    const boost::json::value& json, std::shared_ptr<const tamrows::configs::SoundCollection>& out,
    ReadContext& context) {
    std::shared_ptr<tamrows::configs::SoundCollection> read;
    // Tested here as well as in ReadShared: its early return would leave `read` null, and the move
    // below would then clear `out` instead of keeping it.
    if (!json.is_null() && !json.is_object()) return context.Warn("expected an object or null; keeping the default");
    ReadShared(json, read, context);
    out = std::move(read);
}

}  // namespace engine::content
