// What the player's components tell and ask the mission around them. Reports go out through
// the mission seam (state/MissionEvents.h); nothing here knows which manager hears them.
#pragma once

#include <functional>
#include <string_view>

#include "audio/SoundsHandler.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

// One place for every call out of the player folder into the mission, so the rig runs (and
// is tested) in a scene that holds only some of the managers.
namespace player_links {

// The level kind of the mission (TrainAssault marks train missions); the selected gun kind
// when the scene has no level manager.
eLEVEL_GUN_STATE LevelKind();
bool IsTrainLevel();

// Whether the scene's layout sets camera limits per point (it has a level manager).
bool HasPointLimits();
// Camera limits of the current point [Units: degrees]; all 0 without a level manager.
CameraLimits CurrentCameraLimits();

// HUD: the health bar fill (life / 100, may be negative or above 1).
void SetLifeForMainPlayer(float fill);
// HUD: the reload indicator fades in / out.
void OnReloadStart();
void OnReloadEnd();
// HUD: the player settled into cover (play starts) / leaves it (play holds while he runs).
// Without a HUD the screen state still changes, so damage stays gated by position.
void SlideTopCinematicOut();
void SlideTopCinematicIn();

// Level manager: the player arrived at the current point's cover spot (its cover shows its
// health then).
void OnPointReached();

// Outcome manager: whether the mission's second chance is still on offer.
bool HasSecondChance();
// Offers the second chance; false (and nothing shown) without an outcome manager.
bool ShowRetriveLevel(std::function<void(bool)> answer);
// The mission is lost (str_LevelFailedReason set by the caller); ignored without a manager.
void OnLevelFailed();

// Protect missions: the friend's life bar shows / its fill (life / 100); the opening camera
// handed over to play; the friend is safe and the mission is won.
void EnableProtectedPlayerUI();
void SetLifeForProtectedPlayer(float fill);
void OnIntroEnded();
void OnMissionAccomplished();
// Offers the second chance for a loss that is not the player's own (`source` names it in the
// event log); false (and nothing shown) without an outcome manager.
bool ShowRetriveLevelFor(std::string_view source, std::function<void(bool)> answer);

// Star tracker: one shot fired.
void OnBulletReduce();

// Sound handler: a one-shot effect; nothing without a handler.
void PlayEffect(eEffectSoundSource effect);

}  // namespace player_links
