/*
 * UpdateData is the centre of the widget: enabling, resource changes and its own timer all call
 * it, and each run schedules the timer for the next restore time, which keeps the countdown going.
 * Disabling cancels both the timer and the subscription. The increase feedback runs apart from
 * this and reads the bar to choose its sound, with overflow clips started asynchronously and
 * tracked so that they don't overlap.
 */
#include "client/widgets/energy_widget.h"

#include <algorithm>

#include "client/gui/text/ltime_left.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/kernel/resource_fake_system.h"
#include "client/kernel/user_global.h"
#include "client/visuals/content/global_content_extensions.h"
#include "shared/configs/catalog/core/global_configs.h"
#include "shared/economy/economy_balance.h"
#include "shared/economy/inventory.h"
#include "shared/modules/home/scenes.h"
#include "shared/profile/player_payment_facts.h"
#include "shared/runtime/profile.h"

namespace tamrows::client {

namespace {

bool SubscriptionActive() {
    korv::Profile* profile = korv::Profile::current();
    const IPlayerPaymentFacts* payments = profile != nullptr ? IPlayerPaymentFacts::Of(*profile) : nullptr;
    return payments != nullptr && payments->IsSubscriptionActive();
}

// The subscription icon replaces just the Normal one; without loaded global configs the type's own
// icon is used.
std::shared_ptr<Icon> EnergyIcon(configs::EnergyType type) {
    if (type == configs::EnergyType::Normal && SubscriptionActive()) {
        if (const configs::GlobalConfigs* global = configs::GlobalConfigs::Instance()) return global->icons.energySubIcon;
    }
    const IEnergyTypeConfig* config = IEconomyBalance::Current().GetEnergyType(type);
    return config != nullptr ? config->icon() : nullptr;
}

}  // namespace

// The timer, subscription flag and playback state are left out on purpose: the timer's action is
// bound to the original widget. A new authored field has to be added to this list by hand, or
// copies get its default.
EnergyWidget::EnergyWidget(const EnergyWidget& other)
    : engine::core::Component(other),
      engine::ui::PointerClickReceiver(other),
      energy(other.energy),
      energyIcon(other.energyIcon),
      autoEnergyType(other.autoEnergyType),
      type(other.type),
      increaseVfx(other.increaseVfx),
      soundFillNotFull(other.soundFillNotFull),
      soundFillOverflow(other.soundFillOverflow),
      currentOverflowIndex(other.currentOverflowIndex),
      timerGroup(other.timerGroup),
      timerText(other.timerText) {}

const SourceTag& EnergyWidget::Source() {
    static const SourceTag tag("EnergyWidget", korv::ItemId::None, 0);
    return tag;
}

// The timer exists from here on, which is why its other uses check for null.
void EnergyWidget::OnCreated() { refreshEnergyTimer_ = std::make_unique<Timer>(Action::Of<&EnergyWidget::UpdateData>(this)); }

void EnergyWidget::OnEnabled() {
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance()) {
        system->AddResourcesChanged(Action::Of<&EnergyWidget::UpdateData>(this));
        // Remembers that the handler was really added, so that OnDisabled removes it only in that
        // case.
        subscribed_ = true;
    }
    // Without a player there is nothing to count (a screen opened before the profile loads).
    if (korv::Profile::current() != nullptr) UpdateData();
}

void EnergyWidget::OnDisabled() {
    // Comes before the early return, since UpdateData may have scheduled the timer even when there
    // was no system to subscribe to.
    if (refreshEnergyTimer_) refreshEnergyTimer_->Unschedule();
    if (!subscribed_) return;
    subscribed_ = false;
    if (ResourceFakeSystem* system = ResourceFakeSystem::Instance()) {
        system->RemoveResourcesChanged(Action::Of<&EnergyWidget::UpdateData>(this));
    }
}

