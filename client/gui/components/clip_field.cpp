/*
 * Turns a clip field's JSON into a clip while the field is read; a field read before the GUI
 * context has its loader becomes null and is not looked up again here.
 */
#include "client/gui/components/clip_field.h"

#include "client/gui/core/gui_context.h"
#include "engine/content/asset_reference.h"
#include "engine/content/field_reader.h"

namespace engine::content {

void FieldCodec<std::shared_ptr<const engine::anim::Clip>>::Read(const boost::json::value& json,
                                                                 std::shared_ptr<const engine::anim::Clip>& out, ReadContext& context) {
    AssetReference clip;
    ReadValue(json, clip, context);
    const tamrows::client::GuiContext* gui = tamrows::client::GuiContext::Existing();
    out = clip.guid.empty() || gui == nullptr || !gui->clip ? nullptr : gui->clip(clip);
}

}  // namespace engine::content
