// Has the gun page read its gun table as the menu scene wakes. The page is laid out hidden and
// would read it only when first shown; read here, a broken table is reported when the menu
// opens (and by the content check that runs every scene), and the page's records are there
// from the load on, as when the scene carried them.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/TypeRegistry.h"
#include "selection/GunSelectionHandler.h"

class GunDataLoader : public engine::Component {
    HC_COMPONENT(GunDataLoader, engine::Component)
public:
    // The page whose records are read (the object carrying it).
    engine::Handle<GunSelectionHandler> gunPage;

    void Awake() override;
};
