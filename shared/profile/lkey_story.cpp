/*
 * Renders story texts from a template that is parsed on demand, and tracks the subscribed keys in
 * one process-wide list. Subscribing appends a key; unsubscribing or destruction removes it, so
 * the raw pointers in the list do not outlive their keys.
 */
#include "shared/profile/lkey_story.h"

#include <algorithm>

#include "shared/localization/locale.h"

namespace tamrows {

namespace {

std::vector<LkeyStory*>& ActiveKeys() {
    static std::vector<LkeyStory*> keys;
    return keys;
}

void Forget(const LkeyStory* key) {
    auto& keys = ActiveKeys();
    // Erases nothing when the key is absent, so the destructor may call this for a key that never
    // had a listener.
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
}

}  // namespace

// A key that dies with listeners still subscribed must not stay in the set.
LkeyStory::~LkeyStory() { Forget(this); }

std::vector<std::shared_ptr<LkeyStory>> LkeyStory::AllActiveStoryKeys() {
    std::vector<std::shared_ptr<LkeyStory>> result;
    for (LkeyStory* key : ActiveKeys()) {
        // The lock fails for a key whose last shared owner is already gone, and such a key is
        // skipped.
        if (auto owned = key->weak_from_this().lock()) result.push_back(std::static_pointer_cast<LkeyStory>(owned));
    }
    return result;
}

std::optional<std::string> LkeyStory::Text() const { return Text(korv::localization::TextSelectionStyle::None()); }

std::optional<std::string> LkeyStory::Text(const korv::localization::TextSelectionStyle& selectionStyle) const {
    if (builder.TemplateOutOfDate()) {
        builder.ParseTemplate(korv::localization::Locale::GetRawLocalization(key(), placeholder()));
    }
    return builder.Build(Story, selectionStyle);
}

void LkeyStory::SetKey(std::optional<std::string> key) {
    LMutKey::SetKey(std::move(key));
    builder.Reset();
}

void LkeyStory::SubscribeInternal() {
    Forget(this);
    ActiveKeys().push_back(this);
}

void LkeyStory::UnsubscribeInternal() { Forget(this); }

}  // namespace tamrows
