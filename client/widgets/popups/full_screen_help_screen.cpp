/*
 * Shows help pages one at a time and reads such pages from JSON. Both ShowFullScreenHelp overloads
 * end in the one taking a list, whose pages and callback reach SetData as the screen's data. Setup
 * then fills the widgets from one page, and OutsideClick either turns to the next page or closes.
 * Texts added through SpawnExtraText are kept in `spawned` so that they can be destroyed with
 * their page. The codec at the end serves MigrationCompleteHelpPages, which reads its pages
 * through ReadValue.
 */
#include "client/widgets/popups/full_screen_help_screen.h"

#include <array>

#include "client/gui/core/gui_provider.h"
#include "client/gui/text/lkey_field.h"
#include "client/visuals/content/global_content.h"
#include "client/world/scenery/scene_preset_fields.h"
#include "engine/content/field_reader.h"
#include "engine/core/object_table.h"
#include "shared/economy/global_keys.h"

namespace tamrows::client {

using korv::localization::LStringPtr;

std::vector<FullScreenHelpPage> MigrationCompleteHelpPages() {
    std::vector<FullScreenHelpPage> pages;
    const GlobalContent* content = GlobalContent::Loaded();
    if (content == nullptr || !content->migrationCompleteHelp.is_array()) return pages;
    engine::content::ReadContext context("GlobalContent");
    context.EnterField("migrationCompleteHelp");
    const boost::json::array& authored = content->migrationCompleteHelp.get_array();
    for (std::size_t i = 0; i < authored.size(); ++i) {
        context.EnterItem(i);
        // The page is added first and filled in place, so an entry that does not read still keeps
        // its position and the page count matches the authored array.
        engine::content::ReadValue(authored[i], pages.emplace_back(), context);
        context.Leave();
    }
    return pages;
}

void FullScreenHelpPage::Show(std::function<void(FullScreenHelpScreen&)> extra) const {
    FullScreenHelpScreen::Extra wrapped;
    // An empty `extra` is not wrapped: the lambda would make a non-empty function, which Setup
    // would call, and the empty one inside would throw.
    if (extra) wrapped = [extra = std::move(extra)](FullScreenHelpScreen& screen, int) { extra(screen); };
    (void)FullScreenHelpScreen::ShowFullScreenHelp(*this, std::move(wrapped));
}

korv::localization::StaticKeyClass FullScreenHelpScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "FullScreenHelpScreen";
    type.fields = {StaticKeyField::Key("TapToContinueParam", TapToContinueParam)};
    return type;
}

GUIPromise<FullScreenHelpScreen> FullScreenHelpScreen::ShowFullScreenHelp(FullScreenHelpPage page, Extra extra) {
    return ShowFullScreenHelp(std::vector<FullScreenHelpPage>{std::move(page)}, std::move(extra));
}

GUIPromise<FullScreenHelpScreen> FullScreenHelpScreen::ShowFullScreenHelp(std::vector<FullScreenHelpPage> value, Extra extra) {
    return ShowRaw<FullScreenHelpScreen, Data>(Data{std::move(value), std::move(extra)});
}

void FullScreenHelpScreen::SetData(Data data) {
    ClearSpawned();
    pages = std::move(data.first);
    extra = std::move(data.second);
    currentPage = 0;
    Setup(0);
}

void FullScreenHelpScreen::Setup(std::int32_t pageId) {
    // With no pages, page 0 is already out of range, so nothing is filled and `extra` does not
    // run. The next tap then closes the screen, since 0 >= -1.
    if (pageId < 0 || pageId >= static_cast<std::int32_t>(pages.size())) return;
    const FullScreenHelpPage& page = pages[static_cast<std::size_t>(pageId)];
    if (LText* label = header.Get()) label->SetText(page.header);
    if (LText* label = description.Get()) {
        // A description that is null, has no text or has an empty text hides its label.
        const bool shown = page.description != nullptr && !page.description->Text().value_or("").empty();
        label->Owner().SetActive(shown);
        if (shown) label->SetText(page.description);
    }
    const std::array<LStringPtr, 3> hintTexts{page.hint1, page.hint2, page.hint3};
    // Bounded by both sizes: a layout with two labels drops the third hint, and labels beyond the
    // third are not touched.
    for (std::size_t i = 0; i < hints.size() && i < hintTexts.size(); ++i) {
        if (LText* label = hints[i].Get()) label->SetText(hintTexts[i]);
    }
    const std::array<const SpriteReference*, 3> sprites{&page.image1, &page.image2, &page.image3};
    for (std::size_t i = 0; i < images.size() && i < sprites.size(); ++i) {
        if (engine::ui::SpriteImage* image = images[i].Get()) BundlerImageUtils::SetSpriteAsync(*image, *sprites[i]);
    }
    // Runs after the page's own texts and pictures are set, so the callback can change them or
    // copy a label. The tap text is written afterwards and replaces whatever the callback put
    // there.
    if (extra) extra(*this, pageId);
    if (LText* label = tapToContinueText.Get()) {
        const auto count = static_cast<std::int32_t>(pages.size());
        if (count < 2) {
            label->SetText(std::make_shared<korv::localization::Lkey<>>(GlobalKeys::TapToContinue));
        } else {
            // Page ids start at 0 and the text counts from 1: page id 0 of three pages passes 1
            // and 3.
            label->SetText(TapToContinueParam(pageId + 1, count));
        }
    }
}

