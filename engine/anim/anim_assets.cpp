/*
 * Makes clips and animation players loadable as content: one function registers the clip decoder,
 * another the component type, and the codec fills a player from JSON and then loads the rig and
 * clip it refers to.
 */
#include "engine/anim/anim_assets.h"

#include <memory>

#include <boost/describe/class.hpp>

#include "engine/anim/animation_player.h"
#include "engine/anim/clip.h"
#include "engine/content/asset_source.h"
#include "engine/content/field_reader.h"

namespace engine::anim {

void RegisterAssetKinds(content::ContentTypes& types) {
    types.Asset<std::shared_ptr<const Clip>>("anim.clip", [](std::string_view bytes) {
        return std::make_shared<const Clip>(Clip::FromJson(bytes, "anim.clip"));
    });
}

void RegisterComponentTypes(content::ContentTypes& types) { types.Component<AnimationPlayer>("AnimationPlayer"); }

namespace {
struct PlayerForm {
    content::AssetReference rig;
    content::AssetReference clip;
    bool cullOffscreen = false;
    bool rootMotion = false;
    bool suppressEvents = false;
};
BOOST_DESCRIBE_STRUCT(PlayerForm, (), (rig, clip, cullOffscreen, rootMotion, suppressEvents))
}  // namespace

}  // namespace engine::anim

namespace engine::content {

void FieldCodec<anim::AnimationPlayer>::Read(const boost::json::value& json, anim::AnimationPlayer& out,
                                             ReadContext& context) {
    // The form starts from the player's current values, so a field that ReadValue leaves alone
    // goes back unchanged.
    anim::PlayerForm form{out.rig, out.clip, out.cullOffscreen, out.rootMotion, out.suppressEvents};
    ReadValue(json, form, context);
    out.rig = form.rig;
    out.clip = form.clip;
    out.cullOffscreen = form.cullOffscreen;
    out.rootMotion = form.rootMotion;
    out.suppressEvents = form.suppressEvents;
    // The loads come after the references are copied back, since they read out.rig and out.clip.
    LoadReferenced(out.rig, "rig", out.loadedRig, context);
    LoadReferenced(out.clip, "clip", out.loadedClip, context);
}

}  // namespace engine::content
