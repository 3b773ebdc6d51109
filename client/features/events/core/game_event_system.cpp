#include "client/features/events/core/game_event_system.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "client/features/commerce/offers/admin_startup_system.h"
#include "client/features/events/core/game_event_behaviour.h"
#include "client/features/events/season_pass/exchange_event_items_screen.h"
#include "client/features/events/core/game_event_completed_screen.h"
#include "client/screens/home/common/temporary_event_system.h"
#include "client/widgets/popups/reward_screen.h"
#include "shared/configs/catalog/game_data.h"
#include "shared/framework/core/logger.h"
#include "shared/modules/events/game_events.h"
#include "shared/profile/awaitable_extensions.h"
#include "shared/profile/system_registration.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

modules::GameEvents* GameEventSystemModule() {
    if (korv::Profile::current() == nullptr) return nullptr;
    return &korv::Module<modules::GameEvents>::InstanceReadonly();
}

// The config that owns the start-up, as the game data holds it; null without one.
GameEventSystem::DataPtr GameEventSystemOwnerOf(const configs::GameEventStartup& startup) {
    const configs::GameEventData* owner = startup.owner();
    if (owner == nullptr) return nullptr;
    return configs::GameData::Get<configs::GameEventData>(owner->itemId, false);
}

// The player's record of the event, null without one.
GameEventSystem::ProgressPtr GameEventSystemRecordOf(const GameEventSystem::DataPtr& gameEvent) {
    modules::GameEvents* module = GameEventSystemModule();
    if (module == nullptr || gameEvent == nullptr) return nullptr;
    for (const auto& [data, progress] : module->events) {
        if (data == gameEvent || (data != nullptr && data->itemId == gameEvent->itemId)) return progress;
    }
    return nullptr;
}

// A side-list entry that provides its own HUD icon registers as a provider instead.
std::shared_ptr<ISpecialIconProvider> GameEventSystemIconProviderOf(const GameEventSystem::BehaviourPtr& behaviour) {
    return std::dynamic_pointer_cast<ISpecialIconProvider>(behaviour);
}

// The permanent check runs the pass of the current system.
korv::Task<void> GameEventSystemPermanentCheck() {
    GameEventSystem* system = GameEventSystem::Instance();
    if (system == nullptr || !system->initialized) return {};
    return system->CheckEvents();
}

// The stop sent at initialisation for a record whose start-up is gone: not awaited, its failure
// only logged.
korv::Task<void> GameEventSystemSilentStop(GameEventSystem::DataPtr gameEvent) {
    auto request = std::make_shared<modules::GameEvents::StopGameEvent>();
    request->gameEvent = std::move(gameEvent);
    (void)co_await *request;
}

}  // namespace

korv::localization::StaticKeyClass GameEventSystem::KeyClass() {
    korv::localization::StaticKeyClass type;
    type.name = "GameEventSystem";
    type.fields = {korv::localization::StaticKeyField::Key("UncollectedRewards", UncollectedRewards)};
    return type;
}

GameEventSystem::GameEventSystem()
    : completionTimer_(Action([this] { EventTimerTrigger(); })), startTimer_(Action([this] { EventTimerTrigger(); })) {}

GameEventSystem::~GameEventSystem() = default;

void GameEventSystem::Init() {
    static const bool registered = [] {
        AutoScreens::RegisterPermanentAutoScreen(&GameEventSystemPermanentCheck);
        return true;
    }();
    (void)registered;

    modules::GameEvents* module = GameEventSystemModule();
    if (module != nullptr) {
        // The records are copied first: creating behaviours may change nothing in the module, but
        // a silent stop must not walk a collection that its answer could change.
        std::vector<std::pair<DataPtr, ProgressPtr>> records;
        for (const auto& [data, progress] : module->events) records.emplace_back(data, progress);
        for (const auto& [data, progress] : records) {
            if (data == nullptr || progress == nullptr || progress->state != configs::GameEventProgressState::Active) continue;
            StartupPtr startup = data->GetStartup(*progress);
            if (startup == nullptr) {
                AwaitableExtensions::Eat(GameEventSystemSilentStop(data));
                continue;
            }
            CreateClientEvent(startup, progress, false);
        }
    }
    System<GameEventSystem>::Init();
}

