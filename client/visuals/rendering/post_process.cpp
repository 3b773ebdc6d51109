/*
 * Assigns the material first, so the enabled state follows the new value.
 */
#include "client/visuals/rendering/post_process.h"

namespace tamrows::client {

void PostProcess::SetMaterial(const engine::render::Material* value) {
    material = value;
    SetEnabled(material != nullptr);
}

}  // namespace tamrows::client
