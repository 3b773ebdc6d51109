#pragma once

#include <exception>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "client/bundles/bundler.h"
#include "engine/render/sprite.h"
#include "shared/framework/core/guid.h"
#include "shared/framework/core/task.h"

namespace tamrows::client::testing {

// Sprite loads that a test finishes by hand while this lives, kept per GUID in the order they were
// asked. Every load is finished in the end: a load left unfinished would keep whatever awaits it
// suspended for good, so `FinishAll` (and the destructor, for what the test leaves) completes them
// with no sprite.
struct PendingSpriteLoads {
    using Source = korv::TaskCompletionSource<std::shared_ptr<void>>;

    PendingSpriteLoads() {
        AssetLoading::SetLoader([this](const korv::Guid& guid, std::type_index, bool) {
            Source source;
            pending[guid.ToString()].push_back(source);
            return source.GetTask();
        });
    }
    ~PendingSpriteLoads() {
        AssetLoading::SetLoader({});
        FinishAll();
    }
    PendingSpriteLoads(const PendingSpriteLoads&) = delete;
    PendingSpriteLoads& operator=(const PendingSpriteLoads&) = delete;

    // Finishes every pending load of `guid` with `sprite`.
    void Finish(const char* guid, std::shared_ptr<engine::render::Sprite> sprite) {
        for (const Source& source : Take(guid)) source.SetResult(std::static_pointer_cast<void>(sprite));
    }

    // Fails every pending load of `guid` with `error`.
    void Fail(const char* guid, std::exception_ptr error) {
        for (const Source& source : Take(guid)) source.SetException(error);
    }

    // Finishes every load still pending with no sprite.
    void FinishAll() {
        auto left = std::move(pending);
        pending.clear();
        for (auto& [guid, sources] : left) {
            for (const Source& source : sources) source.SetResult(std::shared_ptr<void>());
        }
    }

    std::map<std::string, std::vector<Source>> pending;

private:
    std::vector<Source> Take(const char* guid) {
        auto found = pending.find(korv::Guid::Parse(guid).ToString());
        if (found == pending.end()) throw std::out_of_range(std::string("no pending load of ") + guid);
        std::vector<Source> sources = std::move(found->second);
        pending.erase(found);
        return sources;
    }
};

}  // namespace tamrows::client::testing