korv::Task<void> GameEventSystem::CheckEvents() {
    // 1. The first running event whose end has passed ends the pass with its closing.
    const std::vector<EventEntry> running = activeEvents;
    for (const auto& [data, behaviour] : running) {
        korv::Task<void> closing = behaviour->CheckCompletion();
        if (closing.IsValid()) return closing;
        const korv::Timestamp end = behaviour->timeEnd();
        if (!end.Passed()) completionTimer_.Schedule(end);
    }

    // 2. The side list refreshes its timers and marks once per pass.
    TemporaryEventSystem::Current().UpdateEvents();

    // 3. The first start-up whose requirement holds starts; a time requirement arms the timer.
    modules::GameEvents* module = GameEventSystemModule();
    if (module == nullptr) return {};
    for (const DataPtr& gameEvent : configs::GameData::All<configs::GameEventData>()) {
        if (gameEvent == nullptr || FindEntry(*gameEvent) != activeEvents.end()) continue;
        for (const auto& startup : gameEvent->GetComponents<configs::GameEventStartup>()) {
            if (startup == nullptr || !gameEvent->EventExistsForCurrentPlayer(*startup) || !module->IsStartupPossible(*startup)) continue;
            ParametersPtr parameters;
            const Requirement requirement = GetStartupRequirement(*startup, parameters);
            if (requirement.met()) return DoStartEvent(startup, std::move(parameters));
            if (&requirement.type() == &RequirementType::Timestamp) startTimer_.Schedule(requirement.timestamp());
        }
    }
    // 4. Nothing to show.
    return {};
}

korv::Task<void> GameEventSystem::ShowScreen() { return CheckEvents(); }

Requirement GameEventSystem::GetStartupRequirement(const configs::GameEventStartup& startup, ParametersPtr& parameters) const {
    parameters = nullptr;
    if (dynamic_cast<const configs::AdminGameEventStartup*>(&startup) != nullptr) {
        for (const AdminEntry& entry : startupParameters) {
            if (entry.startup.get() != &startup) continue;
            parameters = entry.parameters;
            return entry.prerequisites->requirement();
        }
    }
    return startup.requirement();
}

korv::Task<void> GameEventSystem::DoStartEvent(StartupPtr startup, ParametersPtr startParameters) {
    auto request = std::make_shared<modules::GameEvents::StartGameEvent>();
    request->startup = startup;
    request->startParameters = std::move(startParameters);
    const std::weak_ptr<GameEventSystem> self = weak_from_this();
    co_await *request;
    if (self.expired() || Instance() != this) co_return;
    const ProgressPtr progress = GameEventSystemRecordOf(GameEventSystemOwnerOf(*startup));
    if (progress == nullptr) co_return;
    CreateClientEvent(startup, progress, true);
}

void GameEventSystem::CreateClientEvent(const StartupPtr& startup, const ProgressPtr& progress, bool initial) {
    const DataPtr gameEvent = startup != nullptr ? GameEventSystemOwnerOf(*startup) : nullptr;
    const std::string name = gameEvent != nullptr ? gameEvent->name() : (progress != nullptr && progress->key ? progress->key->name() : std::string());
    korv::Logger::Current().Log("Initializing game event " + name);

    BehaviourPtr behaviour = ClientEventFactory(progress, startup);
    if (behaviour == nullptr) return;
    // An ownerless start-up's event is the record's.
    const DataPtr key = gameEvent != nullptr ? gameEvent : (progress != nullptr ? progress->key : behaviour->data);
    if (key == nullptr) return;
    if (auto found = FindEntry(*key); found != activeEvents.end()) {
        // A replaced behaviour leaves the side list with its entry.
        TemporaryEventSystem& list = TemporaryEventSystem::Current();
        if (auto provider = GameEventSystemIconProviderOf(found->second)) list.RemoveSpecialIconProvider(provider);
        else list.Remove(found->second);
        found->second = behaviour;
    } else {
        activeEvents.emplace_back(key, behaviour);
    }
    behaviour->Init(initial);

    TemporaryEventSystem& list = TemporaryEventSystem::Current();
    if (auto provider = GameEventSystemIconProviderOf(behaviour)) {
        list.AddSpecialIconProvider(provider);
    } else if (key->hudIcon()) {
        list.Add(behaviour);
    }
}

