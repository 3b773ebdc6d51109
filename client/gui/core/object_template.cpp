/*
 * Turns a bundle record into a template whose object tree is built on first use. Decode keeps the
 * record as text, and the asset's conversion to a scene object calls Root, which reads the text
 * below a shared inactive holder and remembers either the root or the failure. Both holder and
 * result are tied to the GUI context's generation, so a new context starts again from the text.
 */
#include "client/gui/core/object_template.h"

#include <stdexcept>
#include <typeindex>

#include <boost/json.hpp>

#include "client/gui/core/gui_context.h"
#include "engine/content/content_error.h"
#include "engine/content/tree_reader.h"
#include "shared/framework/core/logger.h"

namespace tamrows::client {

namespace {

using engine::core::SceneObject;

// The inactive holder of the current context's templates, in its kept scene.
SceneObject& Holder(engine::core::ObjectTable& table) {
    static engine::core::ObjectRef<SceneObject> holder;
    static std::uint64_t generation = 0;
    // A holder made under another generation belongs to another context's table and is not reused,
    // whatever its reference yields.
    if (generation == GuiContext::generation()) {
        if (SceneObject* held = holder.Get()) return *held;
    }
    SceneObject& made = table.Create("Object templates");
    made.SetActive(false);
    table.MoveToScene(made, engine::core::ObjectTable::KeptScene());
    holder = &made;
    generation = GuiContext::generation();
    return made;
}

}  // namespace

ObjectTemplate::~ObjectTemplate() {
    // The tree belongs to the context it was read for; a later context never sees it.
    if (generation_ != GuiContext::generation() || GuiContext::Existing() == nullptr) return;
    if (SceneObject* root = root_.Get()) root->Table().Destroy(root);
}

SceneObject& ObjectTemplate::Root() {
    const std::uint64_t generation = GuiContext::generation();
    if (generation_ == generation) {
        // A kept failure is thrown again without a second read; a destroyed root makes Get return
        // null, and the tree is read again below.
        if (!failure_.empty()) throw engine::content::ContentError(failure_);
        if (SceneObject* root = root_.Get()) return *root;
    }
    GuiContext& context = GuiContext::Current();
    if (context.store == nullptr) throw std::logic_error("Object template " + name_ + ": the GUI context has no content types");
    engine::core::ObjectTable& table = context.table();
    // Set before the read, so that a failure recorded below counts for this context. The missing
    // store above throws earlier and records nothing, so that case is tried afresh on the next
    // call.
    generation_ = generation;
    failure_.clear();
    root_ = nullptr;
    const std::string file = "object template " + name_;
    engine::content::TreeReadResult read;
    try {
        read = engine::content::ReadTree(context.store->Types(), tree_, file, table, &Holder(table));
    } catch (const engine::content::ContentError& error) {
        failure_ = error.what();
        throw;
    }
    for (const std::string& warning : read.warnings) korv::Logger::Current().LogWarning("[ObjectTemplate] " + warning);
    if (read.roots.empty() || !read.roots.front()->IsAlive()) {
        failure_ = file + ": holds no object";
        throw engine::content::ContentError(failure_);
    }
    for (std::size_t i = 1; i < read.roots.size(); ++i) {
        korv::Logger::Current().LogWarning("[ObjectTemplate] " + file + ": only the first root is the template; " +
                                           read.roots[i]->name + " is left out");
        // The reader has already made the extra roots, so they are destroyed here instead of
        // staying under the holder.
        table.Destroy(read.roots[i]);
    }
    root_ = read.roots.front();
    return *read.roots.front();
}

quarnel::bundler::Asset ObjectTemplate::Decode(const boost::json::object& record) {
    // Only the presence of the list is checked here; what it holds is first examined in Root, so a
    // broken tree shows up on first use.
    const boost::json::value* objects = record.if_contains("objects");
    if (objects == nullptr || !objects->is_array()) {
        throw std::invalid_argument("an ObjectTemplate record holds its tree in an \"objects\" list");
    }
    const boost::json::value* name = record.if_contains("name");
    auto templ = std::make_shared<ObjectTemplate>(name != nullptr && name->is_string() ? std::string(name->get_string()) : "(unnamed)",
                                                  boost::json::serialize(record));
    quarnel::bundler::Asset asset = quarnel::bundler::Asset::Of(templ);
    asset.convert = [templ](std::type_index type) -> std::shared_ptr<void> {
        if (type != std::type_index(typeid(SceneObject*))) return nullptr;
        // The pointer shares ownership of the template, not of the scene object: while it is held,
        // the template's destructor, which destroys the root, cannot run.
        return std::shared_ptr<void>(templ, &templ->Root());
    };
    return asset;
}

void RegisterObjectTemplateAssetKind(quarnel::bundler::DirectoryBundleLoader& decoders) {
    decoders.RegisterType(std::string(ObjectTemplate::kKind), &ObjectTemplate::Decode);
}

}  // namespace tamrows::client
