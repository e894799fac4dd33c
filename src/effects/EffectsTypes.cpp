// The component types of the effects folder, listed once.
#include "effects/EffectsTypes.h"

#include "effects/ArrowAnimation.h"
#include "effects/BGFadeScripts.h"
#include "effects/BackButtonScript.h"
#include "effects/BlinkEffect.h"
#include "effects/ButtonClickAnimation.h"
#include "effects/ButtonHighLightScript.h"
#include "effects/CameraLookAtUI.h"
#include "effects/CameraOrbit.h"
#include "effects/CameraRenderingScript.h"
#include "effects/Lightflicker.h"
#include "effects/MaterialOffsetChange.h"
#include "effects/ParallaxMenu.h"
#include "effects/RotateObject.h"
#include "effects/TestInputBehaviour.h"
#include "effects/UIGlowScripts.h"
#include "effects/csAnimationPlay.h"
#include "effects/explosionForce.h"

// Calls StaticType() on each listed component class and discards the returned references, so the
// calls themselves are the only effect. A new component in this folder needs both its include
// above and an entry in this list to be covered.
void RegisterEffectsTypes() {
    // The braces build a temporary array of type pointers, evaluated left to right, so all the
    // calls have finished before the first pass of the loop; the cast only silences the
    // unused-variable warning.
    for (const engine::TypeInfo* t :
         {&BlinkEffect::StaticType(), &ButtonClickAnimation::StaticType(), &ButtonHighLightScript::StaticType(),
          &BGFadeScripts::StaticType(), &UIGlowScripts::StaticType(), &ArrowAnimation::StaticType(),
          &RotateObject::StaticType(), &Lightflicker::StaticType(), &MaterialOffsetChange::StaticType(),
          &ParallaxMenu::StaticType(), &CameraOrbit::StaticType(), &CameraLookAtUI::StaticType(),
          &CameraRenderingScript::StaticType(), &explosionForce::StaticType(), &BackButtonScript::StaticType(),
          &csAnimationPlay::StaticType(), &TestInputBehaviour::StaticType()})
        (void)t;
}