std::vector<GameEventSystem::FactoryRow>& GameEventSystem::FactoryRows() {
    // Row 9, the catch-all: the base behaviour for any other config, or for a start-up without
    // owner. Kinds insert their rows (orders 1 to 8) before it.
    static std::vector<FactoryRow> rows = {FactoryRow{
        9, [](const configs::GameEventData*) { return true; },
        [](const StartupPtr& startup, const ProgressPtr& progress) -> BehaviourPtr {
            return std::make_shared<GameEventBehaviour>(startup, progress);
        }}};
    return rows;
}

void GameEventSystem::AddFactoryRow(FactoryRow row) {
    std::vector<FactoryRow>& rows = FactoryRows();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        if (it->order == row.order) {
            *it = std::move(row);
            return;
        }
        if (it->order > row.order) {
            rows.insert(it, std::move(row));
            return;
        }
    }
    rows.push_back(std::move(row));
}

GameEventSystem::BehaviourPtr GameEventSystem::ClientEventFactory(const ProgressPtr& progress, const StartupPtr& startup) {
    const configs::GameEventData* owner = startup != nullptr ? startup->owner() : nullptr;
    for (const FactoryRow& row : FactoryRows()) {
        if (row.accepts(owner)) return row.make(startup, progress);
    }
    return nullptr;
}

void GameEventSystem::EventTimerTrigger() { AutoScreens::ShowLater(shared_from_this(), true, false); }

korv::Task<GameEventSystem::StartupPtr> GameEventSystem::FinishEvent(DataPtr currentData) {
    // 1. Nothing for an event that does not run.
    if (currentData == nullptr) co_return nullptr;
    auto found = FindEntry(*currentData);
    if (found == activeEvents.end()) co_return nullptr;

    // 2. The behaviour leaves the running list (the order of the others stays) and the side list
    // before the stop is sent, so a pass during the end screens neither ends nor starts it again.
    const DataPtr key = found->first;
    const BehaviourPtr behaviour = found->second;
    activeEvents.erase(found);
    TemporaryEventSystem& list = TemporaryEventSystem::Current();
    if (auto provider = GameEventSystemIconProviderOf(behaviour)) list.RemoveSpecialIconProvider(provider);
    else list.Remove(behaviour);

    // 3. The stop; a failure faults the task (the module keeps the event Active, and the next
    // initialisation makes its behaviour again).
    auto request = std::make_shared<modules::GameEvents::StopGameEvent>();
    request->gameEvent = key;
    const std::shared_ptr<configs::GameEventCompletionResponse> answer = co_await *request;
    const configs::GameEventCompletionResponse response = answer != nullptr ? *answer : configs::GameEventCompletionResponse();

    // 4. The completion screen; one that cannot open is logged, and the end goes on.
    try {
        co_await GameEventCompletedScreen::Show(key, response).CloseTask();
    } catch (const std::exception& error) {
        korv::Logger::Current().LogError(std::string("[GameEventSystem] The completion screen of ") + key->name() + " failed: " + error.what());
    }

    // 5. The leaderboard reward.
    if (response.ratingPlace > 0) {
        auto reward = std::make_shared<RewardScreen::RewardScreenData>(response.ratingAwards);
        reward->placements = response.ratingPlace;
        reward->widget = RewardWidget::LeaderBoard;
        reward->header = std::make_shared<korv::localization::Lkey<>>(RewardScreen::FestOver);
        reward->description = RewardScreen::RatingPlace[response.ratingPlace];
        reward->animation = RewardAnimation::Simple;
        co_await reward->ShowScreen();
    }

    // 6. The exchange of the event items; a screen that cannot open is logged, and the end goes on
    // to the follow-up event.
    if (!response.exchangeFrom.empty()) {
        try {
            co_await ExchangeEventItemsScreen::Show(response.exchangeFrom, response.exchangeTo, key->caption).CloseTask();
        } catch (const std::exception& error) {
            korv::Logger::Current().LogError(std::string("[GameEventSystem] The exchange screen of ") + key->name() + " failed: " + error.what());
        }
    }

    // 7. and 8. The follow-up event starts on the client and is yielded.
    if (response.followupGameEvent != nullptr && Instance() == this) HandleStartedGameEvent(response.followupGameEvent);
    co_return response.followupGameEvent;
}

