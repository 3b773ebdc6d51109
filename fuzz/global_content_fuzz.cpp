// Reads arbitrary bytes as the global content asset (and as the game feel parameters, read the same
// way from the same bundle). A record the reader cannot use may only be refused with one
// ContentError, or a RenderError for a malformed shader of its list; anything else escaping, a
// crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/content/global_content.h"
#include "engine/content/content_error.h"
#include "engine/render/render_error.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto content = tamrows::client::GlobalContent::FromJson(text);
        Check(content != nullptr);
    } catch (const engine::content::ContentError&) {
    } catch (const engine::render::RenderError&) {
    }
    try {
        const auto feel = tamrows::client::GameFeelParameters::FromJson(text);
        Check(feel != nullptr);
    } catch (const engine::content::ContentError&) {
    }
    return 0;
}
