// The fixture of the game's own tests: the world fixture, and every global the game keeps for
// the whole process run put back as a fresh start has it, before and after each test. A new
// global is reset here, once; what a folder needs beyond that stays in its own support file.
#pragma once

#include "WorldFixture.h"

namespace hc_test {

class GameFixture : public WorldFixture {
protected:
    using WorldFixture::WorldFixture;

    void SetUp() override;
    void TearDown() override;

    // The game's globals as a fresh start has them: an empty in-memory store, the global state
    // at its defaults, no daily bonus offered, nobody listening to the mission, no scene loading,
    // no templates, the default content folder, the platform services dropped (each comes back
    // as its recording stand-in when asked for), the system clock, full master volume, clips
    // from the content folder and none cached, no navigation mesh and no event observer.
    static void ResetGameGlobals();
    // The game's shipped content folder (HC_TEST_CONTENT, which CTest sets), when it is set.
    static void UseShippedContent();
};

}  // namespace hc_test