void GameEventSystem::HandleStartedGameEvent(const StartupPtr& startup) {
    if (startup == nullptr) return;
    const ProgressPtr progress = GameEventSystemRecordOf(GameEventSystemOwnerOf(*startup));
    if (progress == nullptr) return;
    CreateClientEvent(startup, progress, true);
}

void GameEventSystem::RegisterAdminStartups(const std::vector<std::shared_ptr<const AdminEventStartup>>& eventStartups) {
    startupParameters.clear();
    for (const auto& eventStartup : eventStartups) {
        if (eventStartup == nullptr || eventStartup->eventStartup() == nullptr) continue;
        auto parameters = std::make_shared<configs::GameEventStartParameters>();
        parameters->adminStartupId = eventStartup->id();
        AdminEntry entry{eventStartup->eventStartup(), eventStartup, std::move(parameters)};
        auto same = std::find_if(startupParameters.begin(), startupParameters.end(),
                                 [&](const AdminEntry& held) { return held.startup == entry.startup; });
        if (same != startupParameters.end()) *same = std::move(entry);
        else startupParameters.push_back(std::move(entry));
    }
}

GameEventSystem::BehaviourPtr GameEventSystem::GetEventBehaviour(const configs::GameEventData& gameEvent) const {
    auto found = FindEntry(gameEvent);
    return found != activeEvents.end() ? found->second : nullptr;
}

std::vector<GameEventSystem::BehaviourPtr> GameEventSystem::AllActiveEvents() const {
    std::vector<BehaviourPtr> behaviours;
    behaviours.reserve(activeEvents.size());
    for (const auto& [data, behaviour] : activeEvents) behaviours.push_back(behaviour);
    return behaviours;
}

std::vector<GameEventSystem::EventEntry>::iterator GameEventSystem::FindEntry(const configs::GameEventData& gameEvent) {
    return std::find_if(activeEvents.begin(), activeEvents.end(),
                        [&](const EventEntry& entry) { return entry.first.get() == &gameEvent || entry.first->itemId == gameEvent.itemId; });
}

std::vector<GameEventSystem::EventEntry>::const_iterator GameEventSystem::FindEntry(const configs::GameEventData& gameEvent) const {
    return std::find_if(activeEvents.begin(), activeEvents.end(),
                        [&](const EventEntry& entry) { return entry.first.get() == &gameEvent || entry.first->itemId == gameEvent.itemId; });
}

void RegisterGameEventSystemReflection(korv::TypeRegistrar& registrar) {
    RegisterSystem<GameEventSystem>(registrar, "GameEventSystem", "tamrows::client::GameEventSystem")
        .StaticKeys(korv::localization::StaticLocalization::PassOver(&GameEventSystem::KeyClass));
}

}  // namespace tamrows::client
