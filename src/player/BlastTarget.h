// What a rocket's blast does to what it reaches. The rocket is the player's and the enemies live
// above the player, so the enemy kinds implement this and the rocket finds it on the struck
// object; each kind decides for itself (a soldier already dead is not killed twice).
#pragma once

class IBlastTarget {
public:
    virtual void OnRocketBlast() = 0;

protected:
    ~IBlastTarget() = default;
};
