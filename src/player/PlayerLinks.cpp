// The player's calls into the mission: reports go out through the mission seam, questions go
// to its providers, each answered sensibly when the scene has no such manager.
#include "player/PlayerLinks.h"

#include "state/MissionEvents.h"

namespace player_links {

// Passes the player's reports and questions on to the mission, so callers need not know which
// managers the scene has. Reports leave through mission_events::Emit, while questions go to the
// ILevelQueries or ISecondChance instance and fall back to a default when there is none. For
// taking and leaving cover, a false result from Emit makes the code set the screen state itself.
eLEVEL_GUN_STATE LevelKind() {
    if (ILevelQueries* level = ILevelQueries::Instance()) return level->LevelKind();
    return StaticVariables::mGunSelectedState;
}

// Asks the level first because PlayerIKHandler::Start sets the shared gun state to Assault, which
// would hide a train mission.
bool IsTrainLevel() {
    return LevelKind() == eLEVEL_GUN_STATE::TrainAssault;
}

// True exactly when CurrentCameraLimits is answered by a level and not by its default value.
bool HasPointLimits() {
    return ILevelQueries::Instance() != nullptr;
}

CameraLimits CurrentCameraLimits() {
    if (ILevelQueries* level = ILevelQueries::Instance()) return level->CurrentCameraLimits();
    return {};
}

void SetLifeForMainPlayer(float fill) {
    mission_events::Emit(MissionEvent::PlayerLife, fill);
}
void OnReloadStart() {
    mission_events::Emit(MissionEvent::ReloadStarted);
}
void OnReloadEnd() {
    mission_events::Emit(MissionEvent::ReloadEnded);
}

void SlideTopCinematicOut() {
    // Without a HUD the screen state still changes, so damage stays gated by position.
    if (!mission_events::Emit(MissionEvent::CoverTaken))
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
}

void SlideTopCinematicIn() {
    // When nothing takes the event, None closes the gate in PlayerBehaviour::Damage while the
    // player runs between covers.
    if (!mission_events::Emit(MissionEvent::CoverLeft))
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
}

void OnPointReached() {
    mission_events::Emit(MissionEvent::PointReached);
}

// No manager means no chance, so PlayerBehaviour::RetriveCheck goes straight to the final death.
bool HasSecondChance() {
    ISecondChance* chance = ISecondChance::Instance();
    return chance && chance->HasSecondChance();
}

bool ShowRetriveLevel(std::function<void(bool)> answer) {
    ISecondChance* chance = ISecondChance::Instance();
    // False tells the caller that no offer was made and that the answer will not be called.
    if (!chance) return false;
    chance->OfferSecondChance(std::move(answer));
    return true;
}

void OnLevelFailed() {
    mission_events::Emit(MissionEvent::PlayerLost);
}

void EnableProtectedPlayerUI() {
    mission_events::Emit(MissionEvent::FriendShown);
}

void SetLifeForProtectedPlayer(float fill) {
    mission_events::Emit(MissionEvent::FriendLife, fill);
}

void OnIntroEnded() {
    mission_events::Emit(MissionEvent::IntroEnded);
}

void OnMissionAccomplished() {
    mission_events::Emit(MissionEvent::MissionAccomplished);
}

bool ShowRetriveLevelFor(std::string_view source, std::function<void(bool)> answer) {
    ISecondChance* chance = ISecondChance::Instance();
    if (!chance) return false;
    chance->OfferSecondChanceFor(source, std::move(answer));
    return true;
}

void OnBulletReduce() {
    mission_events::Emit(MissionEvent::ShotFired);
}

void PlayEffect(eEffectSoundSource effect) {
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->OnPlayEffect(effect);
}

}  // namespace player_links
