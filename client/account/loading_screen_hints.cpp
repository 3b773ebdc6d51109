/*
 * Drives the loading screen's rotating hints and its download warning, and builds its
 * build-information lines. StartHints and StartWarningWatcher reset two small records held by the
 * screen; StepHints and StepWarningWatcher then advance them by the seconds each call passes in.
 * The hints fade from one text to the next until none is left. The watcher compares a failure
 * counter at both ends of its period and may open a popup whose second button leads to support.
 */
#include "client/account/loading_screen.h"

#include <algorithm>

#include "client/account/account_services.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/message_box_popup.h"
#include "client/kernel/client_telemetry.h"
#include "client/sdk/plugins/plugin_types.h"
#include "client/startup/tamrows_bundler_notifications.h"
#include "shared/economy/global_keys.h"
#include "shared/localization/locale.h"
#include "shared/localization/lstring_values.h"
#include "shared/profile/rng.h"
#include "shared/runtime/build_version.h"

namespace tamrows::client {
namespace {

using korv::localization::Lkey;

// The popup parameters take shared pointers while the keys are static objects, so each key is
// copied into a heap object of its own.
std::shared_ptr<Lkey<>> LoadingScreenKeyCopy(const Lkey<>& key) { return std::make_shared<Lkey<>>(key); }

}  // namespace

korv::localization::StaticKeyClass LoadingScreen::KeyClass() {
    using korv::localization::StaticKeyField;
    korv::localization::StaticKeyClass type;
    type.name = "LoadingScreen";
    // Each entry pairs a lookup name with the static key of the same name; a key left out here is
    // missing from the described class.
    type.fields = {StaticKeyField::Key("DownloadProgress", DownloadProgress), StaticKeyField::Key("Hint", Hint),
                   StaticKeyField::Key("RuSegmentLoadProblem", RuSegmentLoadProblem),
                   StaticKeyField::Key("GoToSupport", GoToSupport)};
    return type;
}

void LoadingScreen::SupportClick() { OptionalPlugin<Helpshift>::Instance().Show(std::nullopt, std::nullopt); }

std::vector<std::string> LoadingScreen::GetInfoTexts() {
    const korv::BuildVersion& build = korv::BuildVersion::Parameters();
    std::vector<std::string> lines;
    // Version "1.4" with build 57 gives "Версия 1.4-57".
    lines.push_back("Версия " + build.version + "-" + std::to_string(build.build));
    if (AccountServices::Current().localServer()) {
        lines.emplace_back("Локальный сервер");
    } else {
        // Only the first announce address is shown; front() on an empty list would be undefined,
        // hence the test.
        const std::string address = build.announceUrl.empty() ? std::string() : build.announceUrl.front();
        // This is a single list entry with line breaks inside, so the number of entries is not the
        // number of lines on screen.
        lines.push_back("Внешний сервер\n" + address + "\nСтенд " + build.stand + "\nВерсия " + build.version);
    }
    if (!korv::BuildVersion::Cheats) lines.emplace_back("Без читов");
    if (korv::BuildVersion::HasFlag(korv::BuildVersion::Flags::DownloadBundles)) {
        lines.emplace_back("Используются внешние конфиги");
    }
    return lines;
}

void LoadingScreen::StartHints() {
    // A fresh record drops the texts and timing left from an earlier run, so a restart begins from
    // the full set of hints.
    hints_ = HintRoutine();
    hints_.step = HintStep::WaitLocale;
    ShowHint(std::string(), 1);
}

void LoadingScreen::ShowHint(const std::string& text, float opacity) {
    LText* label = hintText.Get();
    // Without a label the text is skipped, but the routine's timing and its list of remaining
    // hints still advance.
    if (label == nullptr) return;
    label->SetText(std::make_shared<korv::localization::Lprimitive>(text));
    label->color.a = opacity;
    label->MarkMeshDirty();
}

// The routine lives in the screen's state and advances only from the screen's own frames, so a
// destroyed screen takes it along and nothing of it runs afterwards.
void LoadingScreen::StepHints(float seconds) {
    HintRoutine& r = hints_;
    switch (r.step) {
        case HintStep::Stopped:
            return;
        case HintStep::WaitLocale: {
            // Without a current locale the key cannot be resolved yet, so the step stays here and
            // tries again on the next call.
            if (korv::localization::Locale::current() == nullptr) return;
            // The locale picks one variant; the others follow in random order.
            const std::string shown = Hint.Text().value_or(std::string());
            ShowHint(shown, 1);
            r.remaining = korv::localization::Locale::GetAllPossibleLocalizations(Hint);
            // Removes the text already on screen so that it isn't repeated. With variants A, B and
            // C and A shown, B and C remain; a text not found in the list removes nothing.
            if (auto found = std::find(r.remaining.begin(), r.remaining.end(), shown); found != r.remaining.end()) {
                r.remaining.erase(found);
            }
            r.opacity = 1;
            r.wait = Wait9S;
            r.step = HintStep::Hold;
            return;
        }
        case HintStep::Hold:
            r.wait -= seconds;
            if (r.wait > 0) return;
            // Going on only with a non-empty list keeps FadeOut from drawing an index out of zero
            // entries. After the last variant the routine stops and that text stays visible.
            r.step = r.remaining.empty() ? HintStep::Stopped : HintStep::FadeOut;
            return;
        case HintStep::FadeOut: {
            // Opacity changes by 2 per second, so a fade takes about half a second: a frame of 0.1
            // s takes 1 down to 0.8.
            r.opacity -= 2 * seconds;
            if (LText* label = hintText.Get()) {
                // The running value may drop below zero, which ends the fade, but the label never
                // gets a negative alpha.
                label->color.a = std::max(r.opacity, 0.0f);
                label->MarkMeshDirty();
            }
            if (r.opacity >= 0) return;
            const std::int32_t count = static_cast<std::int32_t>(r.remaining.size());
            const std::size_t index = static_cast<std::size_t>(RNG::AsyncRandom().Next(count));
            const std::string next = r.remaining[index];
            // Taking the drawn text out of the list means each entry is shown once and the
            // sequence ends.
            r.remaining.erase(r.remaining.begin() + static_cast<std::ptrdiff_t>(index));
            r.opacity = 0;
            // The text is swapped at zero opacity, so the change itself is not seen.
            ShowHint(next, 0);
            r.step = HintStep::FadeIn;
            return;
        }
        case HintStep::FadeIn:
            r.opacity += 2 * seconds;
            if (r.opacity < 1) {
                if (LText* label = hintText.Get()) {
                    label->color.a = r.opacity;
                    label->MarkMeshDirty();
                }
                return;
            }
            // The last frame usually overshoots 1, so the value is set back exactly before the
            // next hold and fade.
            r.opacity = 1;
            if (LText* label = hintText.Get()) {
                label->color.a = 1;
                label->MarkMeshDirty();
            }
            r.wait = Wait9S;
            r.step = HintStep::Hold;
            return;
    }
}

void LoadingScreen::StartWarningWatcher() {
    warning_.running = true;
    // The counter is not reset here, so its present value is kept as the baseline and earlier
    // failures don't count.
    warning_.failuresAtStart = TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures;
    warning_.left = kWarningWatchSeconds;
}

// Like the hint routine, the watcher advances from the screen's frames only.
void LoadingScreen::StepWarningWatcher(float seconds) {
    if (!warning_.running) return;
    warning_.left -= seconds;
    if (warning_.left > 0) return;
    // Cleared before the popup is opened, so one start leads to at most one warning.
    warning_.running = false;
    // With 2 failures at the start, a count of 3 at the end shows the popup and a count of 2 does
    // not. The returned task is not awaited, so the frame goes on without the player's answer.
    if (TamrowsBundlerNotifications::Instance()->bundlesNetworkFailures > warning_.failuresAtStart) {
        (void)ShowRKNPopupWarning();
    }
}

korv::Task<void> LoadingScreen::ShowRKNPopupWarning() {
    // Sent before the popup is requested, so the event is reported even if no box comes back.
    ClientTelemetry::SendRKNWarningShowEvent();
    auto p = std::make_shared<MessageBoxPopupParams>(LoadingScreenKeyCopy(RuSegmentLoadProblem),
                                                     LoadingScreenKeyCopy(GlobalKeys::Warning));
    p->ok = LoadingScreenKeyCopy(GlobalKeys::Ok);
    p->cancel = LoadingScreenKeyCopy(GoToSupport);
    p->cancelButtonStyle = MessageBoxPopupButtonStyle::Blue;
    // Only the support button opens the chat; the box closed any other way is a plain OK.
    p->defaultResult = true;
    MessageBoxPopup* box = co_await MessageBoxPopup::Show(p).ShowTask();
    if (box == nullptr) co_return;
    // The first await delivered the box, this one delivers the answer; false is the support
    // button.
    if (!co_await *box) SupportClick();
}

}  // namespace tamrows::client
