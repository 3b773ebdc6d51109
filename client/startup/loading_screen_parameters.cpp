/*
 * Chooses the loading screen's picture by time, from parameters that are parsed once and kept in a
 * static optional until Reset.
 */
#include "client/startup/loading_screen_parameters.h"

#include "client/kernel/engine_seams.h"
#include "engine/content/json_record.h"

namespace tamrows::client {

namespace {

constexpr char kResource[] = "LoadingScreens/LoadingScreenParameters";

std::optional<LoadingScreenParameters>& Kept() {
    static std::optional<LoadingScreenParameters> kept;
    return kept;
}

}  // namespace

const LoadingScreenParameters& LoadingScreenParameters::Instance() {
    std::optional<LoadingScreenParameters>& kept = Kept();
    // A missing resource is remembered too, as default parameters, so it is not looked up again.
    // If parsing throws, nothing is kept and the next call tries again. Reset invalidates
    // references returned earlier.
    if (!kept) {
        const auto bytes = Engine::Folders().LoadResource(kResource);
        kept = bytes ? engine::content::FromJson<LoadingScreenParameters>(
                           std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), kResource)
                     : LoadingScreenParameters();
    }
    return *kept;
}

void LoadingScreenParameters::Reset() { Kept().reset(); }

std::string LoadingScreenParameters::GetActiveLoadingScreenName(korv::Timestamp now) const {
    for (const ExtraLoadingScreen& screen : extraLoadingScreens) {
        // With `from` 100 and `to` 200 the picture shows at 199 but no longer at 200. Where
        // periods overlap, the earlier entry in the list wins.
        if (screen.from <= now.value && now.value < screen.to) return "LoadingScreens/" + screen.name;
    }
    return "LoadingScreens/" + defaultName;
}

std::optional<std::vector<std::uint8_t>> LoadingScreenParameters::GetActiveLoadingScreen() const {
    return Engine::Folders().LoadResource(GetActiveLoadingScreenName());
}

}  // namespace tamrows::client
