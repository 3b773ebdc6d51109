# The sources that stay out of the unity batches (cmake/ProjectLibrary.cmake), each with the reason
# it cannot share a unit with its siblings. Renaming a clashing file-local name is the first
# choice; a file is listed here only where that is not a small change.
set(TAMROWS_UNITY_SKIP
  # Its own Garden and Journal modules, registered under those names, are the names of the profile
  # test world's modules (shared/runtime/tests/support/profile_test_world.h) that its siblings use.
  shared/runtime/tests/request_base_test.cpp
  shared/runtime/tests/request_scope_test.cpp
  shared/modules/commerce/payments_requests.cpp  # clashes in its batch: InvariantNumberText
  shared/modules/home/fuel_recipes.cpp  # clashes in its batch: RequireGlobal
  shared/modules/expeditions/tests/expedition_test.cpp  # clashes in its batch: Finish
  shared/modules/progression/tests/relations_test.cpp  # clashes in its batch: kNow
  shared/modules/bonuses/tests/tamrower_bonus_test.cpp  # clashes in its batch: kNow
  engine/audio/mixer.cpp  # clashes in its batch: Refuse
  engine/render/mesh_optimize.cpp  # clashes in its batch: Corners
  engine/text/tests/shape_test.cpp  # clashes in its batch: At
  engine/window/tests/render_to_texture_test.cpp  # clashes in its batch: ExpectNear
  client/kernel/native_memory_temperature.cpp  # clashes in its batch: Current
  client/kernel/client_telemetry.cpp  # clashes in its batch: State
  shared/modules/progression/tests/season_pass_test.cpp  # clashes in its batch: kNow
  client/bundles/tests/bundler_provider_regular_test.cpp  # clashes in its batch: kA []
  client/scene/tests/scene_utils_test.cpp  # clashes in its batch: Marker
  client/gui/components/tests/widget_bases_test.cpp  # clashes in its batch: <
  client/gui/core/tests/message_box_and_fade_test.cpp  # clashes in its batch: MainHud
  client/visuals/geometry/effect_waterfall_creator.cpp  # clashes in its batch: kUp
  client/visuals/rendering/render_sorting.cpp  # clashes in its batch: State
  client/visuals/math/math_utils_geometry.cpp  # clashes in its batch: Clamp01
  client/world/scenery/scene_preset_player.cpp  # clashes in its batch: RandomIn
  client/world/entity/tests/world_ui_test.cpp  # clashes in its batch: PointTarget
  client/world/entity/tests/entity_input_test.cpp  # clashes in its batch: kId
  client/world/terrain/tests/terrain_view_test.cpp  # clashes in its batch: Square
  client/characters/clothing/clothing_shop_screen.cpp  # clashes in its batch: SetActive
  client/characters/avatar/tests/player_avatar_test.cpp  # clashes in its batch: Busy
  client/characters/clothing/tests/clothing_craft_screen_test.cpp  # clashes in its batch: ButtonCase
  client/characters_base/body/tests/body_builder_mixers_test.cpp  # clashes in its batch: kDoll
  client/world_objects/home/mailbox_entity_behaviour.cpp  # clashes in its batch: RelationsModule
  client/world_objects/tests/respawnable_entity_behaviour_test.cpp  # clashes in its batch: kSpot
  client/world_objects/clearing/tests/common_clearable_entity_behaviour_test.cpp  # clashes in its batch: kSpot
  client/world_objects/explosives/tests/fixed_dynamite_behaviour_test.cpp  # clashes in its batch: Blasts
  client/world_objects/decor/tests/event_decorations_test.cpp  # clashes in its batch: kHour
  client/screens/home/tools/shop_screen.cpp  # clashes in its batch: kLogPrefix
  client/screens/home/tools/edit_tileable_tool_screen.cpp  # clashes in its batch: kLogPrefix
  client/screens/home/hud/tests/quest_views_test.cpp  # clashes in its batch: TestQuest
  client/features/expeditions/screens/task_action_screen.cpp  # clashes in its batch: Key
  client/features/expeditions/hints/tests/hint_display_test.cpp  # clashes in its batch: TextOf
  client/features/expeditions/minigames/tests/minigame_system_test.cpp  # clashes in its batch: MinigameWorld
  client/features/expeditions/minigames/tests/fill_up_minigame_test.cpp  # clashes in its batch: kContent
  client/features/tutorials/steps/tests/tutorial_steps_test.cpp  # clashes in its batch: HeldScreen
  client/features/tutorials/scenarios/events/treasure_hunt_tutorial.cpp  # clashes in its batch: Text
  client/features/tutorials/scenarios/events/endless_luck_tutorial.cpp  # clashes in its batch: TapWithArrow
  client/features/tutorials/scenarios/early_game_scenario_bodies.cpp  # clashes in its batch: ObjectOf
  client/features/tutorials/scenarios/tests/tutorial_scenarios_test.cpp  # clashes in its batch: kAside
  client/features/tutorials/scenarios/tests/feature_intro_scenarios_test.cpp  # clashes in its batch: kCentre
  client/screens/home/tools/farm_tool_screens.cpp  # clashes in its batch: kLogPrefix
  client/screens/home/tools/multi_production_tool_screen.cpp  # clashes in its batch: kLogPrefix
  client/screens/home/tools/edit_entity_tool_screen.cpp  # clashes in its batch: kLogPrefix
  client/features/expeditions/minigames/tests/sample_coins_level_test.cpp  # clashes in its batch: MinigameWorld
  client/features/tutorials/scenarios/feature_intro_scenario_bodies.cpp  # clashes in its batch: ObjectOf
  client/features/tutorials/scenarios/tests/mansion_scenarios_test.cpp  # clashes in its batch: kCentre
  client/features/tutorials/scenarios/tests/node_feature_scenarios_test.cpp  # clashes in its batch: kCentre
  client/features/tutorials/scenarios/tests/clothing_scenarios_test.cpp  # clashes in its batch: kCentre
  client/features/tutorials/scenarios/tests/puzzle_minigame_tutorial_test.cpp  # clashes in its batch: kCentre
)
