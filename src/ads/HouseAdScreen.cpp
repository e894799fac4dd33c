// The house cards, built in code under the manager's object so they survive scene changes.
// Layout in a 1280 x 720 reference: the card is a dark veil over the whole screen (it takes
// every touch, as a full-screen advertisement does) with a panel in the middle.
#include "ads/HouseAdScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/platform/Platform.h"

using engine::Color;
using engine::Vec2;
using engine::Vec4;
using namespace engine::ui;

namespace {

// Both anchors share one point, so the rectangle keeps a fixed size whatever its parent's size,
// and pos is the offset from that point to the pivot, with y growing upwards. The badge, with
// anchor and pivot (0, 1) and pos (28, -22), has its top left corner 28 units right of and 22
// below the panel's top left corner.
engine::GameObject& Child(engine::GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot,
                          Vec2 pos, Vec2 size) {
    engine::GameObject& go = parent.scene()->CreateObject(name, &parent);
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->setAnchoredPosition(pos);
    return go;
}

Text* AddLabel(engine::GameObject& go, int size, FontStyle style, TextAnchor align, Color color) {
    auto* t = go.AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = style;
    t->alignment = align;
    t->color = color;
    t->shadowColor = Color(0.0f, 0.0f, 0.0f, 0.6f);
    return t;
}

// Takes null, as a handle gives for an object that is gone, and calls the engine only on a real
// change, so Update can pass the wanted state every frame.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void Sliced(Image& img, const char* sprite, float border) {
    img.sprite = sprite;
    img.imageType = ImageType::Sliced;
    img.sliceBorder = Vec4(border);
}

const Color kGold{1.0f, 0.8f, 0.25f, 1.0f};
const Color kWhite{1.0f};
}  // namespace

HC_DEFINE_COMPONENT(HouseAdScreen) {
    t.field("i_SortingOrder", &HouseAdScreen::i_SortingOrder);
    t.op("OnAdCloseClick", &HouseAdScreen::OnAdCloseClick);
    t.op("OnAdSkipClick", &HouseAdScreen::OnAdSkipClick);
}

// The cast gives null when the installed service is of another type. The result is looked up on
// each use and not stored, so a service replaced during the run is noticed.
engine::HouseAdService* HouseAdScreen::House() {
    return dynamic_cast<engine::HouseAdService*>(&engine::Platform::Ads());
}

void HouseAdScreen::Awake() {
    Build();
}

