# The meta-game pieces of mission/: lives and their refill timer, achievements with their list
# and rows, the top bar and the coin counter. Included from this folder's CMakeLists.txt.
target_sources(hc_mission PRIVATE
  AchievementData.cpp
  AchievmentsHandler.cpp
  AchievementUIHandler.cpp
  HealthPurchaseController.cpp
  MetaGameTypes.cpp
  MissionDetails.cpp
  TopBarScript.cpp
  UpdateCoinCount.cpp)
# Button sounds (audio/), the content folder for the achievements file (engine/scene) and the
# menu's seam headers (menu/MenuSeams.h, header-only: no link to hc_menu).
target_link_libraries(hc_mission PUBLIC hc_audio hc_engine_scene nlohmann_json::nlohmann_json)
