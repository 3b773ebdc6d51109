#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/content_types.h"
#include "engine/text/font.h"

namespace engine::text {

// Registers the asset kind "font" (TrueType or OpenType bytes, read by Font::Load under the
// font's own name) with `types`. Call once at start-up.
void RegisterTextTypes(content::ContentTypes& types);

// The fonts text finds by name: those added, and those a source gives on first use (the host's
// source reads "Fonts/<name>.ttf" from the built-in resources). A font the source fails to give
// is logged once ("[Text] ...") and stays missing until the source changes. Main thread.
class Fonts {
public:
    // The font text falls back to, and its bold face.
    static constexpr std::string_view kFallback = "DejaVuSans";
    static constexpr std::string_view kFallbackBold = "DejaVuSans-Bold";

    // Gives the font `name`, or null when it has none; it may throw (the failure is logged).
    using Source = std::function<std::shared_ptr<const Font>(std::string_view name)>;
    // Sets where unknown fonts come from (none: nowhere) and forgets the fonts it gave and failed.
    static void SetSource(Source source);
    // Adds `font` under its name, replacing one of that name.
    static void Add(std::shared_ptr<const Font> font);
    // The font `name`, or null.
    static std::shared_ptr<const Font> Find(std::string_view name);
    // Forgets every font and the source.
    static void Clear();
    // Goes up with every Add, SetSource and Clear, so a user of a found font can tell cheaply that
    // finding it again might give another.
    static std::uint64_t Generation();
};

// The source that reads "<folder>/<name>.ttf" from disk, for tools and tests; the built-in fallback
// names its bold face.
Fonts::Source FolderFontSource(std::string folder);

}  // namespace engine::text