void EnergyWidget::UpdateData() {
    if (autoEnergyType && korv::ModuleBase::ModuleExists("Scenes")) {
        // Overwrites the field itself, so the icon and the energy bank opened by a click follow
        // the scene too.
        type = modules::Scenes::InstanceReadonly().currentSceneEnergyType();
    }
    const Inventory& inventory = Inventory::InstanceReadonly();
    // A profile that never held this energy has no entry for it yet.
    if (inventory.energy[type] == nullptr) return;
    const EnergyWrapper wrapper = inventory.Energy(type);
    korv::Timestamp next;
    // The regeneration is applied to a copy: a display that stored it would make the client's
    // inventory differ from the server's, which no request has collapsed, at the next request
    // that changes the inventory (its local run and the server's run then disagree).
    EnergyAmount shown = *wrapper.energy;
    // GetCount also fills `next` with the time of the next restored unit; it stays null when none
    // is due, which hides the timer group below.
    const std::int32_t count = shown.GetCount(wrapper.config(), next);
    const ResourceFakeSystem* system = ResourceFakeSystem::Instance();
    const std::int32_t reserved = system != nullptr ? system->GetReserved(configs::ItemStack::Energy(type, 0)) : 0;
    // Reservations are energy already spoken for but still in the inventory count: 25 held with 10
    // reserved shows 15, and 5 with 10 reserved shows 0 instead of -5.
    energy.SetProgress(static_cast<float>(std::max(count - reserved, 0)), static_cast<float>(wrapper.max()), this, nullptr,
                       kBarSpeed);
    if (refreshEnergyTimer_) refreshEnergyTimer_->Schedule(next);
    if (engine::ui::SpriteImage* image = energyIcon.Get()) GlobalContentExtensions::SetIcon(*image, EnergyIcon(type));
    if (engine::core::SceneObject* group = timerGroup.Get()) group->SetActive(!next.IsNull());
    if (!next.IsNull()) {
        if (LText* label = timerText.Get()) {
            label->SetText(std::make_shared<LTimeLeft>(next, std::function<void()>(), &korv::localization::DurationFormat::MmSs()));
        }
    }
}

bool EnergyWidget::OverflowPlaying() const {
    if (overflowLoading_) return true;
    const engine::audio::Source* source = overflowSource_.Get();
    // The clip is compared as well, because a source that is playing may by now be playing
    // something else.
    return source != nullptr && source->playing() && overflowClip_ != nullptr && source->clip == overflowClip_;
}

void EnergyWidget::PlayIncreaseAnim() {
    if (engine::core::SceneObject* vfx = increaseVfx.Get()) vfx->SetActive(true);
    // Below 1 the bar is not full. This sound has no overlap guard, unlike the overflow clips.
    if (energy.anchorValue() < 1) {
        AudioUtils::PlayUi(soundFillNotFull);
        return;
    }
    if (OverflowPlaying() || soundFillOverflow.empty()) return;
    const auto clips = static_cast<std::int32_t>(soundFillOverflow.size());
    // With three clips the index runs from -1 to 0, 1, 2 and back to 0. Adding `clips` before the
    // second modulo keeps a negative authored index in range: -5 becomes -4, then -1, then 2.
    currentOverflowIndex = ((currentOverflowIndex + 1) % clips + clips) % clips;
    MainAudio* audio = MainAudio::Instance();
    if (audio == nullptr) return;
    // Set before the callback is attached; set afterwards, it could overwrite the reset of a load
    // that had already completed and block overflow sounds from then on.
    overflowLoading_ = true;
    korv::Task<engine::audio::Source*> play =
        audio->PlayUi(soundFillOverflow[static_cast<std::size_t>(currentOverflowIndex)], false, false);
    // The widget may be gone when the load ends, hence the ObjectRef. A faulted load stores a null
    // source, so the next increase can try the following clip.
    play.OnCompleted([self = engine::core::ObjectRef<EnergyWidget>(this), play] {
        EnergyWidget* widget = self.Get();
        if (widget == nullptr) return;
        widget->overflowLoading_ = false;
        engine::audio::Source* source = play.IsFaulted() ? nullptr : play.GetResult();
        widget->overflowSource_ = source;
        widget->overflowClip_ = source != nullptr ? source->clip : nullptr;
    });
}

void EnergyWidget::ShowEnergyBank() { (void)UserGlobal::Screens().showEnergyBank(type, &Source()); }

}  // namespace tamrows::client
