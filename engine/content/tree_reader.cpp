#include "engine/content/tree_reader.h"

#include <initializer_list>

#include "engine/content/content_error.h"
#include "engine/content/json_record.h"
#include "engine/content/placeholder_component.h"

namespace engine::content {

namespace {

namespace json = boost::json;

// Builds one file's objects; on failure the caller destroys what was built.
class TreeBuilder {
public:
    TreeBuilder(const ContentTypes& types, ReadContext& context, core::ObjectTable& table)
        : types_(types), context_(context), table_(table) {}

    // Reads the object `object` under `parent` (null: `rootParent`), its components and children.
    core::SceneObject& ReadObject(const json::value& value, core::SceneObject* parent, core::SceneObject* rootParent) {
        if (++objects_ > kMaxObjects) {
            context_.Fail("more objects than the limit of " + std::to_string(kMaxObjects));
        }
        if (!value.is_object()) context_.Fail("an object must be a JSON object");
        const json::object& fields = value.get_object();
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
        int layer = 0;
        Read(fields, "layer", layer);
        if (layer >= 0 && layer <= 31) {
            object.SetLayer(layer);
        } else {
            context_.Warn("a layer is 0 to 31; keeping 0");
        }
        Read(fields, "tag", object.tag);
        Read(fields, "position", object.localPosition);
        Read(fields, "rotation", object.localRotation);
        Read(fields, "scale", object.localScale);
        std::int64_t id = 0;
        Read(fields, "id", id);
        if (id != 0) context_.AddTarget(id, object);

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
        return object;
    }

    // The roots built so far (also those whose reading failed midway).
    const std::vector<core::SceneObject*>& Roots() const { return roots_; }
    // Whether each root read so far is active by the file.
    const std::vector<bool>& RootActive() const { return rootActive_; }
    // Every component read, in file order.
    const std::vector<core::Component*>& Components() const { return components_; }

private:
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
        components_.push_back(component);
        if (id != 0) context_.AddTarget(id, *component);
    }

    const ContentTypes& types_;
    ReadContext& context_;
    core::ObjectTable& table_;
    std::size_t objects_ = 0;
    std::vector<core::SceneObject*> roots_;
    std::vector<bool> rootActive_;
    std::vector<core::Component*> components_;
};

}  // namespace

TreeReadResult ReadTree(const ContentTypes& types, std::string_view bytes, std::string_view file,
                        core::ObjectTable& table, core::SceneObject* parent) {
    const json::value document = ParseContent(bytes, file);
    ReadContext context{std::string(file), &types};
    TreeReadResult result;
    TreeBuilder builder(types, context, table);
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
    if (!result.roots.empty()) table.FinishRead(*result.roots.front(), false, builder.Components());
    for (std::size_t i = 0; i < result.roots.size(); ++i) {
        if (!result.roots[i]->IsAlive()) continue;
        table.FinishRead(*result.roots[i], builder.RootActive()[i],
                         result.roots[i]->FindAllInChildren<core::Component>(true));
    }
    result.warnings = context.Warnings();
    return result;
}

}  // namespace engine::content