// Runs once, from Awake, so the handles are filled before Update uses them. Texts that depend on
// the advertisement stay empty here and are written by ShowCard and ShowBanners.
void HouseAdScreen::Build() {
    engine::GameObject& root = gameObject().scene()->CreateObject("HouseAdCanvas", &gameObject());
    auto* canvas = root.AddComponent<Canvas>();
    // The order is read only here, so changing i_SortingOrder after Awake does not move the
    // canvas.
    canvas->sortingOrder = i_SortingOrder;
    canvas->expand = true;  // the card's panel and buttons fit whole in a portrait window
    canvas_ = &root;

    // ---- the full-screen card ----
    engine::GameObject& card = root.scene()->CreateObject("HouseAdCard", &root);
    card.AddComponent<RectTransform>()->Stretch();
    card.AddComponent<Image>()->color = Color(0.02f, 0.03f, 0.05f, 0.86f);
    card_ = &card;

    engine::GameObject& panel =
        Child(card, "HouseAdPanel", Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(860, 500));
    Sliced(*panel.AddComponent<Image>(), "ui/panel.png", 24.0f);

    engine::GameObject& badge = Child(panel, "HouseAdBadge", Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f),
                                      Vec2(28, -22), Vec2(500, 34));
    badge_ = AddLabel(badge, 22, FontStyle::Bold, TextAnchor::MiddleLeft, kGold);

    engine::GameObject& title = Child(panel, "HouseAdTitle", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f),
                                      Vec2(0, -70), Vec2(760, 70));
    title_ = AddLabel(title, 46, FontStyle::Bold, TextAnchor::MiddleCenter, kWhite);
    title_.Get()->bestFit = true;
    title_.Get()->maxSize = 46;

    engine::GameObject& body =
        Child(panel, "HouseAdText", Vec2(0.5f), Vec2(0.5f), Vec2(0, 20), Vec2(740, 150));
    body_ = AddLabel(body, 30, FontStyle::Normal, TextAnchor::MiddleCenter,
                     Color(0.85f, 0.88f, 0.92f, 1.0f));

    // The countdown: a bar filling towards the reward and a line saying what is left.
    engine::GameObject& bar = Child(panel, "HouseAdProgressFrame", Vec2(0.5f, 0.0f),
                                    Vec2(0.5f, 0.0f), Vec2(0, 150), Vec2(620, 26));
    Sliced(*bar.AddComponent<Image>(), "ui/bar_frame.png", 8.0f);
    progressFrame_ = &bar;
    // The fill spans the whole frame, and its visible part is set through fillAmount, not through
    // its width. As a child of the frame it is hidden along with it.
    engine::GameObject& fill = bar.scene()->CreateObject("HouseAdProgress", &bar);
    fill.AddComponent<RectTransform>()->Stretch();
    auto* fillImg = fill.AddComponent<Image>();
    fillImg->sprite = "ui/bar_fill.png";
    fillImg->color = kGold;
    fillImg->imageType = ImageType::Filled;
    fillImg->fillMethod = FillMethod::Horizontal;
    fillImg->fillAmount = 0.0f;
    fillImg->raycastTarget = false;
    progress_ = fillImg;

    engine::GameObject& countdown = Child(panel, "HouseAdCountdown", Vec2(0.5f, 0.0f),
                                          Vec2(0.5f, 0.0f), Vec2(0, 100), Vec2(620, 40));
    countdown_ = AddLabel(countdown, 26, FontStyle::Normal, TextAnchor::MiddleCenter, kWhite);

    // The button listeners capture a handle, not a raw pointer: if this component is destroyed
    // before a button fires, Get() returns null and the press does nothing.
    engine::Handle<HouseAdScreen> self(this);
    engine::GameObject& close =
        Child(panel, kCloseButton, Vec2(1.0f), Vec2(1.0f), Vec2(-16, -16), Vec2(72, 72));
    close.AddComponent<Image>()->sprite = "ui/icon_close.png";
    close.AddComponent<Button>()->AddListener([self](const std::string&) {
        if (HouseAdScreen* s = self.Get()) s->OnAdCloseClick();
    });
    closeButton_ = &close;

    engine::GameObject& skip =
        Child(panel, kSkipButton, Vec2(0.5f, 0.0f), Vec2(0.5f, 0.0f), Vec2(0, 24), Vec2(300, 64));
    Sliced(*skip.AddComponent<Image>(), "ui/button_amber.png", 24.0f);
    skip.AddComponent<Button>()->AddListener([self](const std::string&) {
        if (HouseAdScreen* s = self.Get()) s->OnAdSkipClick();
    });
    engine::GameObject& skipLabel = skip.scene()->CreateObject("HouseAdSkipLabel", &skip);
    skipLabel.AddComponent<RectTransform>()->Stretch();
    AddLabel(skipLabel, 24, FontStyle::Bold, TextAnchor::MiddleCenter, kWhite)->text =
        "Skip (no reward)";
    skipButton_ = &skip;

    // ---- banners: a strip across the top, the medium rectangle at the top left ----
    engine::GameObject& strip =
        Child(root, "HouseAdBanner", Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0, 0), Vec2(728, 90));
    strip.AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.16f, 0.95f);
    engine::GameObject& stripTitle = Child(strip, "HouseAdBannerTitle", Vec2(0.0f, 0.5f),
                                           Vec2(0.0f, 0.5f), Vec2(20, 14), Vec2(690, 36));
    stripTitle_ = AddLabel(stripTitle, 26, FontStyle::Bold, TextAnchor::MiddleLeft, kGold);
    engine::GameObject& stripText = Child(strip, "HouseAdBannerText", Vec2(0.0f, 0.5f),
                                          Vec2(0.0f, 0.5f), Vec2(20, -18), Vec2(690, 30));
    stripText_ = AddLabel(stripText, 20, FontStyle::Normal, TextAnchor::MiddleLeft, kWhite);
    stripText_.Get()->wrap = false;
    engine::GameObject& stripTag =
        Child(strip, "HouseAdBannerTag", Vec2(1.0f), Vec2(1.0f), Vec2(-10, -6), Vec2(60, 24));
    AddLabel(stripTag, 16, FontStyle::Bold, TextAnchor::UpperRight, kGold)->text = "AD";
    strip_ = &strip;

    engine::GameObject& rect = Child(root, "HouseAdMediumBanner", Vec2(0.0f, 1.0f),
                                     Vec2(0.0f, 1.0f), Vec2(0, 0), Vec2(300, 250));
    rect.AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.16f, 0.95f);
    engine::GameObject& rectTitle = Child(rect, "HouseAdMediumTitle", Vec2(0.5f, 1.0f),
                                          Vec2(0.5f, 1.0f), Vec2(0, -16), Vec2(270, 70));
    rectTitle_ = AddLabel(rectTitle, 26, FontStyle::Bold, TextAnchor::MiddleCenter, kGold);
    engine::GameObject& rectText =
        Child(rect, "HouseAdMediumText", Vec2(0.5f), Vec2(0.5f), Vec2(0, -30), Vec2(270, 140));
    rectText_ = AddLabel(rectText, 20, FontStyle::Normal, TextAnchor::MiddleCenter, kWhite);
    rectangle_ = &rect;

    // Everything starts hidden; Update switches a part on only once the provider reports something
    // for it.
    SetActive(&card, false);
    SetActive(&strip, false);
    SetActive(&rect, false);
}

