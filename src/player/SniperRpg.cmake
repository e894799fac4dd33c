# The sniper and rocket rigs, the rocket and the explosive projectile. Included from this
# folder's CMakeLists.txt; adds to hc_player (whose links already reach the enemies).
target_sources(hc_player PRIVATE
  HeavyRig.cpp
  SniperIKHandler.cpp
  RpgIKHandler.cpp
  RpgMissileHandler.cpp
  ProjectileBase.cpp
  SniperRpgTypes.cpp)
