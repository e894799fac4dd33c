// What the player's components ask of the mission around them: the HUD, the outcome manager,
// the star tracker, the level manager and the sound handler, each tested for before use.
#pragma once

#include <functional>

#include "audio/SoundsHandler.h"
#include "state/StaticVariables.h"

// One place for every call out of the player folder into the mission, so the rig runs (and
// is tested) in a scene that holds only some of the managers.
namespace player_links {

// The level kind of the mission (TrainAssault marks train missions); the selected gun kind
// when the scene has no level manager.
eLEVEL_GUN_STATE LevelKind();
bool IsTrainLevel();

// Camera limits of the current point [Units: degrees]; all 0 without a level manager.
struct CameraLimits {
    int xMinimum = 0, xMaximum = 0, yMinimum = 0, yMaximum = 0;
};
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

// Outcome manager: whether the mission's second chance is still on offer.
bool HasSecondChance();
// Offers the second chance; false (and nothing shown) without an outcome manager.
bool ShowRetriveLevel(std::function<void(bool)> answer);
// The mission is lost (str_LevelFailedReason set by the caller); ignored without a manager.
void OnLevelFailed();

// Star tracker: one shot fired.
void OnBulletReduce();

// Sound handler: a one-shot effect; nothing without a handler.
void PlayEffect(eEffectSoundSource effect);

}  // namespace player_links
