#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/localization/param_string_builder.h"
#include "shared/localization/text_selection_style.h"
#include "shared/profile/lmut_key.h"
#include "shared/profile/story_vars.h"

namespace tamrows {

// The key of a story text (dialogue lines, tutorial speech): its text is a template over the story
// variables (StoryVars), parsed once per locale and rendered with the variables' current values.
// Lives in a std::shared_ptr; config fields and static texts hold it that way. Subscriptions and
// key changes on the main thread; rendering may run on any thread.
class LkeyStory final : public LMutKey {
public:
    // A new key: no key text, no placeholder, generate set.
    LkeyStory() = default;
    // The declaration form: the placeholder text, generate set; the static key pass names it.
    explicit LkeyStory(std::string placeholder) : LMutKey(std::move(placeholder)) {}
    LkeyStory(const LkeyStory&) = delete;
    LkeyStory& operator=(const LkeyStory&) = delete;
    ~LkeyStory() override;

    // The one argument object of every story text.
    static inline const StoryVars Story{};
    // The story keys that have at least one listener now, in the order they got their first one.
    // Main thread.
    static std::vector<std::shared_ptr<LkeyStory>> AllActiveStoryKeys();

    // The text in the current locale without markup: parses the key's raw text first when the
    // template is out of date (never parsed, or parsed under another locale), then renders it with
    // Story.
    std::optional<std::string> Text() const override;
    // The same with the style's markup around the variables' values.
    std::optional<std::string> Text(const korv::localization::TextSelectionStyle& selectionStyle) const override;
    // Stores the key text and forgets the parsed template, so the next rendering reads the new
    // key's text.
    void SetKey(std::optional<std::string> key) override;
    const korv::localization::ILkey* keySource() const override { return this; }

protected:
    // The first listener arrived: the key joins AllActiveStoryKeys.
    void SubscribeInternal() override;
    // The last listener left: the key leaves AllActiveStoryKeys.
    void UnsubscribeInternal() override;

private:
    mutable korv::localization::LParamStringBuilder<StoryVars> builder;
};

}  // namespace tamrows
