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
)
