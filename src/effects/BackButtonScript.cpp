// The object survives every scene load from its first wake on.
#include "effects/BackButtonScript.h"

#include "engine/runtime/GameObject.h"

HC_DEFINE_COMPONENT(BackButtonScript) {}

void BackButtonScript::Awake() { gameObject().DontDestroyOnLoad(); }
