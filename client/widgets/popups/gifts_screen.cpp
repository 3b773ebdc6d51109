/*
 * Turns the player map's pending awards into one row per kind of gift, and lets the player place
 * the copies or go home first. Show stores the grouped awards in the static awardsList, and the
 * screen's list hands each group to a GiftView. Placing and moving home run as coroutines that
 * close screens: the placement loop reads the live awards on each round instead of the grouped
 * copy, and MoveToHome ends in Show, which groups them afresh.
 */
#include "client/widgets/popups/gifts_screen.h"

#include <algorithm>
#include <utility>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/screen_controller.h"
#include "client/widgets/one_purchase.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/modules/home/player_map.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

// Decor is compared by pointer, so two awards match only when they share the same config object.
bool SameGift(const configs::PlayerMapObjectAward& a, const configs::PlayerMapObjectAward& b) {
    return a.obj == b.obj && a.charges == b.charges;
}

// Null means there is no current profile, so callers test for it before looking at the list. The
// result points at the player map's own list and not at a copy.
const std::vector<configs::PlayerMapObjectAward>* PendingAwards() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &modules::PlayerMap::InstanceReadonly().awards;
}

}  // namespace

std::vector<GiftAwardWrapper> GiftsScreen::Group(const std::vector<configs::PlayerMapObjectAward>& awards) {
    std::vector<GiftAwardWrapper> groups;
    for (const configs::PlayerMapObjectAward& award : awards) {
        // For awards of decor A with 1 charge, B with 1 charge, A with 1 charge and A with 2
        // charges, the groups are A/1 counted twice, B/1 once and A/2 once.
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [&](const GiftAwardWrapper& group) { return SameGift(group.award, award); });
        if (found != groups.end()) {
            ++found->count;
        } else {
            groups.push_back({award, 1});
        }
    }
    return groups;
}

void GiftsScreen::Show() {
    const auto* awards = PendingAwards();
    // Filled before ShowRaw because the setup lambda captures nothing and reads this static list.
    awardsList = awards != nullptr ? Group(*awards) : std::vector<GiftAwardWrapper>();
    (void)ShowRaw<GiftsScreen>([](GiftsScreen& screen) { screen.list.SetData(awardsList); });
}

bool GiftsScreen::HaveAnyGifts() {
    const auto* awards = PendingAwards();
    return awards != nullptr && !awards->empty();
}

void GiftsScreen::OnCreated() {
    UIScreen<>::OnCreated();
    list.InitOnCreate();
}

void GiftView::SetData(GiftAwardWrapper wrapper) {
    data = wrapper.award;
    if (LText* label = amount.Get()) label->SetText(korv::localization::LString::FromInt(wrapper.count));
    if (data.obj != nullptr) {
        if (engine::ui::SpriteImage* image = icon.Get()) GlobalContentExtensions::SetIcon(*image, data.obj->icon);
        if (LText* label = caption.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(data.obj->caption));
    }
    // An unfilled slot counts as being away, so the warning and the move button show and the place
    // button hides.
    const bool atHome = isAtHome && isAtHome();
    if (LText* label = warningMessage.Get()) label->Owner().SetActive(!atHome);
    if (engine::core::SceneObject* button = moveHomeButton.Get()) button->SetActive(!atHome);
    if (engine::core::SceneObject* button = placeButton.Get()) button->SetActive(atHome);
}

korv::Task<void> GiftView::PlaceDecor() {
    // Copied before the first suspension: closing the screens can take this view away or give it
    // other data. From then on the loop uses only these locals and the static slot.
    const std::shared_ptr<configs::PlayerNonPersistentEntityData> gift = data.obj;
    const configs::PlayerMapObjectAward award = data;
    // Charges are not compared here: the loop goes on while an award of this decor is pending,
    // whatever its charges.
    const auto pending = [&gift] {
        const auto* awards = PendingAwards();
        return awards != nullptr && std::any_of(awards->begin(), awards->end(),
                                                [&](const configs::PlayerMapObjectAward& a) { return a.obj == gift; });
    };
    bool placed = true;
    while (placed && pending()) {
        if (ScreenController* controller = ScreenController::Instance()) (void)co_await controller->CloseAllScreens();
        if (!placeDecor) co_return;
        placed = co_await placeDecor(gift, ScreenController::ScreenCenterPosition(), award);
    }
}

korv::Task<void> GiftView::MoveToHome() {
    // Nothing of this view is read after the close, since moveToHome and Show are both static.
    if (GiftsScreen* screen = owner()) screen->Close();
    try {
        if (moveToHome) co_await moveToHome();
    } catch (...) {
        // Whatever the move's outcome, the gifts come back.
        detail::LogFailure(std::current_exception());
    }
    GiftsScreen::Show();
}

void GiftView::PlaceDecorClick() { RunLogged(PlaceDecor()); }
void GiftView::MoveToHomeClick() { RunLogged(MoveToHome()); }

}  // namespace tamrows::client
