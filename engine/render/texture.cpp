#include "engine/render/texture.h"

namespace engine::render {

const Texture& Texture::White() {
    static const Texture white{"White", 1, 1};
    return white;
}

}  // namespace engine::render
