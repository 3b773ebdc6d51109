/*
 * Supplies tests with scripted tutorial bodies, a hand-built tutorial layer and a headless world
 * that runs them. The world's constructor installs the services, builds the input module, screen
 * and buttons, then activates the layer, which needs the module to be there. Tests start bodies
 * through Start, which remembers each task, and drive them with Frames. The destructor uses those
 * remembered tasks to end what is still running before the services are reset.
 */
#include "client/features/tutorials/tests/support/tutorial_world.h"

#include "client/features/tutorials/tutorial_types.h"
#include "client/gui/core/gui_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/sprite_image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/profile/status_reporting.h"

namespace tamrows::client::testing {

using engine::core::SceneObject;

// Runs at least one step; an empty `more` stops after the first. If `more` answers true, true,
// false, three steps run in turn, and `out` always points at the latest. `out` is a reference and
// must outlive the body.
DelayedTask StepBody(std::shared_ptr<TutorialSystemStep>& out, std::function<void(ITutorialStep&)> setup,
                     std::function<bool()> more) {
    do {
        std::shared_ptr<TutorialSystemStep> step = TutorialSystemStep::Start();
        if (setup) setup(*step);
        out = step;
        co_await *step;
    } while (more && more());
}

DelayedTask ThrowingBody(std::exception_ptr error) {
    std::rethrow_exception(error);
    // Never reached, but it makes this function a coroutine, so the error surfaces through the
    // task and not from the call itself.
    co_return;
}

DelayedTask CountingBody(int& runs) {
    ++runs;
    co_return;
}

namespace {

SceneObject& Part(engine::core::ObjectTable& table, const char* name, SceneObject* parent, engine::math::Vector2 size = {100, 100}) {
    SceneObject& made = table.Create(name, parent);
    made.Add<engine::ui::UiRect>().sizeDelta = size;
    return made;
}

// Nests the box as the text component expects it: a panel that moves, with the head image and the
// label inside it, so that both follow the panel.
TutorialText& TextBox(engine::core::ObjectTable& table, const char* name, SceneObject& parent) {
    SceneObject& box = Part(table, name, &parent);
    auto& text = box.Add<TutorialText>();
    SceneObject& panel = Part(table, "Panel", &box);
    text.movingTarget = panel.Get<engine::ui::UiRect>();
    text.head = &Part(table, "Head", &panel).Add<engine::ui::TextureImage>();
    text.text = &Part(table, "Text", &panel).Add<engine::ui::TextLabel>();
    return text;
}

}  // namespace

TutorialLayerParts BuildTutorialLayer(engine::core::ObjectTable& table) {
    TutorialLayerParts parts;
    SceneObject& root = table.Create("Tutorial");
    // Switched off before any component is added, so the layer does not come up until a caller
    // activates it, when its blueprints and skip button are already set.
    root.SetActive(false);
    root.Add<engine::ui::UiRect>();
    root.Add<engine::ui::Canvas>().sortingOrder = 100;
    root.Add<engine::ui::GraphicHitTester>();
    SceneObject& spot = table.Create("Spotlight", &root);
    auto& spotRect = spot.Add<engine::ui::UiRect>();
    // Anchors at opposite corners with a zero size delta stretch the spotlight over its whole
    // parent.
    spotRect.anchorMin = {0, 0};
    spotRect.anchorMax = {1, 1};
    spotRect.sizeDelta = {0, 0};
    parts.highlight = &spot.Add<TutorialHighlight>();
    // The spotlight covers everything, so as a hit target it would catch the clicks meant for the
    // buttons below it.
    parts.highlight->hitTarget = false;
    SceneObject& arrowObject = Part(table, "Arrow", &root, {40, 60});
    auto& image = arrowObject.Add<engine::ui::SpriteImage>();
    image.hitTarget = false;
    parts.arrow = &arrowObject.Add<TutorialArrow>();
    parts.arrow->image = &image;
    parts.left = &TextBox(table, "Text left", root);
    parts.right = &TextBox(table, "Text right", root);
    parts.skip = &Part(table, "Skip", &root);
    parts.skip->Add<engine::ui::UiGraphic>();
    parts.skip->Add<engine::ui::Button>();
    parts.layer = &root.Add<TutorialSystem>();
    parts.layer->arrowBlueprint = parts.arrow;
    parts.layer->highlightBlueprint = parts.highlight;
    parts.layer->textBlueprint = parts.left;
    parts.layer->textBlueprintRight = parts.right;
    parts.layer->skipButton = parts.skip;
    return parts;
}

TutorialWorld::TutorialWorld() {
    // Clears services left by an earlier test before the tutorial ones are installed.
    GuiServices::Reset();
    InstallTutorialServices();
    engine::core::ObjectTable& table = w.table();
    SceneObject& events = table.Create("Screen controller");
    events.Add<engine::ui::PointerEvents>();
    module = &events.Add<InputModuleWithTutorial>();
    controller = &events.Add<ScreenController>();
    controller->inputModule = module;

    screen = &table.Create("Screen");
    screen->Add<engine::ui::UiRect>();
    screen->Add<engine::ui::Canvas>();
    screen->Add<engine::ui::GraphicHitTester>();
    a = &Button("A", {-200, 0});
    b = &Button("B", {200, 0});

    // Fills the layer fields inherited from TutorialLayerParts, so tests reach them directly on
    // the world.
    static_cast<TutorialLayerParts&>(*this) = BuildTutorialLayer(table);
    // Created when first active: the layer takes the input module and goes idle.
    layer->Owner().SetActive(true);
    Frames(1);
}

TutorialWorld::~TutorialWorld() {
    // Must come first: ending tutorials still needs the layer, the world and the services.
    EndTutorials();
    GuiServices::Reset();
}

SceneObject& TutorialWorld::Button(const std::string& name, engine::math::Vector2 at) {
    SceneObject& object = w.table().Create(name, screen);
    auto& rect = object.Add<engine::ui::UiRect>();
    rect.sizeDelta = {100, 100};
    rect.anchoredPosition = at;
    object.Add<engine::ui::UiGraphic>();
    object.Add<engine::ui::testing::Recorder>(log);
    return object;
}

korv::Task<TutorialSystem::Result> TutorialWorld::Start(DelayedTask body, const char* scenario) {
    std::shared_ptr<configs::TutorialScenarioRef> asset;
    // Stays null without a scenario name, so the tutorial starts without one.
    if (scenario != nullptr) {
        asset = std::make_shared<configs::TutorialScenarioRef>();
        asset->assetName = scenario;
    }
    started.push_back(TutorialSystem::StartTutorial(std::move(body), {}, asset));
    return started.back();
}

void TutorialWorld::EndTutorials() {
    // A skipped body may still wait for requests or open another step, so each pass skips, answers
    // and runs one frame. The cap of 600 frames, 10 seconds at 1/60, keeps a tutorial that never
    // ends from hanging the test.
    for (int i = 0; i < 600; ++i) {
        TutorialSystem* live = TutorialSystem::Instance();
        const bool running = std::any_of(started.begin(), started.end(), [](const auto& t) { return !t.IsCompleted(); });
        if (!running) break;
        if (live != nullptr) live->Skip();
        w.AnswerRequests();
        Frames(1);
    }
    started.clear();
}

std::vector<std::pair<std::string, float>> TutorialWorld::AbortEvents() const {
    std::vector<std::pair<std::string, float>> events;
    for (const auto& request : w.sender->sent) {
        const auto* sent = dynamic_cast<const Status::SendEvent*>(request.get());
        // Other requests and other events are passed over; a missing detail becomes an empty
        // string, and the sending order is kept.
        if (sent != nullptr && sent->action == "TutorialAbort") events.emplace_back(sent->detail.value_or(""), sent->amount);
    }
    return events;
}

bool TutorialWorld::Passes(SceneObject& target, InputEvent event) const {
    // The filter is asked about a component, not an object, so the target must have at least one.
    return module->PassFilter(target.Components().front(), event);
}

}  // namespace tamrows::client::testing
