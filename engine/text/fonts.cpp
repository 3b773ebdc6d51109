/*
 * Keeps one process-wide map from names to shared fonts. Find answers from the map when it can;
 * otherwise it asks the source and stores the outcome, even a null one, so a missing font is
 * neither sought nor logged at each lookup. Add, SetSource and Clear raise a generation that tells
 * holders of a font to look again; Find leaves it alone. Nothing here locks.
 */
#include "engine/text/fonts.h"

#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include "engine/core/log.h"

namespace engine::text {
namespace {

struct Registry {
    Fonts::Source source;
    // Null: the source failed or had none; asked again only after SetSource.
    std::map<std::string, std::shared_ptr<const Font>, std::less<>> fonts;
    std::uint64_t generation = 0;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

void RegisterTextTypes(content::ContentTypes& types) {
    types.Asset<Font>("font", [](std::string_view bytes) { return Font::Load(bytes, ""); });
}

void Fonts::SetSource(Source source) {
    Registry& r = TheRegistry();
    // Find returns a stored null without asking the source, so these entries have to go before a
    // new source can supply their names.
    std::erase_if(r.fonts, [](const auto& entry) { return entry.second == nullptr; });
    r.source = std::move(source);
    ++r.generation;
}

void Fonts::Add(std::shared_ptr<const Font> font) {
    if (!font) return;
    Registry& r = TheRegistry();
    r.fonts.insert_or_assign(font->name(), std::move(font));
    ++r.generation;
}

std::shared_ptr<const Font> Fonts::Find(std::string_view name) {
    Registry& r = TheRegistry();
    if (const auto it = r.fonts.find(name); it != r.fonts.end()) return it->second;
    std::shared_ptr<const Font> found;
    if (r.source) {
        try {
            found = r.source(name);
            if (!found) core::Log::Error("[Text] no font \"" + std::string(name) + "\"");
        } catch (const std::exception& e) {
            core::Log::Error(std::string("[Text] ") + e.what());
        }
    }
    // Fonts are shared as const, so the bold name is set on a copy, which still shares the face. A
    // fallback that already names a bold face is kept as it is.
    if (found && found->name() == kFallback && found->boldFace().empty()) {
        // The built-in fallback's family bold sits beside it.
        auto named = std::make_shared<Font>(*found);
        named->SetBoldFace(std::string(kFallbackBold));
        found = std::move(named);
    }
    r.fonts.emplace(std::string(name), found);
    return found;
}

void Fonts::Clear() {
    Registry& r = TheRegistry();
    r.fonts.clear();
    r.source = nullptr;
    ++r.generation;
}

std::uint64_t Fonts::Generation() { return TheRegistry().generation; }

Fonts::Source FolderFontSource(std::string folder) {
    return [folder = std::move(folder)](std::string_view name) -> std::shared_ptr<const Font> {
        const std::string path = folder + "/" + std::string(name) + ".ttf";
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives null, which Find logs as a missing font; bytes that
        // Font::Load rejects throw, and Find logs that message instead.
        if (!in) return nullptr;
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return std::make_shared<Font>(Font::Load(bytes, std::string(name)));
    };
}

}  // namespace engine::text
