// Reads arbitrary bytes as an "ObjectTemplate" asset record, decodes it and takes its root as a
// content reference does, over the host's component types (the engine's UI ones), in a headless GUI context. A
// malformed record may only be refused with std::invalid_argument, a bad tree only with one
// ContentError that the next use repeats; a loaded template stays inactive in the kept scene,
// copies of it are live, and once the asset goes nothing of it stays in the table. Anything else
// escaping, a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include <boost/json.hpp>

#include "bench/gui_bench_host.h"
#include "client/gui/core/object_template.h"
#include "engine/content/content_error.h"
#include "engine/core/object_table.h"
#include "fuzz/fuzz_check.h"

namespace {

using engine::core::SceneObject;

tamrows::bench::GuiHost& Host() {
    static auto* host = [] {
        auto* made = new tamrows::bench::GuiHost();
        // The templates' holder is made by the first use: make it before any count.
        {
            const auto first = tamrows::client::ObjectTemplate::Decode(boost::json::parse(R"({"objects":[{"id":1}]})").as_object());
            (void)first.AsType(typeid(SceneObject*));
        }
        made->host->Step(1);
        return made;
    }();
    return *host;
}

SceneObject* RootOf(const quarnel::bundler::Asset& asset) {
    return static_cast<SceneObject*>(asset.AsType(typeid(SceneObject*)).get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tamrows::bench::GuiHost& host = Host();
    engine::core::ObjectTable& table = host.host->Table();
    const std::size_t before = table.LiveCount();
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (error || !parsed.is_object()) return 0;
    {
        quarnel::bundler::Asset asset;
        try {
            asset = tamrows::client::ObjectTemplate::Decode(parsed.as_object());
        } catch (const std::invalid_argument&) {
            return 0;
        }
        SceneObject* root = nullptr;
        try {
            root = RootOf(asset);
        } catch (const engine::content::ContentError&) {
            bool again = false;
            try {
                (void)RootOf(asset);
            } catch (const engine::content::ContentError&) {
                again = true;
            }
            Check(again);
        }
        if (root != nullptr) {
            Check(RootOf(asset) == root);
            Check(!root->ActiveInHierarchy());
            Check(root->Scene() == engine::core::ObjectTable::KeptScene());
            SceneObject& copy = table.Instantiate(*root);
            Check(copy.ActiveInHierarchy() == root->ActiveSelf());
            table.DestroyNow(&copy);
        }
    }
    host.host->Step(1);
    Check(table.LiveCount() == before);
    return 0;
}