// Writes only when the text differs, so the banner texts passed in on every frame cost a
// comparison and no rewrite.
void HouseAdScreen::SetText(Text* t, const std::string& value) {
    if (t && t->text != value) t->text = value;
}

// The screen is polled: each frame it asks the provider what is showing and matches the objects to
// the answer, so the provider never has to call this component.
void HouseAdScreen::Update() {
    engine::HouseAdService* house = House();
    const std::optional<engine::ShowingAd> showing = house ? house->Showing() : std::nullopt;
    if (showing) {
        ShowCard(*showing);
    } else {
        SetActive(card_.Get(), false);
        // Forgetting the id makes the next card count as new and write its texts again, even if it
        // is the same advertisement.
        shownAd_ = 0;
    }
    if (house) {
        ShowBanners(house->VisibleBanners());
    } else {
        SetActive(strip_.Get(), false);
        SetActive(rectangle_.Get(), false);
    }
}

void HouseAdScreen::ShowCard(const engine::ShowingAd& ad) {
    SetActive(card_.Get(), true);
    const bool rewarded = ad.format == engine::AdFormat::Rewarded;
    // A new id also resets the countdown key. Without that, a rewarded video starting at 5 s
    // straight after an interstitial left at 5 s would keep the interstitial's wording until the
    // second changed.
    if (shownAd_ != ad.id) {
        shownAd_ = ad.id;
        shownSecond_ = -1;
        SetText(badge_.Get(), rewarded ? "AD  -  REWARDED VIDEO" : "AD");
        SetText(title_.Get(), ad.card.title);
        SetText(body_.Get(), ad.card.text);
    }
    // The buttons and the bar are updated above the early return below, so they follow the
    // provider every frame and not once a second.
    SetActive(closeButton_.Get(), ad.canClose);
    SetActive(skipButton_.Get(), rewarded && ad.canSkip);
    // The bar shows the share already watched: with a length of 30 and 12 remaining it is 1 -
    // 12/30 = 0.6. A length of zero gives a full bar and avoids dividing by zero.
    if (Image* bar = progress_.Get())
        bar->fillAmount =
            ad.length > 0.0 ? static_cast<float>(1.0 - ad.remaining / ad.length) : 1.0f;
    SetActive(progressFrame_.Get(), rewarded);

    // Texts change once a second (and once when the reward is earned), not every frame.
    const int second = static_cast<int>(std::ceil(ad.remaining));
    // Seconds are rounded up, so 4.2 s left reads as 5. Once the reward is earned the key stays at
    // -2, so the reward line is written once and no later second replaces it.
    const int key = rewarded && ad.rewardEarned ? -2 : second;
    if (key == shownSecond_) return;
    shownSecond_ = key;
    if (rewarded) {
        SetText(countdown_.Get(), ad.rewardEarned ? "Reward earned! Close to collect."
                                                  : fmt::format("Reward in {} s", second));
    } else {
        SetText(countdown_.Get(),
                ad.canClose ? "" : fmt::format("You can close this in {} s", second));
    }
}

// The first banner of each size in the list wins and later ones of that size are ignored. A size
// that is not in the list leaves its flag false and its object is hidden, so an empty list hides
// both.
void HouseAdScreen::ShowBanners(const std::vector<engine::VisibleBanner>& banners) {
    bool strip = false, rect = false;
    for (const engine::VisibleBanner& b : banners) {
        if (b.size == engine::BannerSize::Standard && !strip) {
            strip = true;
            SetText(stripTitle_.Get(), b.card.title);
            SetText(stripText_.Get(), b.card.text);
        } else if (b.size == engine::BannerSize::MediumRectangle && !rect) {
            rect = true;
            SetText(rectTitle_.Get(), b.card.title);
            SetText(rectText_.Get(), b.card.text);
        }
    }
    SetActive(strip_.Get(), strip);
    SetActive(rectangle_.Get(), rect);
}

// Only the provider is told. The card itself disappears when a later Update finds that nothing is
// showing; with no house provider the press does nothing.
void HouseAdScreen::OnAdCloseClick() {
    if (engine::HouseAdService* house = House()) house->Close();
}

void HouseAdScreen::OnAdSkipClick() {
    if (engine::HouseAdService* house = House()) house->Skip();
}
