// Crosshair visibility, the scope image and the bullet-hole ring.
#include "player/HUDBehaviour.h"

#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Tween.h"
#include "engine/scene/Templates.h"
#include "player/PlayerBehaviour.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

// Reacts to shared play state to show or hide the crosshair and scope, and stocks decals. OnEnable
// fills bulletHoles with inactive copies and subscribes OnWeaponSwitched to the player; OnDisable
// ends that subscription. ImageAlpha flips sv_bsniperScope, which Controller reads to choose
// between scoping and firing, and starts the fade. Update then keeps the picture and zoom control
// in step with that flag and with reloads.
HC_DEFINE_COMPONENT(HUDBehaviour) {
    t.field("pB", &HUDBehaviour::pB);
    t.field("centerCross", &HUDBehaviour::centerCross);
    t.field("mImg_sniperScope", &HUDBehaviour::mImg_sniperScope);
    t.field("obj_ScopeZoom", &HUDBehaviour::obj_ScopeZoom);
    t.field("str_BulletHoleTemplate", &HUDBehaviour::str_BulletHoleTemplate);
    t.field("maxBulletHolesInScene", &HUDBehaviour::maxBulletHolesInScene);
    t.op("ImageAlpha", &HUDBehaviour::ImageAlpha);
}

void HUDBehaviour::OnEnable() {
    instance = this;
    // The ring is made once; enabling the HUD again keeps the decals already placed.
    if (bulletHoles.empty() && maxBulletHolesInScene > 0) {
        if (const engine::GameObject* hole = engine::Templates::Get(str_BulletHoleTemplate)) {
            engine::Scene* scene = gameObject().scene();
            if (scene) {
                engine::GameObject& repository = scene->CreateObject("Bullet Hole Repository");
                for (int i = 0; i < maxBulletHolesInScene; ++i) {
                    engine::GameObject* copy =
                        engine::Instantiate(*hole, repository.transform().position(),
                                            engine::Quat(1, 0, 0, 0), &repository.transform());
                    // A failed copy ends the loop, so the ring may hold fewer than
                    // maxBulletHolesInScene entries; its size is the real count.
                    if (!copy) break;
                    copy->SetActive(false);
                    bulletHoles.push_back(copy);
                }
            }
        } else {
            engine::LogError(
                "HUDBehaviour on '{}': template '{}' missing; shots leave no bullet holes",
                gameObject().name(), str_BulletHoleTemplate);
        }
    }
    if (!pB) pB = gameObject().GetComponent<PlayerBehaviour>();
    // The token check keeps a second enable from subscribing twice. The callback holds a handle,
    // not a raw pointer, so it does nothing once this HUD is gone.
    if (PlayerBehaviour* p = pB.Get(); p && switchToken_ == 0) {
        engine::Handle<HUDBehaviour> self = this;
        switchToken_ = p->AddOnWeaponSwitch([self] {
            if (HUDBehaviour* h = self.Get()) h->OnWeaponSwitched();
        });
    }
}

void HUDBehaviour::OnDisable() {
    if (PlayerBehaviour* p = pB.Get(); p && switchToken_ != 0)
        p->RemoveOnWeaponSwitch(switchToken_);
    switchToken_ = 0;
    // Another HUD enabled since may own instance by now; it is left in place.
    if (instance == this) instance.Reset();
}

void HUDBehaviour::OnWeaponSwitched() {
    PlayerBehaviour* p = pB.Get();
    if (!p) return;
    currentWeapon = p->GetCurrentWeapon();
    WeaponBase* w = currentWeapon.Get();
    // A weapon without a cross sprite leaves the previous one on the image.
    if (w && !w->centerCross.empty())
        if (engine::ui::Image* cross = centerCross.Get()) cross->setSprite(w->centerCross);
}

void HUDBehaviour::Update() {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
    const eLEVEL_GUN_STATE kind = StaticVariables::mGunSelectedState;
    if (engine::ui::Image* cross = centerCross.Get()) {
        PlayerBehaviour* p = pB.Get();
        const bool drawn = p && p->GetCurrentWeapon() && p->equippedWeapon;
        const bool steering = StaticVariables::sv_AimAtTarget || StaticVariables::sv_bAimShoot;
        // Sniper and stealth guns keep the crosshair off, even while steering with the weapon
        // drawn.
        const bool show = drawn && steering && kind != eLEVEL_GUN_STATE::Stealth &&
                          kind != eLEVEL_GUN_STATE::Sniper;
        if (cross->enabled() != show) cross->setEnabled(show);
    }
    if (kind != eLEVEL_GUN_STATE::Sniper) return;
    // A reload hides only a fully opaque picture and leaves sv_bsniperScope up, so the scope
    // returns by itself when the reload ends; a half-faded picture, at 0.6 say, matches neither
    // case and is left to the tween.
    if (engine::ui::Image* scope = mImg_sniperScope.Get()) {
        if (scope->color.a >= 1.0f && StaticVariables::sv_breloadingGun)
            scope->color.a = 0.0f;
        else if (StaticVariables::sv_bsniperScope && scope->color.a <= 0.0f &&
                 !StaticVariables::sv_breloadingGun)
            scope->color.a = 1.0f;
    }
    if (engine::GameObject* zoom = obj_ScopeZoom.Get()) {
        const bool shown = StaticVariables::sv_bsniperScope && !StaticVariables::sv_breloadingGun;
        if (zoom->activeSelf() != shown) zoom->SetActive(shown);
    }
}

void HUDBehaviour::ImageAlpha() {
    if (StaticVariables::mPopUpState != ePOPUP_STATE::InGame) return;
    // Flipped before the image is looked up, so the scope state changes even when there is no
    // picture to fade.
    StaticVariables::sv_bsniperScope = !StaticVariables::sv_bsniperScope;
    engine::ui::Image* scope = mImg_sniperScope.Get();
    if (!scope) return;
    const float to = StaticVariables::sv_bsniperScope ? 1.0f : 0.0f;
    engine::Handle<engine::ui::Image> target = scope;
    // Starts from the present alpha: lowering the scope at 0.4 runs from 0.4 to 0, still over the
    // full kScopeFade.
    engine::Tween::ValueTo(gameObject(), scope->color.a, to,
                           {.time = kScopeFade, .ease = engine::Ease::Linear}, [target](float v) {
                               if (engine::ui::Image* img = target.Get()) img->color.a = v;
                           });
}
