#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <typeindex>

#include "client/gui/core/gui_services.h"
#include "client/gui/core/input_module_with_tutorial.h"
#include "client/gui/core/tests/support/screen_world.h"
#include "client/gui/text/ltext.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "engine/host/input_script.h"
#include "engine/ui/canvas.h"
#include "engine/ui/hit_tester.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_graphic.h"
#include "engine/ui/ui_rect.h"
#include "shared/economy/economy_balance.h"
#include "shared/framework/core/game_clock.h"
#include "shared/economy/global_keys.h"
#include "shared/economy/inventory.h"
#include "shared/localization/lkey.h"
#include "shared/runtime/client_profile.h"
#include "shared/runtime/module.h"
#include "shared/runtime/tests/support/fake_request_sender.h"

namespace tamrows::client::testing {

// An energy type with a cap and one unit restored per minute.
class TestEnergyType final : public IEnergyTypeConfig {
public:
    std::int32_t max() const override { return cap; }
    korv::Duration restoration() const override { return korv::Duration(60); }
    configs::EnergyType type() const override { return configs::EnergyType::Normal; }
    const IEnergyConfig& GetEnergyConfig(bool) const override { return *this; }
    std::int32_t energyForCash() const override { return 1; }
    // The energy's icon (none unless set).
    std::shared_ptr<Icon> icon() const override { return energyIcon; }
    std::int32_t cap = 100;
    std::shared_ptr<Icon> energyIcon;
};

// A balance without icons, with `levels` levels and one energy type for both kinds.
class WidgetBalance final : public IEconomyBalance {
public:
    // Levels 1 to `levels`; level n needs 100 × n experience.
    bool GetLevelData(std::int32_t level, LevelData& data) const override {
        data = LevelData();
        if (level < 1 || level > levels) return false;
        data.needExp = 100 * level;
        return true;
    }
    const IEnergyTypeConfig* GetEnergyType(configs::EnergyType) const override { return &energy; }
    std::int32_t levels = 0;
    std::int32_t cashToCurrencyConversion(configs::CurrencyType) const override { return 1; }
    // The coins' icon (none unless set).
    std::shared_ptr<Icon> GetCurrencyIcon(configs::CurrencyType type) const override {
        return type == configs::CurrencyType::Money ? moneyIcon : nullptr;
    }
    std::shared_ptr<Icon> moneyIcon;
    TestEnergyType energy;
};

// A loaded client profile over the modules the test adds (an Inventory always); the game time
// is `now`. Current while it lives.
class WidgetProfile final : public korv::ClientProfile {
public:
    WidgetProfile() {
        korv::ModuleBase::ResetRegistry();
        Add(inventory);
        korv::Profile::SetCurrent(this);
        initialized = true;
    }
    ~WidgetProfile() override {
        korv::Profile::SetCurrent(nullptr);
        korv::ModuleBase::ClearAllEventListeners();
    }
    template <class T>
    void Add(T& module) {
        korv::ModuleBase::Register<T>();
        modules[std::type_index(typeid(T))] = &module;
    }
    std::string id() const override { return "client"; }
    korv::ModuleBase& GetModule(std::type_index type, bool) override { return *modules.at(type); }
    korv::Timestamp time() const override { return korv::Timestamp(now); }
    std::string hash() const override { return {}; }
    void setHash(std::string_view) override {}
    void ApplyClientPatch(const korv::ProfileData&) override {}

