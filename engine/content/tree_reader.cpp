#include "engine/content/tree_reader.h"

#include <initializer_list>

#include <boost/json/monotonic_resource.hpp>

#include "engine/content/content_error.h"
#include "engine/content/json_record.h"
#include "engine/content/placeholder_component.h"

namespace engine::content {

namespace {

namespace json = boost::json;

// Builds one file's objects; on failure the caller destroys what was built.
// What the builders of one file and of the templates it uses share.
struct TreeTotals {
    std::size_t objects = 0;
    std::vector<core::Component*> components;
};

class TreeBuilder {
public:
    TreeBuilder(const ContentTypes& types, ReadContext& context, core::ObjectTable& table, TreeTotals& totals,
                const TemplateSource* templates, bool inTemplate)
        : types_(types), context_(context), table_(table), totals_(totals), templates_(templates), inTemplate_(inTemplate) {}

    // Reads the object `object` under `parent` (null: `rootParent`), its components and children;
    // an entry with "template" is an instance of that template file.
    void ReadObject(const json::value& value, core::SceneObject* parent, core::SceneObject* rootParent) {
        if (!value.is_object()) context_.Fail("an object must be a JSON object");
        const json::object& fields = value.get_object();
        if (fields.contains("template")) {
            ReadInstance(fields, parent, rootParent);
            return;
        }
        if (++totals_.objects > kMaxObjects) {
            context_.Fail("more objects than the limit of " + std::to_string(kMaxObjects));
        }
        WarnUnknown(fields, {"id", "name", "active", "layer", "tag", "position", "rotation", "scale", "components", "children"});
        std::string name;
        Read(fields, "name", name);
        context_.EnterObject(name);
        core::SceneObject& object = table_.Create(name, parent != nullptr ? parent : rootParent);
        bool active = true;
        Read(fields, "active", active);
        // A root waits inactive until the whole file is read; a child keeps its own flag.
        object.SetActive(parent != nullptr && active);
        if (parent == nullptr) {
            roots_.push_back(&object);
            rootActive_.push_back(active);
        }
        ReadPlacement(fields, object);

        if (const json::value* components = fields.if_contains("components")) {
            if (components->is_array()) {
                for (const json::value& c : components->get_array()) ReadComponent(c, object);
            } else {
                context_.Warn("expected an array of components");
            }
        }
        if (const json::value* children = fields.if_contains("children")) {
            if (children->is_array()) {
                for (const json::value& child : children->get_array()) ReadObject(child, &object, rootParent);
            } else {
                context_.Warn("expected an array of children");
            }
        }
        context_.Leave();
    }

    // The roots built so far (also those whose reading failed midway).
    const std::vector<core::SceneObject*>& Roots() const { return roots_; }
    // Whether each root read so far is active by the file.
    const std::vector<bool>& RootActive() const { return rootActive_; }

private:
    // The layer, tag, pose and file-local id of an object entry (each only when given).
    void ReadPlacement(const json::object& fields, core::SceneObject& object) {
        if (fields.contains("layer")) {
            int layer = 0;
            Read(fields, "layer", layer);
            if (layer >= 0 && layer <= 31) {
                object.SetLayer(layer);
            } else {
                context_.Warn("a layer is 0 to 31; keeping " + std::to_string(object.Layer()));
            }
        }
        Read(fields, "tag", object.tag);
        Read(fields, "position", object.localPosition);
        Read(fields, "rotation", object.localRotation);
        Read(fields, "scale", object.localScale);
        std::int64_t id = 0;
        Read(fields, "id", id);
        if (id != 0) context_.AddTarget(id, object);
    }

    // An instance: the template file's first root, read with its own ids, then this entry's name,
    // flag, placement and overrides ("Type.field": value, on the instance root's components).
    void ReadInstance(const json::object& fields, core::SceneObject* parent, core::SceneObject* rootParent) {
        WarnUnknown(fields, {"template", "overrides", "id", "name", "active", "layer", "tag", "position", "rotation", "scale"});
        std::string name;
        Read(fields, "template", name);
        if (inTemplate_) {
            context_.Warn("a template instance inside a template is not read");
            return;
        }
        std::optional<std::string> bytes;
        if (templates_ != nullptr && *templates_) bytes = (*templates_)(name);
        if (!bytes) {
            context_.Warn("no template \"" + name + "\"; the instance is left out");
            return;
        }
        // The document lives only while the template is read: one arena holds all of it.
        json::monotonic_resource arena;
        const json::value document = ParseContent(*bytes, name, &arena);
        ReadContext inner{name, &types_};
        inner.SetAssets(context_.Assets());
        TreeBuilder builder(types_, inner, table_, totals_, templates_, true);
        const json::value* objects = document.is_object() ? document.get_object().if_contains("objects") : nullptr;
        if (objects == nullptr || !objects->is_array() || objects->get_array().empty()) {
            inner.Fail("a template file is an object with a non-empty \"objects\" array");
        }
        const std::size_t childrenBefore = parent != nullptr ? parent->Children().size() : 0;
        try {
            builder.ReadObject(objects->get_array()[0], parent, rootParent);
        } catch (...) {
            // A root this builder made is not yet among this file's roots, which the caller destroys.
            for (core::SceneObject* root : builder.Roots()) table_.DestroyNow(root);
            throw;
        }
        inner.ResolveRefs();
        context_.AddWarnings(inner.Warnings());
        // A template whose root is itself an instance gave no object (and a warning).
        if (parent != nullptr ? parent->Children().size() == childrenBefore : builder.Roots().empty()) return;
        core::SceneObject* root = parent != nullptr ? parent->Children().back() : builder.Roots().front();
        bool active = builder.RootActive().empty() ? root->ActiveSelf() : builder.RootActive().front();
        // Counted among this file's roots at once, so a failure in the entry's own fields destroys it.
        if (parent == nullptr) {
            roots_.push_back(root);
            rootActive_.push_back(active);
        }
        Read(fields, "active", active);
        if (fields.contains("name")) Read(fields, "name", root->name);
        context_.EnterObject(root->name);
        if (parent == nullptr) {
            rootActive_.back() = active;
        } else {
            root->SetActive(active);
        }
        ReadPlacement(fields, *root);
        if (const json::value* overrides = fields.if_contains("overrides")) ApplyOverrides(*overrides, *root);
        context_.Leave();
    }

