#pragma once

#include <memory>

#include <boost/json/value.hpp>

#include "engine/anim/clip.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"

// The file form of an animation clip field of a GUI component: the clip asset's reference
// ({"guid": ...}), resolved through the GUI context's clip loader as the field is read (none
// without a GUI context or loader, or for an empty reference).
namespace engine::content {
template <>
struct FieldCodec<std::shared_ptr<const engine::anim::Clip>> {
    static void Read(const boost::json::value& json, std::shared_ptr<const engine::anim::Clip>& out, ReadContext& context);
};
}  // namespace engine::content
