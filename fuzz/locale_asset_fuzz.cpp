// Feeds arbitrary asset texts to the locale decoder of each locale kind: it never crashes, only the
// content reader's error comes out, and a decoded locale is named by its key.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "client/engine_bridge/locale_assets.h"
#include "engine/content/content_error.h"
#include "shared/framework/core/logger.h"
#include "shared/framework/core/silent_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        korv::Logger::SetCurrent(std::make_shared<korv::SilentLogger>());
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* kind : {"Locale", "RussianLocale", "ChineseLocale"}) {
        try {
            const auto locale = tamrows::client::DecodeLocale(text, kind);
            if (!locale || locale->key.key() != "Misc.Locale." + locale->name) std::abort();
            (void)locale->SlowLocalize("Misc.Ok");
            (void)locale->GetCountableFormInner(21, 3);
        } catch (const engine::content::ContentError&) {
        }
    }
    return 0;
}
