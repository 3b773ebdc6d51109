/*
 * Fills and drives the world map: it decides which locations and chapters the player sees, which
 * tab is in front, and how a tap turns into travel. Refresh gathers locations from the chapters,
 * the new-player experience, running expeditions and events, then hands one ordered list to both
 * the icon strip and the pager, so an index means the same entry in both. An icon tap scrolls the
 * pager, and the pager's index event then moves the selection. Enter and home buttons end in
 * GoToScene, which closes the map before the player moves. Locations are matched by object address
 * throughout.
 */
#include "client/screens/home/hud/map_screen.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/quest_views.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "client/world/player_control.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/configs/catalog/world/scene_data.h"
#include "shared/configs/live/events/game_events_facts.h"
#include "shared/configs/live/events/timepressing_event_chain.h"
#include "shared/configs/live/expeditions/expedition_events.h"
#include "shared/economy/global_keys.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/runtime/reflection_initialization.h"

namespace tamrows::client {

namespace {

// The entries of the time-limited tab as they are collected: insertion-ordered, one per token.
class LocationMap {
public:
    bool Contains(const configs::ISceneAccessToken* token) const { return Find(token) != entries_.end(); }
    // Enters the token with the start-up; a token already entered keeps its place and takes the
    // new start-up.
    void Set(std::shared_ptr<configs::ISceneAccessToken> token, std::shared_ptr<configs::GameEventStartup> startup) {
        // With entries A and B, Set(A, s) leaves the order A, B and gives A the start-up s.
        // Refresh relies on this when a later step attaches a start-up to a location that an
        // earlier step entered without one.
        auto at = Find(token.get());
        if (at != entries_.end()) {
            at->startup = std::move(startup);
            return;
        }
        entries_.push_back({std::move(token), std::move(startup)});
    }
    // Moves the entries out, so this is the last call on the map, made once every source has been
    // entered.
    std::vector<MapLocationEntry> Take() { return std::move(entries_); }

private:
    std::vector<MapLocationEntry>::iterator Find(const configs::ISceneAccessToken* token) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const MapLocationEntry& e) { return e.token.get() == token; });
    }
    std::vector<MapLocationEntry>::const_iterator Find(const configs::ISceneAccessToken* token) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const MapLocationEntry& e) { return e.token.get() == token; });
    }
    std::vector<MapLocationEntry> entries_;
};

// An unset reference is passed over, so a layout may leave out a button or the loading view.
void SetActive(const engine::core::ObjectRef<engine::core::SceneObject>& object, bool active) {
    if (engine::core::SceneObject* o = object.Get()) o->SetActive(active);
}

// Null while no profile is current; callers must test the result before reading the new-player
// state.
modules::Scenes* CurrentScenes() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &modules::Scenes::InstanceReadonly();
}

// The event that owns a start-up, when it is a game event.
const configs::GameEventData* EventOf(const configs::GameEventStartup& startup) { return startup.owner(); }

}  // namespace

// Resolves the references anew on each call. Because entries can be dropped, a position in the
// result need not match one in `locations`: an unset reference followed by two nodes gives tokens
// 0 and 1 for entries 1 and 2. An unset reference, with neither config nor id, is skipped without
// a log line.
std::vector<std::shared_ptr<configs::ISceneAccessToken>> ChapterViewData::accesses() const {
    std::vector<std::shared_ptr<configs::ISceneAccessToken>> tokens;
    for (const ConfigComponentRef& ref : locations) {
        const std::shared_ptr<configs::GameItemComponent>& location = ref.Get();
        if (location == nullptr) {
            if (!ref.id().empty()) {
                korv::Logger::Current().LogError("[MapScreen] Chapter '" + title.debugValue() + "' lists " + ref.id() +
                                                 ", which is no loaded config; skipped");
            }
            continue;
        }
        if (auto token = std::dynamic_pointer_cast<configs::ISceneAccessToken>(location)) {
            tokens.push_back(std::move(token));
            continue;
        }
        korv::Logger::Current().LogError("[MapScreen] Chapter '" + title.debugValue() + "' lists entry " +
                                         std::to_string(static_cast<std::int32_t>(location->fileId)) + " that is no scene access; skipped");
    }
    return tokens;
}

void TimepressingLocationIconView::SetData(MapLocationEntry data) { entry_ = std::move(data); }

void TimepressingLocationIconView::SetSelected(bool value) {
    selected_ = value;
    if (engine::core::SceneObject* mark = selectedMark.Get()) mark->SetActive(value);
}

