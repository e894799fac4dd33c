// What the sniper and rocket rigs share: the reload speed of their guns, moving the gun
// between fixed local poses, the hand anchors of the shown model, and the reload that has no
// clip to end it.
#pragma once

#include <functional>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace heavy_rig {

// Playback speed of the reload clip for gun `gunNumber` (1-based) at reload upgrade `level`:
// each later gun is 0.2 faster, each upgrade level 0.15.
float ReloadSpeed(int gunNumber, int level);
// The same for the stored selection `gunNumber` (below 1 reads as 1) and the upgrade level
// stored under `levelPrefix` followed by that number.
float StoredReloadSpeed(int gunNumber, std::string_view levelPrefix);

// Moves `gun` in local space to `position` and turns it to the Euler angles `euler`
// (degrees), both over `seconds` after `delay`. `onTurned` runs when the turn completes.
void TweenPose(engine::GameObject* gun, const engine::Vec3& position, const engine::Vec3& euler,
               float seconds, float delay, std::function<void()> onTurned);

// The hand anchors (and the tube's rocket) of the gun model the weapon manager above `rig`
// shows; each one the manager does not list keeps its current value.
void TakeAnchorsFromManager(engine::Component& rig, engine::Handle<engine::GameObject>& left,
                            engine::Handle<engine::GameObject>& right,
                            engine::Handle<engine::GameObject>* tubeRocket);

// Starts the reload clip ("ReloadSpeed", trigger "Reload"). True when the animator can play
// it; false (logged) when there is no animator or its controller lacks the parameters, so the
// caller ends the reload itself instead of waiting for a clip event that never comes.
bool StartReloadClip(engine::Component& rig, engine::Animator* anim, float speed);

// How long a reload without its clip takes at `speed` (the clip is one second at speed 1).
float ReloadWithoutClipSeconds(float speed);

}  // namespace heavy_rig
