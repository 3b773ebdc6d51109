/*
 * Wires the client program into an engine host before it runs. RegisterClientStart fills one
 * decoder table and the host's type registry straight away, then leaves callbacks with the host:
 * one for before the first scene, which fills the shared service objects with the slots that the
 * libraries call through, and others for after it, one of which starts the first initialisation
 * sequence. Libraries that call each other through these slots therefore depend on the first
 * callback having run. The sequence's task reaches the caller through a shared holder, because it
 * is created only after the function has returned.
 */
#include "client/app/client_start.h"

#include "client/account/loading_screen.h"
#include "client/characters_base/navigation/game_scene_navigation.h"
#include "client/sdk/ads/mediators/max_mediator_impl.h"

#include "client/bundles/directory_bundle_loader.h"
#include "client/characters/client_character_types.h"
#include "client/characters/ai/character_services.h"
#include "client/characters/avatar/avatar_services.h"
#include "client/characters/clothing/character_editor_screen.h"
#include "client/characters/clothing/character_services.h"
#include "client/characters/clothing/clothing_craft_screen.h"
#include "client/characters/clothing/clothing_set_screen.h"
#include "client/characters/clothing/clothing_shop_screen.h"
#include "client/features/expeditions/runtime/expedition_client_types.h"
#include "client/account/settings/migration_screens.h"
#include "client/account/settings/settings_registration.h"
#include "client/features/commerce/payments/commerce_registration.h"
#include "client/features/events/core/live_events_registration.h"
#include "client/features/retention/common/retention_registration.h"
#include "client/sdk/placements/placement_types.h"
#include "client/characters/cutscenes/cutscene_asset.h"
#include "client/screens/home/common/home_services.h"
#include "client/screens/home/hud/home_screen_types.h"
#include "client/characters/cutscenes/cutscene_screen.h"
#include "client/characters_base/motion/character_animation_services.h"
#include "client/characters_base/body/avatar_icon_cache.h"
#include "client/characters_base/body/body_assets.h"
#include "client/engine_bridge/bundle_adapters.h"
#include "client/features/tutorials/scenarios/tutorial_scenario_services.h"
#include "client/features/tutorials/scenarios/tutorial_scenarios.h"
#include "client/features/tutorials/steps/tutorial_step_services.h"
#include "client/features/tutorials/steps/tutorial_world_step_services.h"
#include "client/features/tutorials/tutorial_types.h"
#include "client/engine_bridge/locale_assets.h"
#include "client/gui/core/gui_context.h"
#include "client/gui/core/gui_services.h"
#include "client/gui/core/ingame_action_popups.h"
#include "client/gui/core/object_template.h"
#include "client/widgets/popups/not_enough_resources_popup.h"
#include "client/widgets/popups/reward_screen.h"
#include "client/samples/sample_screens.h"
#include "client/widgets/item_stack_list.h"
#include "client/widgets/tooltip_icons.h"
#include "client/widgets/widget_types.h"
#include "client/world_objects/obstacle_ghost_path.h"
#include "client/world_objects/shop/shop_system.h"
#include "client/world_objects/world_object_services.h"
#include "client/world_objects/world_object_types.h"
#include "client/kernel/local_storage.h"
#include "client/presentation/audio_clip.h"
#include "client/presentation/audio_utils.h"
#include "client/presentation/main_audio.h"
#include "client/presentation/presentation_services.h"
#include "client/scene/scene_types.h"
#include "client/sdk/plugins/attribution/external_analytics.h"
#include "client/sdk/plugins/attribution/external_analytics_funnel_events.h"
#include "client/startup/home_scene_loading_pack.h"
#include "client/startup/initialization.h"
#include "client/world/content_assets.h"
#include "client/visuals/content/game_feel_parameters.h"
#include "client/visuals/rendering/render_sorting.h"
#include "client/world/world_services.h"
#include "client/world/world_types.h"

