// Feeds arbitrary bytes to the content reader: as an object tree (over the fixtures and the engine's
// authored skinned display and animation player), as a plain record, as a rig and as a mesh.
// Each read must end with objects and warnings or one ContentError (a rig or a mesh also RenderError);
// nothing may crash or leak, and a refused tree leaves nothing in the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/anim/anim_assets.h"
#include "engine/content/content_error.h"
#include "engine/content/json_record.h"
#include "engine/content/tests/support/content_fixtures.h"
#include "engine/content/tree_reader.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_error.h"
#include "engine/render/rig.h"

namespace {

using namespace engine;

const content::ContentTypes& Types() {
    static const content::ContentTypes types = [] {
        content::ContentTypes t;
        content::test_support::RegisterFixtures(t);
        render::RegisterComponentTypes(t);
        anim::RegisterComponentTypes(t);
        return t;
    }();
    return types;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    {
        core::ObjectTable table;
        try {
            // The input is also the template "self", so instances and overrides are reached.
            const content::TemplateSource templates = [&](std::string_view name) -> std::optional<std::string> {
                if (name != "self") return std::nullopt;
                return std::string(bytes);
            };
            const content::TreeReadResult result = content::ReadTree(Types(), bytes, "fuzz.tree", table, nullptr, templates);
            for (core::SceneObject* root : result.roots) {
                if (auto* w = root->Get<content::test_support::Widget>()) w->clicked.Invoke();
            }
        } catch (const content::ContentError&) {
            if (!table.Roots(core::ObjectTable::DefaultScene()).empty() || table.LiveCount() != 0) std::abort();
        }
    }
    try {
        const auto record = content::FromJson<content::test_support::Plain>(bytes, "fuzz.json");
        // What was read writes and reads back to the same text (after one round, which turns a
        // non-finite number into null and so into its default).
        using content::test_support::Plain;
        const std::string text = content::ToJson(content::FromJson<Plain>(content::ToJson(record), "again"));
        if (content::ToJson(content::FromJson<Plain>(text, "again")) != text) std::abort();
    } catch (const content::ContentError&) {
    }
    try {
        // A rig that reads is whole: every parent inside it, no cycle, every bind pose invertible.
        const render::Rig rig = render::Rig::FromJson(bytes, "fuzz.rig");
        for (std::size_t i = 0; i < rig.bones.size(); ++i) {
            int at = static_cast<int>(i);
            for (std::size_t steps = 0; at != -1; ++steps) {
                if (steps > rig.bones.size() || at < 0 || at >= static_cast<int>(rig.bones.size())) std::abort();
                at = rig.bones[static_cast<std::size_t>(at)].parent;
            }
        }
        if (rig.InverseBindPoses().size() != rig.bones.size()) std::abort();
    } catch (const content::ContentError&) {
    } catch (const render::RenderError&) {
    }
    try {
        // A mesh that reads names only its own vertices and, with bind poses, only those.
        const render::Mesh mesh = render::Mesh::FromJson(bytes, "fuzz.mesh");
        for (const std::uint32_t index : mesh.Indices(0)) {
            if (index >= mesh.VertexCount()) std::abort();
        }
        for (const render::BoneWeight& weight : mesh.BoneWeights()) {
            for (int k = 0; k < 4; ++k) {
                if (weight.weight[k] < 0 || weight.bone[k] < 0) std::abort();
                if (!mesh.BindPoses().empty() && weight.bone[k] >= static_cast<int>(mesh.BindPoses().size())) std::abort();
            }
        }
    } catch (const content::ContentError&) {
    } catch (const render::RenderError&) {
    }
    return 0;
}
