#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/core/object_ref.h"
#include "engine/ui/ui_rect.h"
#include "shared/localization/plain_lkey.h"
#include "shared/localization/lstring.h"

namespace tamrows::client::testing {

// A text tooltip template that records every text it shows, in order, and keeps its last copy.
// What it recorded is process-wide: a test clears it (Clear or Load) before it looks.
class RecordingTextTooltip final : public TextTooltip {
public:
    static inline std::vector<korv::localization::LStringPtr> shown;
    static inline engine::core::ObjectRef<TextTooltip> last;

    // Makes `templ` an inactive tooltip template holding a recorder, loaded as the text tooltip's,
    // with nothing recorded yet. The caller erases GUIProvider::LoadedUIElements()[typeid(TextTooltip)]
    // when it ends.
    static RecordingTextTooltip& Load(engine::core::SceneObject& templ) {
        templ.SetActive(false);
        templ.Add<engine::ui::UiRect>();
        RecordingTextTooltip& recorder = templ.Add<RecordingTextTooltip>();
        GUIProvider::LoadedUIElements()[typeid(TextTooltip)] = &recorder;
        Clear();
        return recorder;
    }
    static void Clear() {
        shown.clear();
        last = nullptr;
    }

    // The texts shown, each as `read` writes it.
    template <class Read>
    static std::vector<std::string> Texts(Read read) {
        std::vector<std::string> texts;
        texts.reserve(shown.size());
        for (const korv::localization::LStringPtr& text : shown) texts.push_back(read(text));
        return texts;
    }
    // The placeholder of each key shown; "<text>" for a text that is no key.
    static std::vector<std::string> Placeholders() {
        return Texts([](const korv::localization::LStringPtr& text) -> std::string {
            const auto* key = dynamic_cast<const korv::localization::Lkey<>*>(text.get());
            return key != nullptr ? key->placeholder() : "<text>";
        });
    }
    // The debug value of each shown text's key source; "<none>" for none.
    static std::vector<std::string> KeyValues() {
        return Texts([](const korv::localization::LStringPtr& text) -> std::string {
            return text != nullptr && text->keySource() != nullptr ? text->keySource()->debugValue() : "<none>";
        });
    }

    void SetData(Data data) override {
        shown.push_back(std::get<0>(data));
        last = this;
        TextTooltip::SetData(std::move(data));
    }
    using TextTooltip::SetData;
};

}  // namespace tamrows::client::testing