// The icon does not mark itself as selected; the mark follows once the pager reports its new
// index. Outside a MapScreen the tap does nothing.
void TimepressingLocationIconView::Click() {
    if (auto* map = FindInParents<MapScreen>(true)) map->UserSelect(*this);
}

namespace {

// A location's name on the map: its node's text, else its scene's asset name.
std::string LocationName(const configs::ISceneAccessToken& token) {
    if (const auto* node = dynamic_cast<const configs::ExpeditionNode*>(&token)) {
        // The placeholder stands in when the node's text has no value.
        return node->text.Text().value_or(node->text.placeholder());
    }
    const auto scene = token.scene();
    return scene != nullptr ? scene->assetName : std::string();
}

}  // namespace

void ChapterPlainView::SetData(ChapterViewData data) {
    chapter_ = std::move(data);
    if (LText* label = title.Get()) label->SetText(std::make_shared<korv::localization::Lkey<>>(chapter_.title));
    // Tokens are resolved once and serve both the name list and the button. Names go one per line,
    // so "A" and "B" become "A\nB"; with no tokens, or only empty names, the coming-soon text is
    // shown instead.
    const auto tokens = chapter_.accesses();
    std::string names;
    for (const auto& token : tokens) {
        if (!names.empty()) names += "\n";
        names += LocationName(*token);
    }
    if (LText* label = locationNames.Get()) label->SetText(names.empty() ? std::make_shared<korv::localization::Lkey<>>(MapScreen::SoonDescription)
                                                                                    : korv::localization::LString::FromText(names));
    // The button's visibility is decided at binding time and does not follow later changes of
    // access, which is why EnterClick tests access again.
    const bool open = std::any_of(tokens.begin(), tokens.end(), [](const auto& t) { return t->CanAccessScene(); });
    if (engine::core::SceneObject* button = enterButton.Get()) button->SetActive(open);
}

void ChapterPlainView::EnterClick() {
    auto* map = FindInParents<MapScreen>(true);
    if (map == nullptr) return;
    // List order decides: with a closed location followed by two open ones, the second is entered.
    // The return keeps one tap from starting two moves.
    for (const auto& token : chapter_.accesses()) {
        if (token->CanAccessScene()) {
            AwaitableExtensions::Eat(map->GoToScene(token));
            return;
        }
    }
}

void ChapterPlainView::OnCreated() { enter_.Listen(enterButton, [this] { EnterClick(); }); }

void LocationPlainView::SetData(MapLocationEntry data) {
    entry_ = std::move(data);
    // An entry without a token gives an empty name and, below, a hidden button.
    if (LText* label = locationName.Get()) label->SetText(korv::localization::LString::FromText(entry_.token != nullptr ? LocationName(*entry_.token) : std::string()));
    if (engine::core::SceneObject* button = enterButton.Get()) {
        button->SetActive(entry_.token != nullptr && MapScreen::IsOpen(entry_));
    }
}

void LocationPlainView::EnterClick() {
    // Checked again at the tap, since the requirement may have changed after SetData. Only the
    // start-up is consulted here, not CanAccessScene as on the chapter page.
    if (entry_.token == nullptr || !MapScreen::IsOpen(entry_)) return;
    if (auto* map = FindInParents<MapScreen>(true)) AwaitableExtensions::Eat(map->GoToScene(entry_.token));
}

void LocationPlainView::OnCreated() { enter_.Listen(enterButton, [this] { EnterClick(); }); }

korv::localization::StaticKeyClass MapScreen::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "MapScreen";
    type.fields = {korv::localization::StaticKeyField::Key("SoonDescription", SoonDescription)};
    return type;
}

void TimepressingLocationIconView::OnCreated() {
    // Listens on the icon's own object, so the button is expected there and not in a separate
    // field.
    click_.Listen(&Owner(), [this] { Click(); });
    Component::OnCreated();
}

void MapScreen::Show() { (void)UIScreen<>::ShowRaw<MapScreen>(); }

bool MapScreen::IsOpen(const MapLocationEntry& entry) {
    // Looks at the start-up only; a caller whose entry may lack a token has to test that itself.
    return entry.startup == nullptr || entry.startup->requirement().met();
}