    void ApplyOverrides(const json::value& overrides, core::SceneObject& root) {
        if (!overrides.is_object()) {
            context_.Warn("expected an object of overrides");
            return;
        }
        for (const auto& entry : overrides.get_object()) {
            const std::string_view key = entry.key();
            context_.CheckText(key);
            context_.EnterField(key);
            const std::size_t dot = key.find('.');
            if (dot == std::string_view::npos || key.find('.', dot + 1) != std::string_view::npos ||
                key.find('/') != std::string_view::npos || key.find('[') != std::string_view::npos) {
                context_.Warn("an override names a component type and one of its fields; a deeper one is refused");
                context_.Leave();
                continue;
            }
            const std::string_view type = key.substr(0, dot);
            core::Component* target = nullptr;
            for (core::Component* c : root.Components()) {
                if (target == nullptr && types_.NameOf(*c) == type) target = c;
            }
            const ContentTypes::FieldFiller fill = types_.FindFiller(type);
            if (target == nullptr || fill == nullptr) {
                context_.Warn("the instance has no component \"" + std::string(type) + "\"");
            } else {
                context_.Leave();
                context_.EnterField(type);
                json::object one;
                one[key.substr(dot + 1)] = entry.value();
                fill(*target, one, context_);
            }
            context_.Leave();
        }
    }

    template <class T>
    void Read(const json::object& fields, std::string_view key, T& out) {
        if (const json::value* value = fields.if_contains(key)) {
            context_.EnterField(key);
            ReadValue(*value, out, context_);
            context_.Leave();
        }
    }

    void WarnUnknown(const json::object& fields, std::initializer_list<std::string_view> known) {
        for (const auto& field : fields) {
            bool found = false;
            for (std::string_view k : known) found = found || field.key() == k;
            if (found) continue;
            context_.CheckText(field.key());
            context_.EnterField(field.key());
            context_.Warn("unknown field");
            context_.Leave();
        }
    }

    void ReadComponent(const json::value& value, core::SceneObject& owner) {
        if (!value.is_object()) {
            context_.Warn("a component must be a JSON object; skipped");
            return;
        }
        const json::object& entry = value.get_object();
        WarnUnknown(entry, {"type", "id", "enabled", "fields"});
        std::string type;
        Read(entry, "type", type);
        bool enabled = true;
        Read(entry, "enabled", enabled);
        std::int64_t id = 0;
        Read(entry, "id", id);
        const json::value* fields = entry.if_contains("fields");
        context_.EnterField(type);
        core::Component* component = nullptr;
        if (const ContentTypes::ComponentReader* read = types_.FindComponent(type)) {
            component = &(*read)(owner, fields, enabled, context_);
        } else {
            context_.Warn("unknown component type \"" + type + "\"; kept as a placeholder");
            auto placeholder = std::make_unique<PlaceholderComponent>();
            placeholder->typeName = type;
            if (fields != nullptr) placeholder->fields = *fields;
            placeholder->SetEnabled(enabled);
            component = &owner.AttachUnread(std::move(placeholder));
        }
        context_.Leave();
        totals_.components.push_back(component);
        if (id != 0) context_.AddTarget(id, *component);
    }

    const ContentTypes& types_;
    ReadContext& context_;
    core::ObjectTable& table_;
    TreeTotals& totals_;
    const TemplateSource* templates_;
    bool inTemplate_;
    std::vector<core::SceneObject*> roots_;
    std::vector<bool> rootActive_;
};

}  // namespace

TreeReadResult ReadTree(const ContentTypes& types, std::string_view bytes, std::string_view file,
                        core::ObjectTable& table, core::SceneObject* parent, const TemplateSource& templates,
                        const AssetSource* assets) {
    // The document lives only while the tree is read (what outlives it, a placeholder's fields or
    // an override, is copied into storage of its own): one arena holds all of it, rather than a
    // heap block per object, array and text.
    json::monotonic_resource arena;
    const json::value document = ParseContent(bytes, file, &arena);
    ReadContext context{std::string(file), &types};
    context.SetAssets(assets);
    TreeReadResult result;
    TreeTotals totals;
    TreeBuilder builder(types, context, table, totals, &templates, false);
    try {
        const json::value* objects = document.is_object() ? document.get_object().if_contains("objects") : nullptr;
        if (objects == nullptr || !objects->is_array()) context.Fail("a tree file is an object with an \"objects\" array");
        for (const json::value& object : objects->get_array()) builder.ReadObject(object, nullptr, parent);
    } catch (...) {
        for (core::SceneObject* root : builder.Roots()) table.DestroyNow(root);
        throw;
    }
    result.roots = builder.Roots();
    context.ResolveRefs();
    // Every after-read hook of the file runs before any root is activated.
    if (!result.roots.empty()) table.FinishRead(*result.roots.front(), false, totals.components);
    for (std::size_t i = 0; i < result.roots.size(); ++i) {
        if (!result.roots[i]->IsAlive()) continue;
        table.FinishRead(*result.roots[i], builder.RootActive()[i],
                         result.roots[i]->FindAllInChildren<core::Component>(true));
    }
    result.warnings = context.Warnings();
    return result;
}

}  // namespace engine::content
