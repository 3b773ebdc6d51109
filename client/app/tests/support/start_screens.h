#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "client/app/client_app.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/features/commerce/offer_screens/offer_screen.h"
#include "client/features/commerce/offers/active_offer.h"
#include "client/features/commerce/offers/popup_noise_system.h"
#include "client/features/expeditions/runtime/expedition_services.h"
#include "client/features/tutorials/tutorial_system.h"
#include "client/gui/core/auto_screens.h"
#include "client/gui/core/screen_controller.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/widgets/tooltips/text_tooltip.h"
#include "engine/host/host.h"
#include "engine/ui/controls.h"

// The screens a first start of the sample opens over the main screen, closed for runs of the
// client in-process (tests and benchmarks).
namespace tamrows::client::testing {

// A tap on the object's button while it is shown: its click listeners run; false for a hidden
// object or one without a button.
inline bool TapShownButton(engine::core::SceneObject* object) {
    engine::ui::Button* button = object != nullptr && object->ActiveInHierarchy() ? object->Get<engine::ui::Button>() : nullptr;
    if (button == nullptr) return false;
    button->onClick.Invoke();
    return true;
}

// The shown text tooltip anywhere in the hierarchy that holds `inside`; none.
inline TextTooltip* ShownTextTooltip(engine::core::SceneObject& inside) {
    engine::core::SceneObject* root = &inside;
    while (root->Parent() != nullptr) root = root->Parent();
    for (TextTooltip* tooltip : root->FindAllInChildren<TextTooltip>(false)) {
        if (tooltip->Owner().ActiveInHierarchy()) return tooltip;
    }
    return nullptr;
}

// A first start plays the sample's intro cutscene, and the start-up waits for it to close. A frame
// hook that calls this skips it, as a player would, once it is open; true in the frame it does.
inline bool CloseIntroCutscene() {
    CutsceneScreen* intro = CutsceneScreen::cutsceneActive();
    if (intro == nullptr || intro->closing || intro->state() != UIScreen<>::State::Normal) return false;
    intro->SkipCutscene();
    return true;
}

// A first start's popup queue also opens the daily bonus over the main screen. A frame hook that
// calls this closes it as a player would: the first close collects the first day, the next frame's
// (during the collect) closes it at once; true in the frames it closes.
inline bool CloseDailyBonus();
// The start-up chores' screens of a first start (below).
inline bool CloseStartChores();

// The sample's running offers open their screens over the main screen once the store has described
// its products (the starter offer first, the two-hour offer after it). A frame hook that calls this
// closes the offer screen on top, fully open, as a player would; true in the frame it closes one.
inline bool CloseStartOffers();

// `prepare` with the intro skipped, the daily bonus, the start-up chores' and the offers' screens
// closed in every frame's hooks, for runs that do not close the start's other pop-up (CloseStartPopup does
// all of them too).
inline std::function<void(engine::host::Host&)> ClosingTheIntro(std::function<void(engine::host::Host&)> prepare = {}) {
    return [prepare = std::move(prepare)](engine::host::Host& host) {
        host.Attach(engine::loop::Phase::FrameHooks, [] {
            CloseIntroCutscene();
            CloseDailyBonus();
            CloseStartChores();
            CloseStartOffers();
        });
        if (prepare) prepare(host);
    };
}

// The sample home's tailor brings the running clothing set's pop-up over the main screen at the
// start. A frame hook that calls this closes it as soon as it is on top, so that a test finds the
// main screen free; true in the frame it closes one. It skips the intro before (which it does not
// count), so such a hook needs nothing more.
// Closes the top screen when it is the named one and fully open; true in the frame it does.
inline bool CloseTopScreenNamed(const char* name) {
    ScreenController* screens = ScreenController::Instance();
    UIScreen<>* top = screens != nullptr ? screens->currentTopScreen() : nullptr;
    if (top == nullptr || top->Owner().name != name || top->state() != UIScreen<>::State::Normal) return false;
    top->Close();
    return true;
}

inline bool CloseDailyBonus() { return CloseTopScreenNamed("DailyBonusScreen"); }

inline bool CloseStartOffers() {
    ScreenController* screens = ScreenController::Instance();
    auto* offer = dynamic_cast<OfferScreen*>(screens != nullptr ? screens->currentTopScreen() : nullptr);
    if (offer == nullptr || offer->state() != UIScreen<>::State::Normal) return false;
    offer->Close();
    return true;
}

// The start's rationed offer pop-up is still to come: the rationing's attempt runs (it waits for
// the start's other pop-ups to close) or the popup queue still holds a screen or is not free. A run that
// opens its own screen over the home waits for this to end, closing the offers meanwhile.
inline bool StartOfferBatchPending() {
    const PopupNoiseSystem* rationing = PopupNoiseSystem::Instance();
    return (rationing != nullptr && rationing->showingNow) || !AutoScreens::ShowLaterQueue.empty() || !AutoScreens::free();
}

// The reward screen on top, fully open, when its header's key is one of `headers`; else null.
inline RewardScreen* TopRewardScreenHeaded(std::initializer_list<std::string_view> headers) {
    ScreenController* screens = ScreenController::Instance();
    auto* reward = dynamic_cast<RewardScreen*>(screens != nullptr ? screens->currentTopScreen() : nullptr);
    if (reward == nullptr || reward->state() != UIScreen<>::State::Normal || reward->shouldClose) return nullptr;
    const LText* header = reward->header.Get();
    const korv::localization::ILkey* key = header != nullptr && header->text() ? header->text()->keySource() : nullptr;
    if (key == nullptr) return nullptr;
    const std::string text = key->debugValue();
    return std::find(headers.begin(), headers.end(), text) != headers.end() ? reward : nullptr;
}

// The start-up chores' screens of a first start, closed as a player would: the first meeting of a
// character (the sample's Mira) and the reward screen of local play's start award (an operator's
// award, "Получите награду"). True in the frame it closes one.
inline bool CloseStartChores() {
    if (CloseTopScreenNamed("UpgradeRelationsLevelScreen")) return true;
    RewardScreen* award = TopRewardScreenHeaded({"Получите награду", "Получите компенсацию"});
    if (award == nullptr) return false;
    award->Close();
    return true;
}

// The update rewards' reward screen ("Подарок за обновление!"), which a start after an update
// opens, closed; true in the frame it closes one.
inline bool CloseUpdateRewards() {
    RewardScreen* update = TopRewardScreenHeaded({"Подарок за обновление!"});
    if (update == nullptr) return false;
    update->Close();
    return true;
}

// The tailor's pop-up (true in the frame it closes one), with the intro before it, the daily bonus,
// the start-up chores' and the offers' screens (CloseStartChores, CloseStartOffers; none counted)
// closed as well.
inline bool CloseStartPopup() {
    CloseIntroCutscene();
    CloseDailyBonus();
    CloseStartChores();
    CloseStartOffers();
    return CloseTopScreenNamed("ClothingSetScreen");
}

// Every pop-up the start brings over the main screen, the update rewards among them; true in the
// frame it closes the tailor's pop-up or the update rewards.
inline bool CloseStartPopups() {
    const bool update = CloseUpdateRewards();
    return CloseStartPopup() || update;
}



// The sample's lagoon trip points at the home's bush once the start's screens have closed (its
// tutorial node "PointAtBush": the camera moves to the bush, then the arrow shows for five seconds
// or until the first touch). A frame hook that calls this skips the tutorial, as a player would;
// true in the frame it does.
inline bool SkipStartTutorial() {
    TutorialSystem* layer = TutorialSystem::Instance();
    if (layer == nullptr || !layer->active() || layer->currentStep() == nullptr) return false;
    layer->Skip();
    return true;
}

// After the bush tutorial the lagoon trip's node "ResearchTour" (its scenario asset
// "ResearchStationTutorial") leads the player to the research station: it moves the camera to the
// station, and its forced tap there holds every other input and the popup queue until it is made.
// A run whose frames or scripted input are timed for a start without it calls this in its prepare
// hook: the tour's Check then never holds, so its node waits, as any node tutorial waits while its
// moment has not come, and nothing of it runs. The held scenario is the one the tutorials install
// for the run (after the start-up's own hooks, which install them anew for each run).
inline void HoldNodeTutorial(engine::host::Host& host, const std::string& assetName);
inline void HoldResearchTour(engine::host::Host& host) { HoldNodeTutorial(host, "ResearchStationTutorial"); }

// The node tutorial scenario named `assetName` held as HoldResearchTour holds the research tour:
// its Check never holds, so its node waits and nothing of it runs.
inline void HoldNodeTutorial(engine::host::Host& host, const std::string& assetName) {
    class Held final : public INodeTutorialScenario {
    public:
        explicit Held(std::shared_ptr<INodeTutorialScenario> scenario) : scenario_(std::move(scenario)) {}
        bool Check() override { return false; }
        void Finish() override { scenario_->Finish(); }
        DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override { return scenario_->GetTutorial(std::move(node)); }
        bool isGameEventNeeded() const override { return scenario_->isGameEventNeeded(); }
        std::optional<std::type_index> onScreen() const override { return scenario_->onScreen(); }

    private:
        std::shared_ptr<INodeTutorialScenario> scenario_;
    };
    host.BeforeFirstScene("Hold" + assetName, [assetName] {
        ExpeditionServices& services = ExpeditionServices::Current();
        services.nodeTutorialScenario = [given = services.nodeTutorialScenario, assetName](
                                            const std::shared_ptr<configs::TutorialScenarioRef>& reference)
            -> std::shared_ptr<INodeTutorialScenario> {
            std::shared_ptr<INodeTutorialScenario> scenario = given(reference);
            if (scenario == nullptr || reference == nullptr || reference->assetName != assetName) return scenario;
            return std::make_shared<Held>(std::move(scenario));
        };
    });
}

// The sample's short expedition closes five seconds after the start and brings its resource
// conversion screen over the main screen. A frame hook that calls this closes it once it is on top
// (as the player's OK would); true in the frame it closes one.
inline bool CloseConversionScreen() { return CloseTopScreenNamed("ResourceConversionScreen"); }

// A run of the sample in a 640 x 360 window with local play from the fixed start second, its run
// folder under `folder` and its last frame saved to `shot`; `frames` is a cap only (a window runs
// on real time, and a loaded machine draws slowly).
inline ClientOptions SmallWindowRun(const std::filesystem::path& folder, const std::filesystem::path& shot, std::uint64_t frames) {
    ClientOptions options;
    options.window = options.local = true;
    options.frames = frames;
    options.screenshot = shot.string();
    options.runFolder = (folder / "run").string();
    options.screenWidth = 640;
    options.screenHeight = 360;
    options.screenGiven = true;
    options.startTime = 1690000000;
    return options;
}

}  // namespace tamrows::client::testing
