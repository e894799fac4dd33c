# The player's rig: input, weapons and the hit protocol, hit effects, hand rig, camera and HUD.
# Included from this folder's CMakeLists.txt; adds to hc_player.
target_sources(hc_player PRIVATE
  PlayerLinks.cpp
  PlayerMath.cpp
  PlayerWeaponTypes.cpp
  PlayerBehaviour.cpp
  Controller.cpp
  TouchAreaHandler.cpp
  DeductHealth.cpp
  WeaponBase.cpp
  WeaponBase_Hit.cpp
  HitEffectHandler.cpp
  PlayerIKHandler.cpp
  WeaponManager.cpp
  LookIkHandler.cpp
  CameraBehaviour.cpp
  HUDBehaviour.cpp
  ClampControl.cpp
  TargetPositionDirectionFacing.cpp)
# The rig reports to the HUD, the outcome manager and the star tracker: hc_player and
# hc_mission link each other, as hc_mission and hc_enemies already do.
target_link_libraries(hc_player PUBLIC
  hc_mission hc_audio hc_engine_physics hc_engine_anim hc_engine_particles hc_engine_ui
  hc_engine_input hc_engine_audio hc_engine_scene hc_engine_prefs
  PRIVATE fmt::fmt)
# A build limited with HC_ONLY must include the rig's engine modules too.
foreach(_dep hc_mission hc_audio hc_engine_physics hc_engine_anim hc_engine_particles
        hc_engine_ui hc_engine_input hc_engine_audio hc_engine_scene hc_engine_prefs)
  if(NOT TARGET ${_dep})
    message(WARNING "hc_player links ${_dep}, which this build leaves out (HC_ONLY)")
  endif()
endforeach()
