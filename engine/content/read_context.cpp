/*
 * Tracks where a reader is inside a file so that warnings and errors can name the spot, and joins
 * references to their objects by id. Readers enter and leave segments in matching pairs while
 * AddRef and AddTarget collect ids in either order. ResolveRefs must come after the last
 * AddTarget, because an id registered later is treated as absent.
 */
#include "engine/content/read_context.h"

#include <algorithm>

#include "engine/content/content_error.h"
#include "engine/content/detail/utf8.h"
#include "engine/core/log.h"

namespace engine::content {

ReadContext::ReadContext(std::string file, const ContentTypes* types) : file_(std::move(file)), types_(types) {}

std::string ReadContext::Path() const {
    std::string path;
    // Entering object Door, field keys and item 2 gives entered_ "/Door.keys[2]" and starts_ 0, 5,
    // 10, which is returned as "Door.keys[2]".
    for (std::size_t i = 0; i < starts_.size(); ++i) {
        const std::size_t end = i + 1 < starts_.size() ? starts_[i + 1] : entered_.size();
        const std::string_view s = std::string_view(entered_).substr(starts_[i], end - starts_[i]);
        // Each segment starts with its separator; the first is written without it.
        if (path.empty() && !s.empty()) {
            path.append(s.substr(1));
        } else {
            path += s;
        }
    }
    return path;
}

void ReadContext::Enter(char separator, std::string_view name) {
    starts_.push_back(entered_.size());
    entered_ += separator;
    entered_ += name;
}

void ReadContext::EnterField(std::string_view name) { Enter('.', name); }
void ReadContext::EnterItem(std::size_t index) { Enter('[', std::to_string(index) + "]"); }
void ReadContext::EnterObject(std::string_view name) { Enter('/', name); }

void ReadContext::Leave() {
    // Cutting back to the last start drops exactly one segment; starts_ must not be empty here.
    entered_.resize(starts_.back());
    starts_.pop_back();
}

std::string ReadContext::Where() const {
    const std::string path = Path();
    return path.empty() ? file_ + ": " : file_ + ": " + path + ": ";
}

void ReadContext::Warn(std::string_view message) {
    std::string text = Where() + std::string(message);
    core::Log::Warning("[Content] " + text);
    warnings_.push_back(std::move(text));
}

void ReadContext::Fail(std::string_view message) const {
    throw ContentError(Where() + std::string(message));
}

void ReadContext::CheckText(std::string_view text) const {
    // The size is checked first, so an overlong text is refused without being scanned.
    if (text.size() > kMaxTextBytes) Fail("a text is longer than the limit of 1 MiB");
    if (!detail::IsValidUtf8(text)) Fail("invalid UTF-8 in a text");
}

void ReadContext::AddRef(std::int64_t id, std::function<void(core::TableEntry*)> set) {
    // The path is saved now because the reader has moved on by the time the reference is resolved.
    refs_.push_back({id, Path(), std::move(set)});
}

void ReadContext::AddTarget(std::int64_t id, core::TableEntry& entry) {
    if (!targets_.try_emplace(id, &entry).second) {
        Warn("the id " + std::to_string(id) + " is used twice; the second is ignored");
    }
}

void ReadContext::ResolveRefs() {
    // The list is moved out first, so a setter that calls AddRef queues for the next ResolveRefs
    // and does not disturb this loop.
    std::vector<PendingRef> refs = std::move(refs_);
    refs_.clear();
    for (PendingRef& ref : refs) {
        const auto it = targets_.find(ref.id);
        core::TableEntry* entry = it != targets_.end() ? it->second : nullptr;
        if (entry == nullptr) {
            std::string text = file_ + ": " + ref.path + ": no object or component with id " + std::to_string(ref.id);
            core::Log::Warning("[Content] " + text);
            warnings_.push_back(std::move(text));
        }
        // The setter runs even with null, so the holder learns that its id was not found.
        ref.set(entry);
    }
}

}  // namespace engine::content
