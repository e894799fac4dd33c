/*
 * On waking, asks the linked page, if any, to load its records.
 */
#include "selection/GunDataLoader.h"

HC_DEFINE_COMPONENT(GunDataLoader) {
    t.field("gunPage", &GunDataLoader::gunPage);
}

void GunDataLoader::Awake() {
    if (GunSelectionHandler* page = gunPage.Get()) page->LoadGunRecords();
}