namespace tamrows::client {

namespace {

// The HUD's avatar slots over the characters: the editor, its button's mark over the tailor, the
// clothing shop, the running clothing set and the editor's seen clothes, and a clothing reward
// counting as new again.
void InstallHomeAvatarSlots() {
    // The slots are plain callables on the shared HomeServices object; their lambdas capture
    // nothing, so they hold no screen or reward alive and evaluate everything afresh at each call.
    HomeServices& home = HomeServices::Current();
    // The result of Show is discarded, so whoever calls the slot gets nothing to wait on and
    // cannot tell from it when the editor closes.
    home.editAvatar = [] { (void)CharacterEditorScreen::Show(false, nullptr); };
    home.avatarMark = [] {
        // The shop and set checks count only while clothing craft is available, and
        // short-circuiting skips the set state when a new shop set already decides it. With craft
        // available, no new shop set and a Collectable set, the mark shows; with craft
        // unavailable, the same Collectable set is ignored and the seen clothes below decide.
        if (ClothingCraftScreen::ClothingCraftAvailable() &&
            (ClothingShopScreen::HasNewShopSet() ||
             ClothingSetScreen::GetCurrentSetState() == modules::ClothesCollectionState::Collectable)) {
            return true;
        }
        return CharacterEditorScreen::HasNewClothes(configs::ClothingGroupType::None);
    };
    home.removeKnownClothing = [](const ISpecialReward* reward) {
        // The cast gives null for a null reward and for one that is not ClothingData, and the call
        // is made all the same, so RemoveKnownClothing is handed null in those cases.
        CharacterEditorScreen::RemoveKnownClothing(dynamic_cast<const configs::ClothingData*>(reward));
    };
}

}  // namespace

// Call this before the host reaches its first scene, since the hooks are tied to that point. The
// host must outlive them: the first hook holds it by reference.
std::shared_ptr<korv::Task<void>> RegisterClientStart(engine::host::Host& host) {
    auto decoders = quarnel::bundler::DirectoryBundleLoader::WithBundlerTypes();
    // One entry per library, bottom floor first: the asset kinds, then the scene component types.
    RegisterStartupAssetKinds(*decoders);
    RegisterLocaleAssetKinds(*decoders);
    RegisterObjectTemplateAssetKind(*decoders);
    RegisterPresentationAssetKinds(*decoders);
    RegisterVisualsAssetKinds(*decoders);
    RegisterCharacterAssetKinds(*decoders);
    RegisterCutsceneAssetKind(*decoders);
    RegisterTutorialScenariosAssetKind(*decoders);
    RegisterAttributionAssetKinds(*decoders);
    // Unlike the calls above, this one takes the shared pointer itself as well as the host's
    // types. It stands after them, so the table already holds their asset kinds when it is passed
    // on; a new asset kind belongs above this line.
    RegisterBundleAssetKinds(host.Types(), decoders);
    RegisterSceneTypes(host.Types());
    RegisterGuiTypes(host.Types());
    RegisterPresentationTypes(host.Types());
    RegisterWorldTypes(host.Types());
    RegisterGuiWidgetTypes(host.Types());
    RegisterCharacterTypes(host.Types());
    RegisterWorldObjectTypes(host.Types());
    RegisterClientCharacterTypes(host.Types());
    RegisterHomeScreenTypes(host.Types());
    RegisterAccountTypes(host.Types());
    RegisterTutorialTypes(host.Types());
    RegisterExpeditionClientTypes(host.Types());
    RegisterPlacementTypes(host.Types());
    RegisterAccountSettingsTypes(host.Types());
    RegisterRetentionTypes(host.Types());
    RegisterCommerceClientTypes(host.Types());
    RegisterLiveEventTypes(host.Types());
    RegisterGuiSampleTypes(host.Types());

    // The holder starts with a completed task, so it is never empty. Until the
    // FirstInitializationSequence hook replaces that task, awaiting it finishes at once and says
    // nothing about the start-up; read the task through the pointer only after the hook has run.
    auto first = std::make_shared<korv::Task<void>>(korv::Task<void>::Completed());
    // Nothing in this body runs at registration; the service objects are looked up when the host
    // calls it. Several installers receive the same current object, so if two assign one slot the
    // later one wins: check for that before reordering them.
    host.BeforeFirstScene("PreInitialization", [&host] {
        Initialization::PreInitialization();
        GuiContext::Install(GuiContext::Of(host));
        AudioUtils::InstallServices();
        // RenderSorting receives a pointer to the host's own layers, so those must live for as
        // long as it uses them.
        RenderSorting::Use(&host.Layers());
        InstallGlobalContentServices(GuiServices::Current());
        InstallGlobalContentServices(WorldServices::Current());
        InstallWidgetGuiServices(GuiServices::Current());
        InstallWidgetWorldServices(WorldServices::Current());
        InstallCharacterAnimationServices(WorldServices::Current(), PresentationServices::Current());
        GameSceneNavigation::InstallNavigationServices();
        InstallAvatarPortraits();
        InstallMigrationScreens();
        InstallWorldObjectWorldServices(WorldServices::Current());
        // showNextGhostPathObstacle runs each time the slot is called, not when it is installed;
        // its result is what ShowLater receives.
        WorldServices::Current().offerNextGhostPathObstacle = [] {
            AutoScreens::ShowLater(showNextGhostPathObstacle(), true, false);
        };
        InstallWorldObjectServices(WorldObjectServices::Current());
        InstallShopSlots();
        InstallAvatarServices(WorldServices::Current(), WorldObjectServices::Current());
        InstallCharacterServices(WorldServices::Current());
        InstallClothingServices(WorldObjectServices::Current());
        InstallHomeScreenServices(WorldObjectServices::Current());
        InstallHomeAvatarSlots();
        InstallRetentionServices();
        InstallCommerce();
        InstallLiveEvents();
        // The analytics instance is asked for at each level-up instead of being captured here,
        // because this slot is filled before the first scene while EarlyInitialization is hooked
        // after it.
        HomeServices::Current().reportLevelUp = [] {
            ExternalAnalytics::WithInstance([](ExternalAnalytics& analytics) { analytics.LevelUp(); });
        };
        InstallCutsceneServices(WorldServices::Current());
        InstallTutorialServices();
        InstallTutorialStepServices();
        InstallTutorialWorldStepServices();
        InstallTutorialScenarios();
        InstallIngameActionPopups();
        InstallShortagePopups();
        RewardScreen::RegisterPendingChestCheck();
        InstallPresentationContentServices(PresentationServices::Current());
        GameFeelParameters::InstallRewardCategories();
        LocalStorage::LoadData();
    });
    host.AfterFirstScene("ExternalAnalytics.EarlyInitialization", [] { ExternalAnalytics::EarlyInitialization(); });
    // The lambda shares ownership of the holder, so the assignment stays valid even if the caller
    // has dropped its pointer. It replaces the task inside the holder, which is how a pointer
    // returned earlier comes to see the real sequence.
    host.AfterFirstScene("FirstInitializationSequence", [first] { *first = Initialization::FirstInitializationSequence(); });
    // The ad-mediation mediator takes over from the dummy where an ad SDK is installed.
    host.AfterFirstScene("EnableMediator", [] { MaxMediatorImpl::EnableMediator(); });
    return first;
}

}  // namespace tamrows::client