    Inventory inventory;
    std::map<std::type_index, korv::ModuleBase*> modules;
    std::int32_t now = 1000;
};

// The device clock and a profile's game time, moved by the test; the device clock goes back on
// destruction.
class TestGameClock {
public:
    TestGameClock(WidgetProfile& profile, std::int32_t start) : profile_(profile) { Set(start); }
    ~TestGameClock() { korv::GameClock::SetDeviceClock({}); }
    TestGameClock(const TestGameClock&) = delete;
    TestGameClock& operator=(const TestGameClock&) = delete;
    void Set(std::int32_t seconds) {
        now = seconds;
        korv::GameClock::SetDeviceClock([this] { return static_cast<std::int64_t>(now); });
        profile_.now = now;
    }
    void Advance(std::int32_t seconds) { Set(now + seconds); }
    std::int32_t now = 0;

private:
    WidgetProfile& profile_;
};

// A GUI world with a screen controller, a profile with an Inventory, the reservation system, a
// request sender that records requests, and an overlay canvas "Canvas" (full screen, the game's
// input module over it) for scripted taps. The shortage screens and GUI slots are put back.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        IEconomyBalance::SetCurrent(balance);
        ResourceFakeSystem::CreateSystem();
        ResourceFakeSystem::Instance()->Init();
        UserGlobal::Screens().cashSpendConfirmEnabled = [] { return false; };
        canvas.Add<engine::ui::UiRect>();
        canvas.Add<engine::ui::Canvas>();
        canvas.Add<engine::ui::GraphicHitTester>();
        engine::core::SceneObject& events = world.gui.Object("Events");
        events.Add<engine::ui::PointerEvents>();
        events.Add<InputModuleWithTutorial>();
        world.Frames();
    }
    ~WidgetTest() override {
        // The flows still waiting for a request or a screen end while the world is whole.
        EndPendingFlows(world.gui.host().Table(), sender.get());
        ResourceFakeSystem::Instance()->Dispose();
        UserGlobal::Screens() = ShortageScreens();
        GuiServices::Reset();
        korv::IRequestSender::SetCurrent(nullptr);
        IEconomyBalance::SetCurrent(nullptr);
    }

    // A tappable 100 × 100 object under the canvas at (x, y) from the canvas centre.
    engine::core::SceneObject& Tappable(std::string name, float x = 0, float y = 0) {
        engine::core::SceneObject& object = world.gui.Object(std::move(name), &canvas);
        auto& rect = object.Add<engine::ui::UiRect>();
        rect.sizeDelta = {100, 100};
        rect.anchoredPosition = {x, y};
        object.Add<engine::ui::UiGraphic>();
        return object;
    }
    // Taps the object at the path `times` times, a few frames apart, then runs a frame.
    void Tap(std::string_view path, int times = 1) {
        engine::host::testing::InputScript script(world.gui.host());
        for (int i = 0; i < times; ++i) script.TapOn(path).Then(3);
        script.Run();
        world.Frames();
    }
    void SetMoney(std::int32_t count) {
        profile.inventory.CurrencyOf(configs::CurrencyType::Money).count = count;
        profile.inventory.NotifyChanges();
    }
    void SetCash(std::int32_t count) {
        profile.inventory.CurrencyOf(configs::CurrencyType::Cash).count = count;
        profile.inventory.NotifyChanges();
    }

    // A label's text as "Relative 3 6" (also RelativeReducedK, RelativeReducedM) for those keys,
    // else its rendered text.
    static std::string Caption(const LText& label) {
        const auto& text = label.text();
        if (text == nullptr) return "<none>";
        using Pair = korv::localization::LParamString<std::tuple<float, float>>;
        if (const auto* pair = dynamic_cast<const Pair*>(text.get())) {
            const char* name = pair->source().SameKey(GlobalKeys::Relative)           ? "Relative"
                               : pair->source().SameKey(GlobalKeys::RelativeReducedK) ? "RelativeReducedK"
                               : pair->source().SameKey(GlobalKeys::RelativeReducedM) ? "RelativeReducedM"
                                                                                       : "Pair";
            return std::string(name) + " " + Number(std::get<0>(pair->data())) + " " + Number(std::get<1>(pair->data()));
        }
        return text->Text().value_or("<none>");
    }
    static std::string Number(float value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::shared_ptr<WidgetBalance> balance = std::make_shared<WidgetBalance>();
    ScreenWorld world;
    WidgetProfile profile;
    std::shared_ptr<korv::testing::FakeRequestSender> sender = korv::testing::FakeRequestSender::Install();
    engine::core::SceneObject& canvas = world.gui.Object("Canvas");
};

}  // namespace tamrows::client::testing