// The order of the steps matters. The chapter set must be complete before running expeditions are
// filtered by it, and the chain step comes last among the sources so that its start-up wins. The
// event steps do not consult the chapter set, so a location listed in a chapter can also appear in
// the time-limited tab.
void MapScreen::Refresh() {
    // 1. The entries and the locations the chapters already show.
    LocationMap map;
    std::set<const configs::ISceneAccessToken*> chapterSet;
    for (const ChapterViewData& chapter : chapters) {
        for (const auto& token : chapter.accesses()) chapterSet.insert(token.get());
    }

    // 2. The new-player experience's first expeditions stay in the time-limited tab until done.
    const modules::Scenes* scenes = CurrentScenes();
    if (scenes != nullptr && scenes->npeActive) {
        SetActive(chaptersButton, false);
        if (scenes->currentNpe != nullptr) {
            for (const auto& first : scenes->currentNpe->firstExpeditions) {
                if (first == nullptr) continue;
                // Entered even when finished, so that step 3 cannot bring a finished first
                // expedition back into the tab.
                chapterSet.insert(first.get());
                if (first->GetState() != configs::ExpeditionState::Finished) map.Set(first, nullptr);
            }
        }
    } else {
        SetActive(chaptersButton, true);
    }

    // 3. The live locations of running expeditions that no chapter shows.
    for (const auto& expedition : HomeServices::Current().activeExpeditions()) {
        if (expedition == nullptr) continue;
        for (const auto& element : expedition->elements) {
            auto location = std::dynamic_pointer_cast<configs::ENodeSceneAccess>(element);
            if (location == nullptr || chapterSet.contains(location.get())) continue;
            // Home scenes get no entry; each tab has a home button for that trip.
            if (std::dynamic_pointer_cast<configs::HomeSceneData>(location->scene) != nullptr) continue;
            const configs::NodeState state = location->state();
            if (state == configs::NodeState::Available || state == configs::NodeState::InProgress ||
                state == configs::NodeState::Completed) {
                map.Set(location, nullptr);
            }
        }
    }

    // 4. The locations of coming or running time-limited events.
    const configs::IGameEventsFacts* events = korv::Profile::current() != nullptr ? configs::IGameEventsFacts::Current() : nullptr;
    for (const auto& gameEvent : configs::GameData::All<configs::GameEventData>()) {
        if (gameEvent == nullptr) continue;
        auto token = GetFutureEventToken(*gameEvent);
        // A location already entered keeps its lack of a start-up here, so a running expedition's
        // location stays open whatever its event's start-up requires.
        if (token == nullptr || map.Contains(token.get())) continue;
        // The calendar start-up is preferred, and the chain's is asked for only when there is
        // none. An event with neither gets no entry.
        std::shared_ptr<configs::GameEventStartup> startup = gameEvent->GetNextCalendarStartup().first;
        if (startup == nullptr) startup = gameEvent->GetAvailableChainStartup();
        if (startup == nullptr) continue;
        const bool active = events != nullptr && events->IsActive(*gameEvent);
        // A running event is listed even if its start-up would not be shown by itself. Without a
        // profile there are no event facts, so CanShowStartup alone decides.
        if (active || startup->CanShowStartup()) map.Set(token, startup);
    }

    // 5. The next start-up of the time-limited chain takes its event's location.
    if (const configs::TimepressingEventChain* chain = configs::TimepressingEventChain::Instance()) {
        korv::Duration before;
        if (auto next = chain->GetNextChainStartup(before)) {
            // A start-up whose event is unknown (not a configured game event) names no location.
            if (const configs::GameEventData* gameEvent = EventOf(*next)) {
                // Set is called without a Contains test on purpose of the step: a location entered
                // earlier as simply open keeps its place but now opens only when this start-up's
                // requirement is met.
                if (auto token = GetFutureEventToken(*gameEvent)) map.Set(token, next);
            }
        }
    }

    // 6. The chapters, scrolled to the last one the player can enter.
    if (FixedElementScrollList* list = chaptersList.Get()) {
        // The pages are bound before scrolling, so the index below refers to the current chapters.
        list->SetData<ChapterViewData>(chapters);
        // Counts down without letting the unsigned index wrap: three chapters give 2, 1, 0, and
        // none gives no pass. If no chapter can be entered, the list is not scrolled.
        for (std::size_t i = chapters.size(); i-- > 0;) {
            const auto tokens = chapters[i].accesses();
            if (std::any_of(tokens.begin(), tokens.end(), [](const auto& t) { return t->CanAccessScene(); })) {
                list->ScrollTo(static_cast<int>(i));
                break;
            }
        }
    }

    // 7.–8. The time-limited tab.
    tempLocationList = map.Take();
    // False for an empty list, which brings the chapters tab to the front. One closed entry shows
    // both the locked mark and the tab button; an open entry removes the mark; no entries hide the
    // tab button.
    const bool open = std::any_of(tempLocationList.begin(), tempLocationList.end(), &MapScreen::IsOpen);
    SetActive(tpeLockedButton, !open);
    SetActive(tpeButton, !tempLocationList.empty());
    // Without an icon blueprint the strip is left unfilled, while the pager still gets its pages.
    if (tempLocations.GetBlueprint() != nullptr) tempLocations.SetData(tempLocationList);
    if (FixedElementScrollList* pager = tempEventsList.Get()) pager->SetData<MapLocationEntry>(tempLocationList);

    // 9. An icon is always selected when there is one.
    if (selected.selected() == nullptr && tempLocations.itemsCount() > 0) selected.SetSelected(tempLocations.GetElement(0));

    // 10. The tab with an open location comes to the front, whatever the player chose before.
    SetTab(open, false);

    UIScreen<>::Refresh();
}

