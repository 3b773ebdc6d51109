/*
 * Switches the game's language from a list of buttons and marks the current one with a highlighted
 * row. A click runs ChangeLocale, which loads the locale, sends the choice to the profile and then
 * refreshes the enclosing LanguageSelectScreen. That refresh runs Refresh on the buttons, and the
 * one whose language matches the current locale hides and gives its place and caption to the row.
 */
#include "client/account/settings/language_select_screen.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "client/gui/core/screen_lock_scope.h"
#include "client/startup/initialization.h"
#include "client/startup/startup_services.h"
#include "engine/content/content_types.h"
#include "engine/ui/ui_rect.h"
#include "shared/framework/core/logger.h"
#include "shared/localization/locale.h"
#include "shared/localization/plain_lkey.h"
#include "shared/profile/status.h"
#include "shared/profile/status_requests.h"
#include "shared/runtime/build_version.h"
#include "shared/runtime/request_client_extensions.h"

namespace tamrows::client {
namespace {

// Puts the highlighted row where the button is: at its place among the list's children when the
// row is one of them, else at its position.
void MoveLanguageRowTo(engine::core::SceneObject& row, const engine::core::SceneObject& button) {
    if (row.Parent() == button.Parent()) {
        // Refresh has only deactivated the button by now, not removed it, so its sibling index
        // still marks the right place.
        row.SetChildIndex(button.SiblingIndex());
        return;
    }
    auto* rowRect = row.Get<engine::ui::UiRect>();
    const auto* buttonRect = button.Get<engine::ui::UiRect>();
    if (rowRect != nullptr && buttonRect != nullptr) rowRect->anchoredPosition = buttonRect->anchoredPosition;
}

}  // namespace

// ---- LanguageSelectButton ----

bool LanguageSelectButton::HiddenForGood() const { return debugOnly && !korv::BuildVersion::Cheats; }

void LanguageSelectButton::OnCreated() {
    engine::ui::Button::OnCreated();
    if (LText* caption = text.Get()) {
        caption->SetText(std::make_shared<korv::localization::Lkey<>>("Misc.Locale." + language, language));
    }
    if (HiddenForGood()) Owner().SetActive(false);
}

void LanguageSelectButton::Refresh() {
    // The screen refreshes inactive buttons too, so without this return the SetActive call below
    // would bring a debug language back.
    if (HiddenForGood()) return;
    const bool current = korv::localization::Locale::currentName() == language;
    Owner().SetActive(!current);
    if (!current) return;
    auto* screen = FindInParents<LanguageSelectScreen>(true);
    if (screen == nullptr) return;
    if (engine::core::SceneObject* row = screen->active.Get()) MoveLanguageRowTo(*row, Owner());
    LText* caption = text.Get();
    if (LText* rowText = screen->activeText.Get(); rowText != nullptr && caption != nullptr) rowText->SetText(caption->locale());
}

void LanguageSelectButton::OnPointerClick(engine::ui::PointerData& data) {
    // Tested before the base handler, so a rejected click neither runs onClick nor starts a
    // change.
    if (data.button != engine::ui::PointerButton::Left || !IsInteractable()) return;
    engine::ui::Button::OnPointerClick(data);
    (void)ChangeLocale();
}

korv::Task<void> LanguageSelectButton::ChangeLocale() {
    // As a local of the coroutine, the lock lives across both awaits and ends with whichever
    // co_return is reached.
    const ScreenLockScope lock;
    // The button may be destroyed while the awaits are pending, so it is reached afterwards only
    // through this reference.
    const engine::core::ObjectRef<LanguageSelectButton> self(this);
    // Copied before the first await, so the load and the request use the same language without
    // touching the button again.
    const std::string chosen = language;
    try {
        // The load comes first: if it throws, the request is skipped and the profile is not sent a
        // language that failed to load.
        co_await Initialization::Services().LoadAndSetLocale(chosen);
        auto request = std::make_shared<Status::UpdateSettings>();
        request->lang = chosen;
        co_await korv::RequestClientExtensions::GetAwaiter(*request);
    } catch (const std::exception& failure) {
        korv::Logger::Current().LogException(failure);
        co_return;
    }
    LanguageSelectButton* button = self.Get();
    if (button == nullptr) co_return;
    if (auto* screen = button->FindInParents<LanguageSelectScreen>(true)) screen->Refresh();
}

// ---- LanguageSelectScreen ----

GUIPromise<LanguageSelectScreen> LanguageSelectScreen::Show() { return ShowRaw<LanguageSelectScreen>(); }

void LanguageSelectScreen::Refresh() {
    UIScreen<>::Refresh();
    // Inactive buttons must be included: the button of the previous language is hidden and could
    // not show itself again otherwise.
    for (LanguageSelectButton* button : Owner().FindAllInChildren<LanguageSelectButton>(true)) button->Refresh();
}

void RegisterLanguageSelectTypes(engine::content::ContentTypes& types) {
    types.Component<LanguageSelectScreen>("LanguageSelectScreen");
    types.Component<LanguageSelectButton>("LanguageSelectButton");
}

}  // namespace tamrows::client
