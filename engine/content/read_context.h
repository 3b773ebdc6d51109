#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine::content {

class ContentTypes;
class AssetSource;

// The state of reading one content file: its name, the path of the value being read, the
// warnings so far, and the object references waiting for the objects they name. One thread.
class ReadContext {
public:
    // `types` may be null when nothing read needs the registrar (plain records).
    explicit ReadContext(std::string file, const ContentTypes* types = nullptr);

    // The file name given at construction.
    const std::string& File() const { return file_; }
    // The registrar, or null.
    const ContentTypes* Types() const { return types_; }
    // Where the assets the file refers to are loaded from, or null (then they are kept as named).
    const AssetSource* Assets() const { return assets_; }
    void SetAssets(const AssetSource* assets) { assets_ = assets; }

    // The path of the value being read: object names joined by '/', then fields joined by '.',
    // array items as [i].
    std::string Path() const;
    // Enters a field (".name"), an array item ("[i]") or an object ("/name") for the path.
    void EnterField(std::string_view name);
    void EnterItem(std::size_t index);
    void EnterObject(std::string_view name);
    // Leaves what the last Enter entered.
    void Leave();

    // Records "<file>: <path>: <message>" and writes it to the engine log as a warning.
    void Warn(std::string_view message);
    // Throws ContentError "<file>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;
    // The warnings recorded, in order.
    const std::vector<std::string>& Warnings() const { return warnings_; }

    // Takes the warnings of a file read inside this one (a template), already logged.
    void AddWarnings(const std::vector<std::string>& warnings) { warnings_.insert(warnings_.end(), warnings.begin(), warnings.end()); }

    // Checks a text read from the file: valid UTF-8 and at most kMaxTextBytes, else Fail.
    void CheckText(std::string_view text) const;

    // Asks for `set` to be called with the entry whose file-local id is `id` once the whole
    // tree is built (with null and a warning when there is none).
    void AddRef(std::int64_t id, std::function<void(core::TableEntry*)> set);
    // Gives `entry` the file-local id `id`; a second entry with the same id warns and is ignored.
    void AddTarget(std::int64_t id, core::TableEntry& entry);
    // Calls every waiting reference's setter; drops them.
    void ResolveRefs();

private:
    // "<file>: <path>: ", or "<file>: " at the top.
    std::string Where() const;
    void Enter(char separator, std::string_view name);
    struct PendingRef {
        std::int64_t id;
        std::string path;
        std::function<void(core::TableEntry*)> set;
    };
    std::string file_;
    const ContentTypes* types_;
    const AssetSource* assets_ = nullptr;
    // The entered segments, each with its separator, one after the other; where each starts.
    std::string entered_;
    std::vector<std::size_t> starts_;
    std::vector<std::string> warnings_;
    std::vector<PendingRef> refs_;
    std::unordered_map<std::int64_t, core::TableEntry*> targets_;
};

}  // namespace engine::content