void MapScreen::SetTab(bool tpe, bool animate) {
    // The flag changes before the animation starts, so a second tap on the same tab during the
    // animation is ignored by SwitchShate.
    tpeTabOpened = tpe;
    UIAnimationReference& animation = tpe ? activateTempEvents : activateChapters;
    if (animate) {
        (void)animation.Play();
    } else {
        animation.Reset(true);
    }
}

void MapScreen::SwitchShate(bool tpe) {
    if (tpe == tpeTabOpened) return;
    // Also true for an empty list, in which case the tap is refused without a tooltip. When
    // entries exist, each has a start-up here, because an entry without one counts as open.
    if (std::none_of(tempLocationList.begin(), tempLocationList.end(), &MapScreen::IsOpen)) {
        if (!tempLocationList.empty() && tempLocationList.front().startup != nullptr) {
            engine::core::SceneObject* anchor = tpeButton.Get();
            engine::ui::UiRect* target = anchor != nullptr ? anchor->Get<engine::ui::UiRect>() : nullptr;
            (void)TextTooltip::Show(tempLocationList.front().startup->requirement().ToLString(), target, nullptr,
                                    std::make_shared<korv::localization::Lkey<>>(GlobalKeys::Required), TooltipPosition::Top);
        }
        return;
    }
    SetTab(tpe, true);
}

void MapScreen::SwitchStateInstant(bool tpe) {
    if (tpe == tpeTabOpened) return;
    SetTab(tpe, false);
}

std::int32_t MapScreen::GetChapterWithLocation(const configs::ENodeSceneAccess& location) const {
    // Tested before the expedition's accessibility, so a first expedition that is also NpeOnly
    // gives -1, not 0.
    if (const modules::Scenes* scenes = CurrentScenes(); scenes != nullptr && scenes->npeActive && scenes->currentNpe != nullptr) {
        const auto& first = scenes->currentNpe->firstExpeditions;
        if (std::any_of(first.begin(), first.end(), [&](const auto& node) { return node.get() == &location; })) return -1;
    }
    const configs::ExpeditionData* expedition = location.owner();
    // Returns 0 without looking at `chapters`, so a caller must check the size before using the
    // result as an index.
    if (expedition != nullptr && expedition->accessibility == configs::ExpeditionAccessibility::NpeOnly) return 0;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        for (const ConfigComponentRef& entry : chapters[i].locations) {
            // Compares the raw references instead of calling accesses(), so wrong entries are not
            // logged again; an unresolved one is null and matches nothing.
            if (entry.Get().get() == &location) return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

engine::core::SceneObject* MapScreen::GetHomeButton() const {
    return tpeTabOpened ? tpeHomeButton.Get() : chaptersHomeButton.Get();
}

std::shared_ptr<configs::ENodeSceneAccess> MapScreen::GetFutureEventToken(const configs::GameEventData& gameEvent) {
    const auto* timepressing = dynamic_cast<const configs::TimepressingExpeditionEventData*>(&gameEvent);
    if (timepressing == nullptr || timepressing->expedition == nullptr) return nullptr;
    for (const auto& element : timepressing->expedition->elements) {
        // Element order decides: for an exercise followed by two scene nodes, the first scene node
        // is returned.
        if (auto location = std::dynamic_pointer_cast<configs::ENodeSceneAccess>(element)) return location;
    }
    return nullptr;
}

void MapScreen::UserSelect(TimepressingLocationIconView& icon) { ScrollToLocation(icon.entry().token.get()); }

void MapScreen::ScrollToLocation(const configs::ISceneAccessToken* token) {
    FixedElementScrollList* pager = tempEventsList.Get();
    if (pager == nullptr || token == nullptr) return;
    for (std::size_t i = 0; i < tempLocationList.size(); ++i) {
        // The position found in the list is used directly as the pager's page, which holds while
        // both come from the same Refresh.
        if (tempLocationList[i].token.get() == token) {
            pager->SmoothScrollTo(static_cast<int>(i));
            return;
        }
    }
}

void MapScreen::TempLocationIndexChanged() {
    FixedElementScrollList* pager = tempEventsList.Get();
    if (pager == nullptr) return;
    const int index = pager->index();
    // The bounds test covers an unfilled strip or a pager index with no icon; the selection then
    // stays as it was.
    if (index >= 0 && index < tempLocations.itemsCount()) selected.SetSelected(tempLocations.GetElement(index));
}

// The access is taken by value because the coroutine keeps it across the suspension, where a
// reference could outlive its target. A null access means home. No member is touched after Close.
korv::Task<void> MapScreen::GoToScene(std::shared_ptr<configs::ISceneAccessToken> access, const void* /*closer*/) {
    Close();
    (void)co_await PlayerControl::MoveToScene(std::move(access), true, false);
}

void MapScreen::PushLoading() {
    ++loadingCount;
    SetActive(loadingView, true);
}

void MapScreen::PopLoading() {
    // An unmatched pop (a picture that finished twice) must not leave the count below zero, or the
    // next picture's indicator would never hide.
    const std::int32_t before = loadingCount;
    loadingCount = std::max(0, loadingCount - 1);
    // The count before the pop decides: 2 drops to 1 and the indicator stays, 1 drops to 0 and
    // hides it, and a surplus pop at 0 hides it again to no effect.
    if (before <= 1) SetActive(loadingView, false);
}

std::vector<std::int32_t> MapScreen::GetKeys() const {
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(chapters.size()); ++i) keys.push_back(i);
    return keys;
}

korv::localization::ILkey* MapScreen::GetKey(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(chapters.size())) return nullptr;
    // Points into `chapters`, so the pointer holds only until that vector is changed.
    return &chapters[static_cast<std::size_t>(index)].title;
}

