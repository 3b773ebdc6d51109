// Arbitrary bytes as the body builder's two content kinds (the body builder asset and a clothing
// visual): each read ends with the asset or one ContentError (a mesh inside it also RenderError);
// nothing may crash or leak.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/characters_base/body/body_assets.h"
#include "engine/content/content_error.h"
#include "engine/render/render_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)tamrows::client::DecodeBodyBuilderConfig(text);
    } catch (const engine::content::ContentError&) {
    } catch (const engine::render::RenderError&) {
    }
    try {
        (void)tamrows::client::DecodeBodyBuilderClothing(text);
    } catch (const engine::content::ContentError&) {
    } catch (const engine::render::RenderError&) {
    }
    return 0;
}
