#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "client/bundles/bundler.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/guid.h"

namespace tamrows::client::testing {

// Sprite loads that a test finishes by hand, one pending source per GUID, while this lives.
struct PendingSpriteLoads {
    PendingSpriteLoads() {
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            korv::TaskCompletionSource<std::shared_ptr<void>> source;
            pending[guid.ToString()] = source;
            return source.GetTask();
        });
    }
    ~PendingSpriteLoads() { AssetLoading::SetLoader({}); }
    PendingSpriteLoads(const PendingSpriteLoads&) = delete;
    PendingSpriteLoads& operator=(const PendingSpriteLoads&) = delete;

    // Finishes the load of `guid` with `sprite`.
    void Finish(const char* guid, std::shared_ptr<engine::render::Sprite> sprite) {
        pending.at(korv::Guid::Parse(guid).ToString()).SetResult(std::static_pointer_cast<void>(std::move(sprite)));
    }

    std::map<std::string, korv::TaskCompletionSource<std::shared_ptr<void>>> pending;
};

}  // namespace tamrows::client::testing
