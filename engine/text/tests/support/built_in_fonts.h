#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/tests/support/source_tree.h"
#include "engine/text/fonts.h"

namespace engine::text::testing {

// The folder of the built-in fonts in the source tree ("content/resources/Fonts").
inline std::string FontFolder() {
    return (engine::testing::SourceTree() / "content" / "resources" / "Fonts").string();
}

// The bytes of the built-in font `name` ("DejaVuSans").
inline std::string FontBytes(const std::string& name) {
    std::ifstream in(FontFolder() + "/" + name + ".ttf", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// For a test's life the fonts come from the built-in folder; `regular` and `bold` are the two
// built-in fonts as text finds them.
struct BuiltInFonts {
    BuiltInFonts() {
        Fonts::Clear();
        Fonts::SetSource(FolderFontSource(FontFolder()));
        regular = Fonts::Find(Fonts::kFallback);
        bold = Fonts::Find(Fonts::kFallbackBold);
        // A source tree without the fonts (a moved tree, or TAMROWS_SOURCE_DIR naming another
        // folder); say so rather than let the tests dereference a missing font.
        if (regular == nullptr || bold == nullptr)
            throw std::runtime_error("built-in fonts not found in " + FontFolder() +
                                     " (set TAMROWS_SOURCE_DIR to the source tree)");
    }
    ~BuiltInFonts() { Fonts::Clear(); }
    BuiltInFonts(const BuiltInFonts&) = delete;
    BuiltInFonts& operator=(const BuiltInFonts&) = delete;

    std::shared_ptr<const Font> regular;
    std::shared_ptr<const Font> bold;
};

}  // namespace engine::text::testing