std::vector<korv::localization::IndexedKey> MapScreen::KeysToLocalize() {
    std::vector<korv::localization::IndexedKey> keys;
    // The key id is the chapter's index as text, "0", "1" and so on, so reordering the chapters
    // shifts which title an id names.
    for (const std::int32_t i : GetKeys()) keys.push_back({std::to_string(i), GetKey(i)});
    return keys;
}

void MapScreen::OnCreated() {
    UIScreen<>::OnCreated();
    tempLocations.InitOnCreate();
    tpeClick_.Listen(tpeButton, [this] { SwitchShate(true); });
    chaptersClick_.Listen(chaptersButton, [this] { SwitchShate(false); });
    // Each tab's home button takes the player home (the guidance walks force a tap on it).
    chaptersHomeClick_.Listen(chaptersHomeButton, [this] { AwaitableExtensions::Eat(GoToScene(nullptr)); });
    tpeHomeClick_.Listen(tpeHomeButton, [this] { AwaitableExtensions::Eat(GoToScene(nullptr)); });
    // Without a pager no index events arrive, and the selection stays with the icon Refresh
    // picked.
    if (FixedElementScrollList* pager = tempEventsList.Get()) {
        indexChanged_ = pager->indexChanged.Subscribe([this] { TempLocationIndexChanged(); });
    }
}

void MapScreen::OnDestroying() {
    // Dropped before the base teardown, so that an index change during it does not reach this
    // screen.
    indexChanged_ = {};
    UIScreen<>::OnDestroying();
}

void RegisterMapScreenReflection(korv::TypeRegistrar& registrar) {
    using korv::localization::StaticLocalization;
    registrar.Type<MapScreen>("MapScreen", "tamrows::client::MapScreen").StaticKeys(StaticLocalization::PassOver(&MapScreen::KeyClass));
    registrar.Type<FullExerciseView>("FullExerciseView", "tamrows::client::FullExerciseView")
        .StaticKeys(StaticLocalization::PassOver(&FullExerciseView::KeyClass));
}

void RegisterMapScreenTypes(engine::content::ContentTypes& types) {
    types.Component<MapScreen>("MapScreen");
    types.Component<TimepressingLocationIconView>("TimepressingLocationIconView");
    types.Component<ChapterPlainView>("ChapterPlainView");
    types.Component<LocationPlainView>("LocationPlainView");
}

}  // namespace tamrows::client
