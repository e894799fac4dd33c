// The player rig kinds as a table: one row per gameplay kind says which rig template the layout
// copies, how play starts, how the player gets from point to point, what his gun is loaded with,
// how the camera behaves around him, and what the result pages pay and show. The layout, the
// weapon, the camera and the result pages read the row instead of each branching on the kind.
#pragma once

#include <span>
#include <string_view>

#include "state/StaticVariables.h"

// How play starts on the layout's first frame.
enum class RigPlayStart {
    AtFirstCover,  // when the player first takes cover (the screen state is left alone)
    AtOnce,        // now: the screen state is InGame and the instructions are checked
    Cinematic,     // the top cinematic bar slides out (a protect mission's intro camera does it)
    ByTrain,       // the running train creates the player and play starts with it
};

// How a new point is reached.
enum class RigPointMove {
    RunsToCover,   // the player runs to the point's cover spot; its waves start as he leaves
    StaysPut,      // the player never moves; a point only changes limits and fires waves
    StealthRoute,  // the stealth controller gets the point's spot; patrol guards, no waves
};

// What the gun is loaded with at start.
enum class RigClip {
    Designer,  // the weapon's own designer clip
    Assault,   // the selected assault gun's clip (StaticVariables::i_Assault_ClipSize)
    Sniper,    // the selected rifle's clip
    OneRocket, // one rocket, reloaded in 1 s
};

struct RigKind {
    eLEVEL_GUN_STATE kind = eLEVEL_GUN_STATE::Assault;
    // Index into the level manager's rig templates; -1: no template is copied (the train
    // creates its own player, a kind without a rig creates nobody).
    int templateSlot = -1;
    // The HUD's portrait: the player's own (true) or the scope's (false).
    bool portrait = true;
    RigPlayStart playStart = RigPlayStart::AtFirstCover;
    RigPointMove pointMove = RigPointMove::StaysPut;
    RigClip clip = RigClip::Designer;
    // In a protect layout the points bring patrol guards once instead of waves (a sniper
    // covering the friend); other kinds keep their waves.
    bool protectBringsGuards = false;
    // The camera swings back behind the player whenever he stops aiming.
    bool cameraReturnsHome = false;
    // Pitch of the orbit while the death camera circles the player [Units: degrees]; 0: the
    // camera stays where it is.
    float deathCameraPitch = 0.0f;
    // The result pages' bonus row: a random bonus of min to max - 1 coins with its label, paid on
    // completion (complete range) or on failure (fail range, with the whole score instead of
    // half). Without a label the row shows the head shots and nothing extra is paid.
    std::string_view bonusLabel;
    int completeBonusMin = 0, completeBonusMax = 0;
    int failBonusMin = 0, failBonusMax = 0;
};

// Every kind of eLEVEL_GUN_STATE, in its numbering.
std::span<const RigKind> RigKinds();
// The row of `kind`; the assault row for a number outside the enumeration (bad data), so a
// layout with a broken kind still behaves like the most common one rather than crashing.
const RigKind& FindRigKind(eLEVEL_GUN_STATE kind);
