/*
 * Gathers the news to show and records which items the player has had in view. VisibleNews builds
 * the list; HasNewNews compares it with the known set, while RefreshNews binds it to rows and
 * keeps the new ones in newNews_. At the end of the frame UpdateNewNews adds those rows that lie
 * in the viewport to the known set. RefreshNews therefore has to run before StartKnownNewsStep, or
 * the step would look at the rows of an earlier list.
 */
#include <algorithm>
#include <array>

#include "client/account/account_services.h"
#include "client/account/settings/settings_screen.h"
#include "client/gui/core/gui_context.h"
#include "client/kernel/connection.h"
#include "client/kernel/game_callbacks.h"
#include "engine/loop/routine_task.h"
#include "engine/ui/ui_rect.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/profile/status_requests.h"

namespace tamrows::client {
namespace {

// The last login answer's news items, in the order received (none before a login).
std::vector<configs::ClientNews> SettingsLoginNews() {
    std::vector<configs::ClientNews> items;
    const std::shared_ptr<Connection> connection = Connection::Instance();
    if (!connection || !connection->lastAuthResponse || !connection->lastAuthResponse->transientData) return items;
    for (korv::AnyObjectWrapper& wrapped : connection->lastAuthResponse->transientData->news) {
        // An entry that does not hold a ClientNews is skipped, and the others keep their order.
        if (const configs::ClientNews* item = wrapped.TryGetPtr<configs::ClientNews>()) items.push_back(*item);
    }
    return items;
}

// Whether the row's rect lies within the viewport of the scroll view, compared in world space
// (any overlap counts: a row cut by the viewport's edge is in view).
bool SettingsNewsRowInView(const NewsElement& row, const engine::ui::ScrollView& scroll) {
    const auto* rowRect = row.Owner().Get<engine::ui::UiRect>();
    const engine::ui::UiRect* view = scroll.viewport.Get();
    // With no viewport assigned, the scroll view's own rect stands in for it.
    if (view == nullptr) view = scroll.Owner().Get<engine::ui::UiRect>();
    if (rowRect == nullptr || view == nullptr) return false;
    // Takes the extremes of all four corners, because in a rotated or mirrored rect any corner can
    // be the lowest or the leftmost.
    const auto bounds = [](const std::array<engine::math::Vector3, 4>& corners, float& minX, float& maxX, float& minY, float& maxY) {
        minX = maxX = corners[0].x;
        minY = maxY = corners[0].y;
        for (const auto& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
    };
    float rx0, rx1, ry0, ry1, vx0, vx1, vy0, vy1;
    bounds(rowRect->CornersInWorld(), rx0, rx1, ry0, ry1);
    bounds(view->CornersInWorld(), vx0, vx1, vy0, vy1);
    // The comparisons are strict, so touching edges do not count. With a viewport from y 0 to 100,
    // a row from 90 to 130 is in view and one from 100 to 140 is not.
    return rx0 < vx1 && rx1 > vx0 && ry0 < vy1 && ry1 > vy0;
}

engine::loop::RoutineTask SettingsKnownNewsStep(engine::core::ObjectRef<SettingsScreen> screen) {
    // The rows were bound earlier in this frame; waiting for its end lets the layout place them
    // before their corners are read.
    co_yield engine::loop::EndOfFrame{};
    if (SettingsScreen* alive = screen.Get()) alive->UpdateNewNews();
}

}  // namespace

LocalStorageSet<korv::ObjectId>& SettingsScreen::KnownNews() { return KnownNewsSet::Get(); }

// Returns one static list that each call rebuilds: a later call changes what an earlier reference
// shows and invalidates iterators into it. The new-version item comes first and is not put through
// visible(), unlike the login items.
const std::vector<configs::ClientNews>& SettingsScreen::VisibleNews() {
    static std::vector<configs::ClientNews> visibleNews;
    visibleNews.clear();
    if (std::optional<configs::ClientNews> update = AccountServices::Current().newVersionNews()) visibleNews.push_back(std::move(*update));
    for (configs::ClientNews& item : SettingsLoginNews()) {
        if (item.visible()) visibleNews.push_back(std::move(item));
    }
    return visibleNews;
}

bool SettingsScreen::HasNewNews() {
    // Until this expedition node is completed nothing is reported as new. The rows' own markers do
    // not depend on it.
    if (!IsExpeditionNodeCompleted(configs::GlobalConfigs::pushNotificationsRequesting())) return false;
    const LocalStorageSet<korv::ObjectId>& known = KnownNews();
    return known.HasNewItems(VisibleNews(), [](const configs::ClientNews& item) { return item.id; });
}

void SettingsScreen::RefreshNews() {
    // A copy: binding a row may ask for the shared list again.
    const std::vector<configs::ClientNews> items = VisibleNews();
    const bool any = !items.empty();
    if (engine::core::SceneObject* body = newsBody.Get()) body->SetActive(any);
    if (engine::core::SceneObject* none = noNewsBody.Get()) none->SetActive(!any);
    // Cleared before the early return as well, so an empty list leaves no old rows to be marked as
    // known.
    newNews_.clear();
    if (!any) return;
    news.SetData(items);
    for (NewsElement* row : news.Elements()) {
        if (row != nullptr && row->IsNew) newNews_.emplace_back(row);
    }
}

void SettingsScreen::UpdateNewNews() {
    const engine::ui::ScrollView* scroll = newsScroll.Get();
    if (scroll == nullptr) return;
    LocalStorageSet<korv::ObjectId>& known = KnownNews();
    for (const engine::core::ObjectRef<NewsElement>& ref : newNews_) {
        const NewsElement* row = ref.Get();
        // A row hidden by itself or by a parent still has a rect that could overlap the viewport,
        // so being active is tested as well.
        if (row != nullptr && row->Owner().ActiveInHierarchy() && SettingsNewsRowInView(*row, *scroll)) known.Add(row->Id);
    }
}

void SettingsScreen::StartKnownNewsStep() {
    GuiContext* context = GuiContext::Existing();
    if (context == nullptr) return;
    (void)context->routines().Start(*this, SettingsKnownNewsStep(engine::core::ObjectRef<SettingsScreen>(this)));
}

}  // namespace tamrows::client
