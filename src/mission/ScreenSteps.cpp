// Staging helpers of the mission screens.
#include "mission/ScreenSteps.h"

#include <fmt/format.h>

#include <cmath>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace screen_steps {

void SetAlpha(engine::GameObject* go, float alpha) {
    if (!go) return;
    // A group is set alone, and the alphas of the graphics below it stay as they are.
    if (auto* group = go->GetComponent<engine::ui::CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    for (engine::ui::Graphic* g : go->GetComponentsInChildren<engine::ui::Graphic>(true))
        g->color.a = alpha;
}

void Fade(engine::GameObject* go, float from, float to, float seconds, engine::Ease ease) {
    if (!go) return;
    // Applied at once, so the object is not seen at its old alpha before the tween's first step.
    SetAlpha(go, from);
    engine::TweenParams p;
    p.time = seconds;
    p.ease = ease;
    // Must follow the same choice as SetAlpha: with a group only the group is faded, without one
    // the children have to be included.
    p.includeChildren = go->GetComponent<engine::ui::CanvasGroup>() == nullptr;
    engine::Tween::FadeTo(*go, to, std::move(p));
}

// The scale at the time of the call is the end value, so the object must be at its rest size. At
// scale 1 with factor 0.3 it grows from 0.3 to 1; at scale 0 nothing would be seen.
void ScaleIn(engine::GameObject* go, float factor, float seconds, engine::Ease ease) {
    if (!go) return;
    engine::TweenParams p;
    p.time = seconds;
    p.ease = ease;
    engine::Tween::ScaleFrom(*go, go->transform().localScale() * factor, std::move(p));
}

// Call it while the title is at its rest size, as that is measured here and the caller needs it to
// scale back. With scale 1 and factor 5 the title is left at 5 and 1 is returned. A missing object
// gives 1 on each axis.
engine::Vec3 PrepareTitle(engine::GameObject* go, float factor) {
    if (!go) return engine::Vec3(1.0f);
    const engine::Vec3 rest = go->transform().localScale();
    for (engine::ui::Graphic* g : go->GetComponentsInChildren<engine::ui::Graphic>(true))
        g->color = engine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    if (auto* group = go->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 0.0f;
    go->transform().setLocalScale(rest * factor);
    return rest;
}

void MoveLocalY(engine::GameObject* go, float y, float seconds, engine::Ease ease) {
    if (!go) return;
    // x and z are those of the moment of the call, so the tween's target keeps them.
    engine::Vec3 target = go->transform().localPosition();
    target.y = y;
    engine::TweenParams p;
    p.time = seconds;
    p.ease = ease;
    p.isLocal = true;
    engine::Tween::MoveTo(*go, target, std::move(p));
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

void PlayParticles(engine::GameObject* go) {
    if (!go) return;
    // Switched on before Play, as the object may be kept inactive in the scene until its effect is
    // due.
    go->SetActive(true);
    if (auto* particles = go->GetComponent<engine::ParticleSystem>()) particles->Play();
}

void Shake(engine::GameObject* go, const engine::Vec3& amount, float seconds) {
    if (!go) return;
    engine::TweenParams p;
    p.time = seconds;
    p.ease = engine::Ease::Linear;
    p.isLocal = true;
    engine::Tween::ShakePosition(*go, amount, std::move(p));
}

// The tween belongs to owner, which may be a different object from the text it writes.
void CountUp(engine::GameObject* owner, engine::ui::Text* text, float from, float to, float seconds,
             std::function<std::string(int)> format) {
    if (!owner || !text) return;
    // The callback runs in later frames, when the text may be gone; a handle can be tested then, a
    // raw pointer could not.
    const engine::Handle<engine::ui::Text> target(text);
    text->text = format(static_cast<int>(std::floor(from)));
    engine::TweenParams p;
    p.time = seconds;
    p.ease = engine::Ease::Linear;
    engine::Tween::ValueTo(*owner, from, to, std::move(p),
                           [target, format = std::move(format)](float v) {
                               // The small offset makes up for float rounding: 24.99999 would be
                               // floored to 24, but with 0.0001 added it shows 25.
                               if (engine::ui::Text* t = target.Get())
                                   t->text = format(static_cast<int>(std::floor(v + 1e-4f)));
                           });
}

// 125 gives "2:05" and a negative value "0:00". There is no hours part, so 3600 gives "60:00".
std::string FormatMinutesSeconds(int seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string FormatPlain(int value) {
    return fmt::format("{}", value);
}

std::string FormatPercent(int value) {
    return fmt::format("{}%", value);
}

}  // namespace screen_steps

#include "mission/StarRewardsManager.h"

namespace screen_steps {

// Each child is tested by itself, so a row without marks still gets its text. Tick and cross are
// set to opposite values, which lets a row be rewritten without showing both.
void WriteConditionRow(engine::GameObject* row, const MissionTextControl& slot) {
    if (!row) return;
    engine::Transform& t = row->transform();
    if (engine::Transform* marks = t.GetChild(0)) {
        if (engine::Transform* tick = marks->GetChild(0))
            tick->gameObject().SetActive(slot.isCompleted);
        if (engine::Transform* cross = marks->GetChild(1))
            cross->gameObject().SetActive(!slot.isCompleted);
    }
    if (engine::Transform* line = t.GetChild(1))
        if (auto* text = line->gameObject().GetComponentInChildren<engine::ui::Text>(true))
            text->text = slot.str_Mission;
}

// The page is taken by value because the routine outlives the call that starts it. Its waits add
// up to 0.15 + 0.2 + 0.35 + 0.25 = 0.95 s, and the heading begins at 0.35 s, just as the title's
// tween ends. Handles are read again after each wait, so an object removed meanwhile is skipped.
engine::Routine PlayPageOpening(PageOpening page) {
    if (engine::GameObject* title = page.title.Get()) {
        engine::TweenParams p;
        p.time = 0.35f;
        p.ease = engine::Ease::EaseOutBounce;
        engine::Tween::ScaleTo(*title, page.titleRest, std::move(p));
        Fade(title, 0.0f, 1.0f, 0.25f);
    }
    co_await engine::WaitForSeconds(0.15f);

    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->OnPlayEffect(page.sound);
    PlayParticles(page.particle.Get());
    Shake(page.background.Get(), engine::Vec3(5.0f), 0.25f);
    co_await engine::WaitForSeconds(0.2f);

    Fade(page.heading.Get(), 0.0f, 1.0f, 0.5f);
    co_await engine::WaitForSeconds(0.35f);
    Fade(page.summary.Get(), 0.0f, 1.0f, 0.35f);
    co_await engine::WaitForSeconds(0.25f);
}

// The list is copied into the routine for the same reason as in PlayPageOpening. Once past the
// first check it has no exit of its own, so the component running it has to stop it.
engine::Routine BottomBarLoop(std::vector<engine::Handle<engine::GameObject>> elements, float restY,
                              float moveTime) {
    if (elements.empty() || moveTime <= 0.0f) co_return;
    for (;;) {
        co_await engine::WaitForSeconds(0.05f);
        for (const auto& element : elements) {
            if (!element) continue;
            // With restY -24 the element dips to -34 and comes back. At a moveTime of 0.2 s each
            // element takes 0.2 + 0.1 = 0.3 s, so the next one starts while this one is still
            // halfway through its return.
            MoveLocalY(element.Get(), restY - 10.0f, moveTime, engine::Ease::EaseInOutQuad);
            co_await engine::WaitForSeconds(moveTime);
            // Tested again because the element may have been removed during the wait.
            if (!element) continue;
            MoveLocalY(element.Get(), restY, moveTime, engine::Ease::EaseInOutQuad);
            co_await engine::WaitForSeconds(moveTime * 0.5f);
        }
        // A pause between rounds that scales with the move time, 1 s for 0.2 s.
        co_await engine::WaitForSeconds(5.0f * moveTime);
    }
}

}  // namespace screen_steps