void FullScreenHelpScreen::OutsideClick() {
    // With three pages, taps on pages 0 and 1 turn and a tap on page 2 closes. The size is made
    // signed before the subtraction, as an unsigned 0 - 1 would wrap to a huge number.
    if (currentPage >= static_cast<std::int32_t>(pages.size()) - 1) {
        UIScreen<>::OutsideClick();
        return;
    }
    // Must come before Setup, whose callback may spawn texts for the new page; clearing later
    // would destroy those as well.
    ClearSpawned();
    ++currentPage;
    Setup(currentPage);
    if (SimpleAnimation* turn = animation.Get()) turn->Play();
}

void FullScreenHelpScreen::ClearSpawned() {
    for (const auto& object : spawned) {
        // An object that is already gone gives null here and is skipped.
        if (engine::core::SceneObject* text = object.Get()) engine::core::Destroy(text);
    }
    spawned.clear();
}

void FullScreenHelpScreen::SpawnExtraText(const LText* source, std::int32_t imageIndex, LStringPtr text) {
    if (source == nullptr) return;
    engine::core::SceneObject* parent = nullptr;
    // An index out of range or an empty image slot leaves the parent null.
    if (imageIndex >= 0 && imageIndex < static_cast<std::int32_t>(images.size())) {
        if (engine::ui::SpriteImage* image = images[static_cast<std::size_t>(imageIndex)].Get()) parent = &image->Owner();
    }
    engine::core::SceneObject& copy = engine::core::Instantiate(source->Owner(), parent);
    if (LText* label = copy.Get<LText>()) label->SetText(std::move(text));
    // The source may be an inactive template, and the copy has to show either way.
    copy.SetActive(true);
    spawned.push_back(&copy);
}

}  // namespace tamrows::client

namespace engine::content {

namespace {

// Holds just the pictures, so they can be read as a described struct while the codec handles the
// texts itself.
struct HelpPageImages {
    tamrows::client::SpriteReference image1, image2, image3;
};
BOOST_DESCRIBE_STRUCT(HelpPageImages, (), (image1, image2, image3))

}  // namespace

void FieldCodec<tamrows::client::FullScreenHelpPage>::Read(const boost::json::value& json, tamrows::client::FullScreenHelpPage& out,
                                                           ReadContext& context) {
    if (!json.is_object()) return context.Warn("expected a help page object; keeping the default");
    // A copy, because each text is erased once handled and what is left goes to the picture read
    // below.
    boost::json::object images = json.get_object();
    const std::pair<const char*, korv::localization::LStringPtr*> texts[] = {
        {"header", &out.header}, {"description", &out.description}, {"hint1", &out.hint1}, {"hint2", &out.hint2}, {"hint3", &out.hint3}};
    for (const auto& [name, text] : texts) {
        const boost::json::value* value = images.if_contains(name);
        // A missing name keeps the text the page already has, while an explicit null clears it.
        if (value == nullptr) continue;
        if (value->is_null()) {
            *text = nullptr;
        } else {
            korv::localization::Lkey<> key;
            context.EnterField(name);
            ReadValue(*value, key, context);
            context.Leave();
            *text = std::make_shared<korv::localization::Lkey<>>(std::move(key));
        }
        images.erase(name);
    }
    // Starts from the page's current pictures, so one that the read leaves alone is written back
    // unchanged.
    HelpPageImages file{out.image1, out.image2, out.image3};
    ReadValue(boost::json::value(std::move(images)), file, context);
    out.image1 = file.image1;
    out.image2 = file.image2;
    out.image3 = file.image3;
}

}  // namespace engine::content
