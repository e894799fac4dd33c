// The rows of the player rig kinds.
#include "state/RigKinds.h"

#include <array>

namespace {

using K = eLEVEL_GUN_STATE;
using Start = RigPlayStart;
using Move = RigPointMove;

// Rig template slots of the level manager: assault, stealth, rocket launcher, sniper.
constexpr int kAssaultRig = 0, kStealthRig = 1, kRPGRig = 2, kSniperRig = 3;

constexpr std::array<RigKind, 7> kRigs = {{
    {K::Stealth, kStealthRig, true, Start::AtOnce, Move::StealthRoute, RigClip::Designer, false,
     true, 30.0f, "Stealth Rewards :", 250, 700, 100, 300},
    {K::Assault, kAssaultRig, true, Start::AtFirstCover, Move::RunsToCover, RigClip::Assault,
     false, true, 60.0f},
    {K::Sniper, kSniperRig, false, Start::Cinematic, Move::StaysPut, RigClip::Sniper, true},
    {K::RPG, kRPGRig, false, Start::Cinematic, Move::StaysPut, RigClip::OneRocket, false, false,
     0.0f, "RPG Rewards :", 500, 1500, 150, 500},
    // The two sniper variants of the catalogue have no layouts of their own: no rig.
    {K::Sniper_Stratagic, -1, false, Start::Cinematic, Move::StaysPut, RigClip::Sniper, true},
    {K::Sniper_ParticularTarget, -1, false, Start::Cinematic, Move::StaysPut, RigClip::Sniper,
     true},
    {K::TrainAssault, -1, true, Start::ByTrain, Move::StaysPut, RigClip::Assault},
}};

constexpr bool RowsInOrder() {
    for (size_t i = 0; i < kRigs.size(); ++i)
        if (static_cast<size_t>(kRigs[i].kind) != i) return false;
    return true;
}
static_assert(RowsInOrder(), "rig kind rows must follow eLEVEL_GUN_STATE's numbering");

}  // namespace

std::span<const RigKind> RigKinds() {
    return kRigs;
}

const RigKind& FindRigKind(eLEVEL_GUN_STATE kind) {
    const auto i = static_cast<long long>(kind);
    if (i < 0 || i >= static_cast<long long>(kRigs.size())) return kRigs[1];
    return kRigs[static_cast<size_t>(i)];
}
