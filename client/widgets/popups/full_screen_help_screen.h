#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/core/bundler_image_utils.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/presentation/simple_animation.h"
#include "engine/content/field_codec.h"
#include "engine/content/read_context.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

class FullScreenHelpScreen;

// One page of the full-screen help: three pictures, a header, an optional description and three
// hints.
struct FullScreenHelpPage {
    SpriteReference image1, image2, image3;
    korv::localization::LStringPtr header;
    // Empty (null) for none.
    korv::localization::LStringPtr description;
    korv::localization::LStringPtr hint1, hint2, hint3;

    // Shows this page alone; `extra` (optional) is called with the screen when the page is set up.
    void Show(std::function<void(FullScreenHelpScreen&)> extra = {}) const;
};

// The pages of the global content's migrationCompleteHelp (the help shown after a home
// migration), read from their file form; none without a loaded content or pages. A page that does
// not read is kept at its defaults with a warning naming it. Main thread.
std::vector<FullScreenHelpPage> MigrationCompleteHelpPages();

// The full-screen help: pages through its help pages, one per tap, and closes on the tap after
// the last page. A feature adds texts of its own to a page through the `extra` callback
// (SpawnExtraText); they are destroyed when the page turns. Main thread.
class FullScreenHelpScreen
    : public UIScreen<>,
      public IDataView<std::pair<std::vector<FullScreenHelpPage>, std::function<void(FullScreenHelpScreen&, int)>>> {
public:
    using Extra = std::function<void(FullScreenHelpScreen&, int pageId)>;
    using Data = std::pair<std::vector<FullScreenHelpPage>, Extra>;

    // "Tap to continue [0]/[1]" with the page number and the number of pages.
    static inline korv::localization::Lkey<int, int> TapToContinueParam = "Tap to continue [0]/[1]";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header, description;
    std::vector<engine::core::ObjectRef<LText>> hints;
    std::vector<engine::core::ObjectRef<engine::ui::SpriteImage>> images;
    std::vector<engine::core::ObjectRef<engine::core::SceneObject>> spawned;
    std::int32_t currentPage = 0;
    std::vector<FullScreenHelpPage> pages;
    Extra extra;
    engine::core::ObjectRef<SimpleAnimation> animation;
    engine::core::ObjectRef<LText> tapToContinueText;

    static GUIPromise<FullScreenHelpScreen> ShowFullScreenHelp(FullScreenHelpPage page, Extra extra = {});
    static GUIPromise<FullScreenHelpScreen> ShowFullScreenHelp(std::vector<FullScreenHelpPage> value, Extra extra = {});

    // Clears the previous extra texts, stores the pages and sets up the first.
    void SetData(Data data) override;
    // Fills the screen from page `pageId`, runs `extra`, and writes the tap text.
    void Setup(std::int32_t pageId);
    // The last page closes; any other turns to the next page with the page-turn animation.
    void OutsideClick() override;
    // Destroys the extra texts of the current page.
    void ClearSpawned();
    // A copy of `source` under image `imageIndex` (0 to 2) showing `text`; nothing without a source.
    void SpawnExtraText(const LText* source, std::int32_t imageIndex, korv::localization::LStringPtr text);

    BOOST_DESCRIBE_CLASS(FullScreenHelpScreen, (), (header, description, hints, images, animation, tapToContinueText), (),
                         ())
};

}  // namespace tamrows::client

namespace engine::content {
// A help page as screens author it: {"image1", "image2", "image3": sprite GUID texts, "header",
// "description", "hint1", "hint2", "hint3": localization keys (a key text or {"key",
// "placeholder"}); a missing text stays none}.
template <>
struct FieldCodec<tamrows::client::FullScreenHelpPage> {
    static void Read(const boost::json::value& json, tamrows::client::FullScreenHelpPage& out, ReadContext& context);
};
}  // namespace engine::content
