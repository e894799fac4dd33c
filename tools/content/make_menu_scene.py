# Writes content/scenes/MenuScene.json: the menu's 3D set with its two soldiers and the gun
# showcase, and every page and pop-up of the meta-game (main menu, mission strip, gun page, coin
# shop, settings, welcome, daily bonus, achievements, lives, free coins, credits), wired to their
# handlers; and the menu's repeated pieces as templates the scene places by instance:
# MenuMissionTile (55 tiles), MenuAchievementRow (25 rows), MenuDayCard (7 days),
# MenuPopUpHeader (7 pop-ups), MenuGunButton (10 guns) and MenuUpgradeRow (9 rows).
# The gun records stay in content/data/guns.json, which the gun page reads when the game runs;
# only the guns' names are taken from it here, for the gun buttons' captions.
# Run from anywhere: python3 tools/content/make_menu_scene.py
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from scenekit import (CONTENT, At, Instance, Obj, write_scene, write_template, ui,  # noqa: E402
                      CENTER as C, FULL, TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, BOTTOM_LEFT, BOTTOM_RIGHT,
                      TOP_STRETCH, BOTTOM_STRETCH, MID_STRETCH)

GENERATOR = "tools/content/make_menu_scene.py"
GUNS_FILE = "data/guns.json"  # under content/, as the gun page names it

# ---- palette (content/README.md) ----------------------------------------------------------------
AMBER = (1.00, 0.66, 0.12, 1)
INK = (0.10, 0.12, 0.14, 1)
WHITE = (1, 1, 1, 1)
SOFT = (0.86, 0.88, 0.90, 1)
GREY = (0.62, 0.65, 0.68, 1)
GREEN = (0.38, 0.80, 0.30, 1)
RED = (0.85, 0.16, 0.12, 1)
GOLD = (1.00, 0.85, 0.30, 1)
SLICE = [24, 24, 24, 24]
DARK_SLICE = [16, 16, 16, 16]
BANNER_SLICE = [32, 24, 32, 24]

# ---- names of the scene ---------------------------------------------------------------------------
CV = "/Canvas"
MM = "/MenuManager"
LIVES = MM + "/Lives"
MP = CV + "/MenuPage"
LS = CV + "/LevelSelectionPage"
STRIP = LS + "/Viewport/Strip/LevelsBG"
GP = CV + "/GunSelectionPage"
SH = CV + "/ShopPage"
ST = CV + "/SettingsPage"
TB = CV + "/TopBar"
WELCOME = CV + "/FirstTimePopUp"
DAILY = CV + "/DailyBonusPopUp"
ACH = CV + "/MissionsPopUp"
ACH_ROWS = ACH + "/Panel/List/Content"
HP = CV + "/HealthPurchasePopUp"
OFF = HP + "/Panel/Offers"
FREE = CV + "/FreeCashPopUp"
GUNINS = CV + "/GunInsPopUp"
CREDITS = CV + "/CreditsPopUp"
FADE = CV + "/FadeOverlay"
LIST = GP + "/GunList"
STATS = GP + "/Stats"
UP = GP + "/Upgrades"
SHOW = GP + "/Showcase"


# ================================================================================================
# Screen-layer helpers: components are (type, fields) pairs, objects are the kit's.
# ================================================================================================
def obj(name, pos=(0, 0), size=None, anchor=C, comps=(), children=(), active=True, scale=None, pivot=None):
    o = ui(name, pos, size, anchor, pivot=pivot, scale=scale, active=active)
    for c in comps:
        o.comp(c[0], **c[1])
    for k in children:
        o.add(k)
    return o


def img(sprite="", color=WHITE, ray=True, sliced=False, **extra):
    f = {"color": list(color)}
    if sprite:
        f["sprite"] = sprite
    if sliced:
        f["imageType"] = "Sliced"
        f["sliceBorder"] = SLICE if sliced is True else list(sliced)
    if not ray:
        f["raycastTarget"] = False
    f.update(extra)
    return ("Image", f)


def txt(text, size=26, bold=False, color=WHITE, align="MiddleCenter", shadow=True, **extra):
    f = {"text": text, "fontSize": size, "fontStyle": "Bold" if bold else "Normal", "color": list(color),
         "alignment": align, "raycastTarget": False}
    if shadow:
        f["shadowColor"] = [0, 0, 0, 0.55]
        f["shadowOffset"] = [2, -2]
    f.update(extra)
    return ("Text", f)


def group(alpha=1.0, **extra):
    return ("CanvasGroup", dict({"alpha": alpha}, **extra))


def comp(type_name, **fields):
    return (type_name, fields)


def label(name, text, pos, size, font=26, bold=False, color=WHITE, align="MiddleCenter", anchor=C, **extra):
    return obj(name, pos, size, anchor, [txt(text, font, bold, color, align, **extra)])


def icon(name, sprite, pos, size, color=WHITE, anchor=C, **extra):
    return obj(name, pos, (size, size) if isinstance(size, (int, float)) else size, anchor,
               [img(sprite, color, ray=False, preserveAspect=True, **extra)])


def call(target, method="OnButtonClick", argument=None):
    """One onClick entry: `target` is the path of the object in the file."""
    c = {"target": At(target), "method": method}
    if argument is not None:
        c["argument"] = str(argument)
    return c


def clicks(*calls, **extra):
    return ("Button", dict({"onClick": list(calls)}, **extra))


def text_of(text):
    """An override setting the Text of the object an override path names."""
    return [{"type": "Text", "fields": {"text": text}}]


def onclick_of(target, argument=None):
    return [{"type": "Button", "fields": {"onClick": [call(target, argument=argument)]}}]


def icon_tint(sprite, style):
    # White icons take the label's ink on amber buttons; coloured pictures (coins, hearts) keep theirs.
    return INK if style == "amber" and sprite.startswith("ui/icon_") else WHITE


BUTTON_SPRITES = {"amber": "ui/button_amber.png", "white": "ui/button.png", "slate": "ui/panel.png",
                  "round": "ui/circle.png", "glow": "ui/frame_glow.png", "none": ""}
BUTTON_COLOURS = {"amber": WHITE, "white": (0.30, 0.36, 0.42, 1), "slate": WHITE,
                  "round": (0.16, 0.20, 0.25, 0.95), "glow": WHITE, "none": (1, 1, 1, 0)}


def button(name, text, pos, size, target, method="OnButtonClick", style="amber", icon_sprite=None, anchor=C,
           font=26, argument=None, children=(), active=True, interactable=True, image_color=None, comps=()):
    """A button that calls `method` on every component of `target` that has it, with its name.
    `target=None` leaves its onClick to whoever places it (a template's instance)."""
    ink = INK if style == "amber" else WHITE
    ch = []
    w, h = size
    if icon_sprite and text:
        isz = min(h - 22, 46)
        ch.append(icon("Icon", icon_sprite, (-w / 2 + 18 + isz / 2, 2), isz, icon_tint(icon_sprite, style)))
        ch.append(label("Label", text, (isz / 2 + 8, 2), (w - isz - 34, h - 8), font, True, ink,
                        shadow=style != "amber"))
    elif icon_sprite:
        ch.append(icon("Icon", icon_sprite, (0, 0), min(w, h) * 0.56, icon_tint(icon_sprite, style)))
    elif text:
        ch.append(label("Label", text, (0, 2), (w - 20, h - 8), font, True, ink, shadow=style != "amber"))
    bf = {"onClick": [call(target, method, argument)]} if target else {}
    if not interactable:
        bf["interactable"] = False
    cs = [img(BUTTON_SPRITES[style], image_color or BUTTON_COLOURS[style],
              sliced=style in ("amber", "white", "slate", "glow")),
          ("Button", bf), comp("ButtonClickAnimation")] + list(comps)
    return obj(name, pos, size, anchor, cs, ch + list(children), active=active)


def round_button(name, caption, sprite, pos, target, anchor=C, size=64):
    """A round icon button with a caption under it, in a rimmed slot (bottom bars)."""
    ch = [icon("Icon", sprite, (0, 0), size * 0.56, WHITE)]
    if caption:
        ch.append(label("Caption", caption, (0, -size / 2 - 13), (150, 22), 15, True, WHITE))
    cs = [img("ui/circle.png", (0.14, 0.18, 0.22, 0.96)), clicks(call(target)), comp("ButtonClickAnimation")]
    rim = obj("Rim", (0, 0), (size + 8, size + 8), C, [img("ui/circle.png", (1.0, 0.66, 0.12, 0.9), ray=False)])
    return obj(name + "Slot", pos, (size + 8, size + 8), anchor, [], [rim, obj(name, (0, 0), (size, size), C, cs, ch)])


def panel(name, pos, size, anchor=C, children=(), alpha=0.94, active=True, comps=()):
    return obj(name, pos, size, anchor, [img("ui/panel.png", (1, 1, 1, alpha), sliced=True)] + list(comps),
               children, active=active)


def dark_plate(alpha=0.9, ray=False):
    return img("ui/panel_dark.png", (1, 1, 1, alpha), sliced=DARK_SLICE, ray=ray)


def bottom_bar(left=(), right=(), centre=(), height=104):
    """A page's bottom bar, laid out at its hidden place: the page's entry lifts it by 100."""
    back = [obj("Shade", (0, 0), (0, height), BOTTOM_STRETCH, [img("ui/shade_bottom.png", (0.03, 0.04, 0.05, 0.0), ray=False)],
                pivot=(0.5, 0)),
            obj("Band", (0, 0), (0, height - 14), BOTTOM_STRETCH, [img("", (0.06, 0.08, 0.10, 0.88))], pivot=(0.5, 0)),
            obj("Rule", (0, height - 14), (0, 3), BOTTOM_STRETCH, [img("", (1.0, 0.66, 0.12, 0.85), ray=False)], pivot=(0.5, 0))]
    return obj("BottomBar", (0, -100), (0, height), BOTTOM_STRETCH, [], back + list(left) + list(centre) + list(right),
               pivot=(0.5, 0))


def back_button():
    return button("Back", "BACK", (110, 48), (180, 68), MM, style="white", icon_sprite="ui/icon_back.png", anchor=BOTTOM_LEFT)


def video_button(height=68, comps=()):
    return button("Video", "FREE +500", (-170, 48), (270, height), MM, icon_sprite="ui/icon_video.png", anchor=BOTTOM_RIGHT,
                  comps=comps)


def heading(name, text, pos, size=46, anchor=TOP, width=700, color=AMBER):
    return obj(name, pos, (width, size + 20), anchor, [txt(text, size, True, color)])


# ================================================================================================
# Pop-ups: a dimming background, a panel that drops in, a header whose emblem wings spread.
# ================================================================================================
def popup_header_template():
    """MenuPopUpHeader: the ribbon with the title, the emblem and its two halves. The instance
    places it at the panel's top edge and sets the title."""
    return obj("Header", (0, 0), (600, 150), C, [], [
        obj("LeftHalf", (0, 18), (116, 58), C, [img("ui/wing_left.png", ray=False, preserveAspect=True)]),
        obj("RightHalf", (0, 18), (116, 58), C, [img("ui/wing_right.png", ray=False, preserveAspect=True)]),
        obj("Ribbon", (0, -36), (440, 66), C, [img("ui/banner.png", AMBER, sliced=BANNER_SLICE, ray=False)],
            [label("Title", "", (0, 1), (400, 56), 32, True, INK, shadow=False)], scale=(0, 1, 1)),
        icon("Emblem", "ui/emblem.png", (0, 34), 112)])


def popup(name, title, w, h, body, close=None, comps=(), active=False):
    """`close`: (target, method) of the corner close button, or None for none."""
    P = CV + "/" + name
    header = Instance("MenuPopUpHeader", name="Header", pos=(0, h / 2 + 8, 0),
                      overrides=[{"path": "Ribbon/Title", "components": text_of(title)}])
    ch = [header] + list(body)
    if close:
        ch.append(button("Close", "", (w / 2 - 10, h / 2 - 10), (70, 70), close[0], close[1], "round",
                         "ui/icon_close.png", image_color=(0.80, 0.20, 0.14, 1)))
    pan = obj("Panel", (0, 760), (w, h), C, [img("ui/panel.png", (1, 1, 1, 0.97), sliced=True)], ch)
    fade = obj("Fade", (0, 0), None, FULL, [img("", (0.02, 0.03, 0.04, 0.72)), group(0)])
    anim = comp("PopUpAnimation", obj_FadeObj=At(P + "/Fade"), obj_MoveCenterObject=At(P + "/Panel"),
                obj_LeftHalf=At(P + "/Panel/Header/LeftHalf"), obj_RightHalf=At(P + "/Panel/Header/RightHalf"),
                obj_ScalingObj=At(P + "/Panel/Header/Ribbon"), f_HalfSlideDistance=230.0)
    return obj(name, (0, 0), None, FULL, [anim] + list(comps), [fade, pan], active=active)


# ================================================================================================
# The top bar: stars, achievements, lives (+), coins (+). Laid out at its hidden y; the menu slides
# it 52 units down into view.
# ================================================================================================
def pill(name, sprite, x, width, anchor, value, comps=(), children=(), button_call=None):
    ch = [icon("Icon", sprite, (-width / 2 + 26, 0), 40),
          obj("Value", (button_call is not None and -2 or 12, 0), (width - 90, 40), C, [txt(value, 24, True, WHITE)] + list(comps))]
    cs = [img("ui/panel_dark.png", (1, 1, 1, 0.9), sliced=DARK_SLICE, ray=button_call is not None)]
    if button_call:
        cs += [clicks(button_call), comp("ButtonClickAnimation")]
    return obj(name, (x, -6), (width, 46), anchor, cs, ch + list(children))


def plus(name):
    return obj(name, (0, 0), (34, 34), RIGHT, [img("ui/circle.png", AMBER, ray=False)],
               [icon("Icon", "ui/icon_plus.png", (0, 0), 22, INK)], pivot=(1.2, 0.5))


def top_bar():
    lives_cost = obj("LivesCost", (0, 0), (120, 44), C, [group(0)], [
        obj("Text", (0, 0), (120, 44), C, [txt("-1", 32, True, (1.0, 0.35, 0.28, 1))])], active=False)
    glow = obj("Glow", (0, 0), (190, 80), C, [img("ui/glow.png", (1, 0.8, 0.2, 0.9), ray=False), comp("UIGlowScripts"), group(1)],
               active=False)
    return obj("TopBar", (0, 30), (0, 60), TOP_STRETCH, [
        comp("TopBarScript", txt_StarCount=At(TB + "/Stars/Value"), txt_MissionCount=At(TB + "/Mission/Value"),
             text_AvaliableHealth=At(TB + "/Health/Value"), obj_HighlightMission=At(TB + "/Mission/Glow"))], [
        obj("Backdrop", (0, 0), (0, 60), TOP_STRETCH, [img("ui/shade_bottom.png", (0.02, 0.03, 0.04, 0.75), ray=False)],
            pivot=(0.5, 1), scale=(1, -1, 1)),
        pill("Stars", "ui/star.png", 100, 150, LEFT, "0"),
        pill("Mission", "ui/icon_trophy.png", 270, 150, LEFT, "0/25", button_call=call(MM), children=[glow]),
        pill("Health", "ui/heart.png", -340, 190, RIGHT, "10/10", button_call=call(MM), children=[plus("Plus"), lives_cost]),
        pill("Shop", "ui/coin.png", -120, 200, RIGHT, "0", comps=[comp("UpdateCoinCount", txt_Coins=At(TB + "/Shop/Value"))],
             button_call=call(MM), children=[plus("Plus")]),
    ])


# ================================================================================================
# Main menu page
# ================================================================================================
TITLE_LETTERS = "HARD"
LETTER_X = [240, 317, 391, 468]


def menu_page():
    title = obj("Title", (30, -66), (760, 230), TOP_LEFT, [], [
        obj("Emblem", (100, -118), (150, 150), TOP_LEFT, [img("ui/emblem.png", ray=False, preserveAspect=True), group(1)]),
        *[obj("Letter" + str(i + 1), (x, -104), (84, 116), TOP_LEFT,
              [txt(ch, 96, True, AMBER, wrap=False, shadowOffset=[4, -5]), group(1)])
          for i, (ch, x) in enumerate(zip(TITLE_LETTERS, LETTER_X))],
        obj("SecondWord", (526, -104), (380, 116), TOP_LEFT, pivot=(0, 0.5),
            comps=[txt("COVER", 96, True, WHITE, "MiddleLeft", wrap=False, shadowOffset=[4, -5]), group(1)]),
        obj("SubTitle", (430, -186), (520, 40), TOP_LEFT, [group(1)], [
            obj("RuleLeft", (-220, 0), (70, 4), C, [img("", AMBER, ray=False)]),
            obj("RuleRight", (220, 0), (70, 4), C, [img("", AMBER, ray=False)]),
            label("Text", "URBAN  WARFARE", (0, 0), (380, 40), 28, True, SOFT)]),
    ], pivot=(0, 1))
    # The campaign button's "Play" must not be confused with the gun page's: both call the menu,
    # which reads the screen state.
    campaign = obj("Play", (370, -40), (560, 280), LEFT, [
        img("ui/panel.png", WHITE, sliced=True), clicks(call(MM)),
        comp("ButtonHighLightScript", changeAmount=0.03, totalTime=0.6, delayTime=2.0)], [
        obj("PictureMask", (0, 30), (536, 196), C, [img("", WHITE), comp("Mask", showMaskGraphic=False)], [
            obj("Picture", (0, 0), (560, 298), C, [img("ui/campaign_slum.png", WHITE)]),
            obj("Shade", (0, -58), (536, 80), C, [img("ui/shade_bottom.png", (0, 0, 0, 0.85), ray=False)])]),
        label("Caption", "CAMPAIGN", (-100, 48), (300, 50), 40, True, WHITE, "MiddleLeft", shadowOffset=[3, -3]),
        label("Themes", "Slum  ·  Arabic City  ·  Dock", (-100, 14), (320, 26), 18, False, SOFT, "MiddleLeft"),
        obj("PlayBadge", (200, 36), (112, 112), C, [img("ui/circle.png", AMBER, ray=False)], [
            icon("Icon", "ui/icon_play.png", (6, 0), 60, INK)]),
        label("ProgressLabel", "MISSIONS UNLOCKED", (-40, -104), (360, 30), 20, True, SOFT, "MiddleLeft"),
        label("Progress", "1 %", (190, -104), (140, 40), 34, True, AMBER, "MiddleRight"),
    ])
    # The free video offer pulses now and then to draw the eye.
    bar = bottom_bar(
        left=[round_button("Settings", "SETTINGS", "ui/icon_settings.png", (75, 62), MM, anchor=BOTTOM_LEFT),
              round_button("Mission", "MISSIONS", "ui/icon_trophy.png", (195, 62), MM, anchor=BOTTOM_LEFT),
              round_button("MoreGames", "MORE GAMES", "ui/icon_play.png", (315, 62), MM, anchor=BOTTOM_LEFT)],
        right=[video_button(72, comps=[comp("ButtonHighLightScript", changeAmount=0.06, totalTime=0.3, delayTime=1.5)])])
    handler = comp("MenuPageAnimationHandler",
                   obj_Bg=At(MP + "/Bg"), obj_TitleLetters=[At(MP + "/Title/Letter%d" % (i + 1)) for i in range(len(TITLE_LETTERS))],
                   obj_TitleSecondWord=At(MP + "/Title/SecondWord"), obj_TitleEmblem=At(MP + "/Title/Emblem"),
                   obj_SubTitle=At(MP + "/Title/SubTitle"), obj_CampaignBtn=At(MP + "/Play"),
                   txt_PlayProgression=At(MP + "/Play/Progress"), img_CampgianImgChange=At(MP + "/Play/PictureMask/Picture"),
                   spr_CampiganChange=["ui/campaign_arabic.png", "ui/campaign_dock.png", "ui/campaign_desert.png",
                                       "ui/campaign_slum.png"],
                   obj_BottomBar=At(MP + "/BottomBar"), _3dCharacterGirl=At("/MenuStage/CharacterGirl"),
                   _3dCharacterBoy=At("/MenuStage/CharacterBoy"), _fTimerForChangeImg=10.0)
    return obj("MenuPage", (0, 0), None, FULL, [handler], [
        # A little larger than the screen: the title's shake must not bare an edge.
        obj("Bg", (0, 0), (40, 40), FULL, [img("ui/shade_left.png", (0.03, 0.04, 0.06, 0.85), ray=False)]),
        title, campaign, bar], active=False)


# ================================================================================================
# Mission selection: one strip of 55 tiles in three themes, with a gate before themes 2 and 3.
# ================================================================================================
TILE_W, TILE_H, STEP = 240, 330, 300
THEMES = [("SLUM CITY", 1, 15, 150, (0.80, 0.60, 0.40)), ("ARABIC CITY", 16, 35, 4950, (0.86, 0.78, 0.62)),
          ("DOCK AREA", 36, 55, 11250, (0.38, 0.46, 0.54))]
GATES = [("Gate2", 4650, "ARABIC CITY", 2), ("Gate3", 10950, "DOCK AREA", 3)]
GATE_ART = {2: "ui/campaign_arabic.png", 3: "ui/campaign_dock.png"}
STRIP_W = 11250 + 19 * STEP + TILE_W // 2 + 150
MISSIONS = 55


def tile_x(n):
    for _, first, last, x0, _c in THEMES:
        if first <= n <= last:
            return x0 + (n - first) * STEP
    raise ValueError(n)


def tile_template():
    """MenuMissionTile: one mission of the strip. The instance names it "Level<n>" and its button
    "LevelButton_<n>", sets the number and the caption; LevelDetails dresses it when shown."""
    stars = [obj("Star%d" % (i + 1), (x, y), (54, 54), C, [img("ui/star.png", (0.5, 0.5, 0.5, 0.5), ray=False)])
             for i, (x, y) in enumerate([(-58, -4), (0, 8), (58, -4)])]
    unlocked = obj("Unlocked", (0, 0), None, FULL, [], [
        obj("NumberPlate", (0, 108), (84, 84), C, [img("ui/circle.png", AMBER, ray=False)]),
        label("Number", "", (0, 106), (84, 60), 40, True, INK, shadow=False),
        obj("StarsBack", (0, -44), (200, 64), C, [dark_plate(0.8)]),
        obj("Stars", (0, -44), (200, 64), C, [], stars),
        # Child 4: the kind icon LevelDetails swaps.
        obj("KindIcon", (0, 30), (170, 64), C, [img("ui/gun_assault.png", (0.95, 0.92, 0.85, 1), ray=False, preserveAspect=True)]),
    ])
    locked = obj("Locked", (0, 0), None, FULL, [], [
        icon("Lock", "ui/lock.png", (0, 52), 100),
        label("Text", "LOCKED", (0, -26), (200, 36), 24, True, GREY)], active=False)
    # The tile's click is its LevelsButtonClick, which listens to its own Button.
    btn = obj("LevelButton", (0, 0), None, FULL, [
        img("ui/tile_open.png", WHITE, sliced=True), comp("Button"), comp("LevelsButtonClick"), comp("ButtonClickAnimation")], [
        label("Name", "", (0, -118), (216, 64), 21, True, WHITE, wrap=True, lineSpacing=0.9)])
    T = "/Level"
    details = comp("LevelDetails", _LockedImg="ui/tile_locked.png", _UnlockedImg="ui/tile_open.png",
                   _ButtonImg=At(T + "/LevelButton"), _LockedObj=At(T + "/Locked"), _UnlockedObj=At(T + "/Unlocked"),
                   _txtLevelNo=At(T + "/Unlocked/Number"), Star1=At(T + "/Unlocked/Stars/Star1"),
                   Star2=At(T + "/Unlocked/Stars/Star2"), Star3=At(T + "/Unlocked/Stars/Star3"), _iLevelNo=0,
                   AssaultImg="ui/gun_assault.png", SniperImg="ui/gun_sniper.png", RPGImg="ui/gun_rpg.png",
                   BossImg="ui/icon_boss.png")
    # The button comes before the decorations so they draw over its picture.
    return obj("Level", (0, 0), (TILE_W, TILE_H), LEFT, [details], [btn, unlocked, locked])


def tile(n):
    return Instance("MenuMissionTile", name="Level%d" % n, pos=(tile_x(n), 0, 0),
                    fields={"LevelDetails": {"_iLevelNo": n}},
                    overrides=[{"path": "LevelButton", "name": "LevelButton_%d" % n},
                               {"path": "LevelButton_%d/Name" % n, "components": text_of("MISSION %d" % n)},
                               {"path": "Unlocked/Number", "components": text_of(str(n))}])


def gate(name, x, theme):
    return obj(name, (x, 0), (TILE_W, TILE_H), LEFT, [img("ui/gate.png", (1, 0, 0, 1), sliced=True, ray=False)], [
        obj("LockIcon", (0, 92), (100, 100), C, [img("ui/lock.png", ray=False, preserveAspect=True)]),
        obj("StarPlate", (0, -30), (216, 120), C, [dark_plate(0.92)], [
            obj("Text", (0, 0), (200, 112), C, [txt("", 18, True, WHITE, wrap=True)])]),
        obj("ThemePlate", (0, -128), (226, 50), C, [img("ui/banner.png", INK, sliced=BANNER_SLICE, ray=False)], [
            label("Theme", theme, (0, 0), (210, 44), 22, True, WHITE)]),
    ])


def level_selection_page():
    # The theme's picture lies under its gate and shows through the gate's middle.
    gate_art = [obj("Gate%dArt" % n, (x, 0), (TILE_W - 24, TILE_H - 24), LEFT, [img(GATE_ART[n], ray=False, preserveAspect=True)])
                for _g, x, _t, n in GATES]
    bands = [obj("Band%d" % (i + 1), (x0 - TILE_W // 2 - 30, 0), ((last - first) * STEP + TILE_W + 60, TILE_H + 36), LEFT,
                 [img("ui/panel_dark.png", (c[0], c[1], c[2], 0.22), sliced=DARK_SLICE, ray=False)], pivot=(0, 0.5))
             for i, (_n, first, last, x0, c) in enumerate(THEMES)]
    levels_bg = obj("LevelsBG", (0, 0), None, FULL, [group(1)],
                    bands + [tile(n) for n in range(1, MISSIONS + 1)] + gate_art + [gate(g, x, t) for g, x, t, _n in GATES])
    strip = obj("Strip", (0, 0), (STRIP_W, 380), LEFT, [], [levels_bg], pivot=(0, 0.5))
    viewport = obj("Viewport", (0, -26), (0, 390), MID_STRETCH, [
        img("", (1, 1, 1, 0)), comp("Mask", showMaskGraphic=False),
        comp("ScrollRect", content=At(LS + "/Viewport/Strip"), horizontal=True, vertical=False, inertia=True,
             decelerationRate=0.135)], [strip])
    bar = bottom_bar(
        left=[back_button()],
        centre=[label("Hint", "Earn stars in every mission to open the next city.", (0, 46), (620, 40), 22, False, SOFT, anchor=BOTTOM)],
        right=[video_button()])
    handler = comp("LevelSelectionAnimationHandler",
                   _LevelsDetails=[At(STRIP + "/Level%d" % n) for n in range(1, MISSIONS + 1)],
                   _SliderContent=At(LS + "/Viewport/Strip"), obj_BottomBar=At(LS + "/BottomBar"),
                   txt_ThemeName=At(LS + "/ThemeName/Text"), _ThemeName=At(LS + "/ThemeName"), _Title=At(LS + "/Title"),
                   _LevelsBG=At(STRIP), Obj_Theme2Lock=At(STRIP + "/Gate2"), Obj_Theme3Lock=At(STRIP + "/Gate3"))
    return obj("LevelSelectionPage", (0, 0), None, FULL, [handler], [
        obj("Backdrop", (0, -60), (0, 480), MID_STRETCH, [img("", (0.03, 0.04, 0.05, 0.6), ray=False)]),
        obj("Title", (0, -96), (700, 60), TOP, [txt("SELECT MISSION", 46, True, AMBER, shadowOffset=[3, -3]), group(1),
                                               comp("BlinkEffect", _blinkObj=At(LS + "/Title"))]),
        obj("ThemeName", (0, -150), (420, 48), TOP, [img("ui/banner.png", (0.14, 0.18, 0.22, 0.95), ray=False,
                                                          imageType="Filled", fillMethod="Horizontal", fillOrigin="Left")], [
            label("Text", "Slum City", (0, 1), (400, 44), 26, True, WHITE)]),
        viewport, bar], active=False)


# ================================================================================================
# Gun selection page
# ================================================================================================
KIND_COUNTS = {"AssaultGunDetails": 5, "SniperGunDetails": 3, "RPGGunDetails": 2}


def load_guns(name):
    """The gun table's records by kind (checked for the counts the page lays out)."""
    path = os.path.join(CONTENT, name)
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
    except (OSError, ValueError) as e:
        sys.exit("make_menu_scene: cannot read the gun records %s: %s" % (path, e))
    for key, count in KIND_COUNTS.items():
        if not isinstance(data.get(key), list) or len(data[key]) != count:
            sys.exit("make_menu_scene: %s: '%s' must hold %d gun records" % (path, key, count))
        for i, rec in enumerate(data[key]):
            if not isinstance(rec, dict) or not isinstance(rec.get("str_GunName", ""), str):
                sys.exit("make_menu_scene: %s: %s[%d] is not a gun record" % (path, key, i))
    return {k: data[k] for k in KIND_COUNTS}


# kind, gun button prefix, records key, silhouette, heading of its list
KINDS = [("Assault", "Gun", "AssaultGunDetails", "ui/gun_assault.png", "ASSAULT RIFLES"),
         ("Sniper", "SGun", "SniperGunDetails", "ui/gun_sniper.png", "SNIPER RIFLES"),
         ("RPG", "RGun", "RPGGunDetails", "ui/gun_rpg.png", "ROCKET LAUNCHERS")]


def gun_button_template():
    """MenuGunButton: one gun of the list. The instance names it ("Gun1", "SGun2", "RGun1"), sets
    its silhouette and name, and points its click at the page."""
    return obj("GunButton", (0, 0), (360, 66), C, [
        img("ui/frame_glow.png", (1, 1, 1, 0), sliced=True), ("Button", {}), comp("ButtonClickAnimation")], [
        obj("Card", (0, 0), (346, 54), C, [dark_plate(0.95, ray=True)]),
        icon("Icon", "", (-108, 0), (120, 46), WHITE),
        label("Name", "", (60, 0), (210, 44), 22, True, WHITE, "MiddleLeft", wrap=False, bestFit=True,
              minSize=14, maxSize=22),
    ])


def gun_button(prefix, n, rec, sprite, y):
    name = rec.get("str_GunName") or "GUN %d" % n
    return Instance("MenuGunButton", name=prefix + str(n), pos=(0, y, 0),
                    fields={"Button": {"onClick": [call(GP)]}},
                    overrides=[{"path": "Icon", "components": [{"type": "Image", "fields": {"sprite": sprite}}]},
                               {"path": "Name", "components": text_of(name.upper())}])


def own_silhouette(kind_sprite, n):
    """Each gun of the list its own picture ("ui/gun_assault_3.png"); the kind's tab keeps the
    kind's, and a gun past the pictures drawn keeps the kind's too."""
    own = kind_sprite.replace(".png", "_%d.png" % n)
    return own if os.path.exists(os.path.join(CONTENT, own)) else kind_sprite


def gun_list(guns):
    tabs = []
    for i, (kind, _p, _key, sprite, _h) in enumerate(KINDS):
        tabs.append(obj("Tab" + kind, (-124 + 124 * i, 188), (116, 54), C, [dark_plate(0.9)], [
            icon("Icon", sprite, (0, 0), (92, 36), (1, 1, 1, 0.45)),
            button("DisabledGun", "", (0, 0), (116, 54), GP, style="none")]))
    rows = []
    for i, (kind, prefix, key, sprite, kind_name) in enumerate(KINDS):
        recs = guns[key]
        ys = [100 - 72 * k for k in range(len(recs))]
        rows.append(obj(kind + "Guns", (0, 0), None, FULL, [], [
            obj("TabHighlight", (-124 + 124 * i, 188), (124, 62), C, [img("ui/frame_glow.png", WHITE, sliced=True, ray=False)], [
                icon("Icon", sprite, (0, 0), (92, 36), WHITE)]),
            label("KindName", kind_name, (0, 146), (340, 26), 17, True, AMBER),
        ] + [gun_button(prefix, k + 1, r, own_silhouette(sprite, k + 1), y) for k, (r, y) in enumerate(zip(recs, ys))],
            active=kind == "Assault"))
    return panel("GunList", (230, -14), (410, 470), LEFT, tabs + rows)


def stats_panel():
    """The stat read-out under the showcase: four label/value pairs."""
    def stat(key, text, x, y):
        # A gap between the label's colon and the value, so "Clip Size :" never runs into its number.
        return [label(key + "_Details", text, (x - 38, y), (132, 30), 16, False, SOFT, "MiddleRight"),
                label(key, "0", (x + 73, y), (70, 30), 20, True, WHITE, "MiddleLeft")]
    return obj("Stats", (0, 196), (404, 88), BOTTOM, [dark_plate(0.85)],
               stat("ClipSize", "Clip Size :", -96, 19) + stat("BulletDamage", "Bullet Damage :", 86, 19) +
               stat("Accuracy", "Accuracy :", -96, -19) + stat("ReloadTime", "Reload Time :", 86, -19))


def upgrade_row_template():
    """MenuUpgradeRow: a stat's upgrade row: label, gain, and an amber button with the price (or
    the "complete" mark) on it. The instance names the row and its button and sets the label."""
    return obj("UpgradeRow", (0, 0), (370, 70), C, [dark_plate(0.9)], [
        label("Label", "", (-100, 10), (160, 30), 20, True, WHITE, "MiddleLeft"),
        label("Gain", "+5", (-120, -16), (120, 28), 20, True, GREEN, "MiddleLeft"),
        # The stat's upgrade level so far, "LV 1/3" (GunSelectionHandler fills it).
        label("Level", "LV 0/3", (-16, -16), (84, 28), 16, True, SOFT, "MiddleRight"),
        button("Button", "", (104, 0), (150, 56), None, children=[
            obj("Cost", (10, 0), (100, 40), C, [txt("100", 24, True, INK, shadow=False)], [
                icon("Coin", "ui/coin.png", (-62, 0), 30)]),
            obj("Complete", (0, 0), (140, 40), C, [txt("MAXED", 22, True, INK, shadow=False)], active=False)]),
    ])


# Per kind: (row, its button, label, the stat the row shows)
ROW_SETS = {
    "Assault": [("ClipRow", "Clip", "CLIP SIZE", "ClipSize"), ("DamageRow", "Damage", "DAMAGE", "BulletDamage"),
                ("AccuracyRow", "Accuracy", "ACCURACY", "Accuracy"), ("ReloadRow", "ReloadTime", "RELOAD", "ReloadTime")],
    "Sniper": [("ClipRow", "Clip", "CLIP SIZE", "ClipSize"), ("SilencerRow", "Damage", "SILENCER", "Silencer"),
               ("AccuracyRow", "Accuracy", "ACCURACY", "Accuracy"), ("ReloadRow", "ReloadTime", "RELOAD", "ReloadTime")],
    "RPG": [("ReloadRow", "ReloadTime", "RELOAD", "ReloadTime")],
}


def upgrade_row(row, button_name, text, y):
    return Instance("MenuUpgradeRow", name=row, pos=(0, y, 0),
                    overrides=[{"path": "Label", "components": text_of(text)},
                               {"path": "Button", "name": button_name},
                               {"path": button_name, "components": onclick_of(GP)}])


def upgrades_panel():
    row_sets = [obj(kind, (0, 0), None, FULL, [], [upgrade_row(r, b, t, 116 - 80 * k) for k, (r, b, t, _s) in enumerate(rows)],
                    active=kind == "Assault")
                for kind, rows in ROW_SETS.items()]
    unlocked = obj("UnLocked", (0, 0), None, FULL, [], [label("Heading", "UPGRADES", (0, 196), (340, 40), 28, True, AMBER)] + row_sets)
    # txt_WatchVideoCount is written with the bare number: the caption around it is static.
    locked = obj("Locked", (0, 0), None, FULL, [], [
        label("Heading", "LOCKED", (0, 196), (340, 40), 28, True, (1.0, 0.42, 0.32, 1)),
        icon("Lock", "ui/lock.png", (0, 118), 96),
        label("PriceLabel", "PRICE", (0, 52), (300, 28), 18, True, SOFT),
        obj("Price", (16, 16), (220, 48), C, [txt("10000", 36, True, GOLD)], [icon("Coin", "ui/coin.png", (-120, 0), 40)]),
        button("Buy", "BUY", (0, -50), (250, 70), GP, icon_sprite="ui/coin.png"),
        label("Or", "- or -", (0, -100), (200, 28), 18, False, GREY),
        button("WatchVideo", "WATCH", (0, -150), (250, 70), GP, style="white", icon_sprite="ui/icon_video.png"),
        obj("VideosLeft", (0, -205), (340, 30), C, [], [
            label("Caption", "videos still to watch:", (-30, 0), (260, 30), 18, False, SOFT, "MiddleRight"),
            label("Count", "3", (130, 0), (60, 30), 22, True, GOLD, "MiddleLeft")]),
    ], active=False)
    return panel("Upgrades", (-230, -14), (410, 470), RIGHT, [unlocked, locked])


def gun_page_bar():
    play = button("Play", "PLAY", (-160, 50), (260, 80), MM, icon_sprite="ui/icon_play.png", anchor=BOTTOM_RIGHT, font=34,
                  children=[obj("Cost", (96, 44), (74, 40), C, [dark_plate(0.95)], [
                      icon("Heart", "ui/heart.png", (-16, 0), 28),
                      label("Value", "1", (14, 0), (30, 34), 22, True, WHITE)])])
    return bottom_bar(
        left=[back_button(),
              button("FreeCash", "FREE COINS", (345, 48), (260, 68), MM, style="white", icon_sprite="ui/icon_gift.png",
                     anchor=BOTTOM_LEFT, font=23)],
        right=[play])


# ---- the 3D guns, made of primitives and lit on a turntable -------------------------------------
BLACK = (0.09, 0.10, 0.11, 1)
STEEL = (0.30, 0.32, 0.34, 1)
DARK = (0.16, 0.17, 0.18, 1)
TAN = (0.66, 0.56, 0.40, 1)
OLIVE = (0.34, 0.38, 0.26, 1)
WOOD = (0.48, 0.28, 0.14, 1)
GLASS = (0.20, 0.45, 0.55, 1)


def part(name, mesh, pos, scale, color, rot=(0, 0, 0)):
    return Obj(name, pos=pos, rot=rot, scale=scale).comp(
        "MeshRenderer", mesh=mesh, material={"color": list(color)}, castShadows=False)


def along_x(name, pos, radius, length, color, mesh="Cylinder"):
    # Cylinders stand on y (2 m tall); turned to lie along the barrel's x.
    return part(name, mesh, pos, (radius * 2, length / 2, radius * 2), color, rot=(0, 0, 90))


def rifle(style):
    """Five assault rifles: a black carbine, a wooden-stock classic, a tan bullpup, an olive light
    machine gun and a tan battle rifle with a scope."""
    body, furniture, accent = {1: (BLACK, DARK, STEEL), 2: (STEEL, WOOD, DARK), 3: (TAN, TAN, BLACK),
                               4: (OLIVE, OLIVE, BLACK), 5: (TAN, BLACK, DARK)}[style]
    if style == 3:  # bullpup: magazine behind the grip, carry handle on top
        return [part("Receiver", "Box", (-0.05, 0, 0), (0.52, 0.10, 0.06), body),
                along_x("Barrel", (0.30, 0.01, 0), 0.012, 0.22, BLACK),
                part("Grip", "Box", (0.08, -0.08, 0), (0.04, 0.10, 0.035), BLACK, rot=(0, 0, -12)),
                part("Magazine", "Box", (-0.12, -0.10, 0), (0.06, 0.14, 0.03), BLACK, rot=(0, 0, 8)),
                part("Handle", "Box", (0.02, 0.085, 0), (0.26, 0.03, 0.03), BLACK),
                part("ButtPad", "Box", (-0.31, 0, 0), (0.02, 0.11, 0.065), BLACK)]
    long_barrel = style == 4
    p = [part("Receiver", "Box", (0, 0, 0), (0.34, 0.085, 0.055), body),
         part("Handguard", "Box", (0.27, 0.005, 0), (0.22, 0.07, 0.06), furniture),
         along_x("Barrel", (0.50 if long_barrel else 0.44, 0.01, 0), 0.012, 0.34 if long_barrel else 0.22, BLACK),
         along_x("Muzzle", (0.68 if long_barrel else 0.56, 0.01, 0), 0.02, 0.05, BLACK),
         part("Grip", "Box", (-0.07, -0.085, 0), (0.04, 0.10, 0.035), accent, rot=(0, 0, -15)),
         part("Rail", "Box", (0.05, 0.055, 0), (0.30, 0.02, 0.03), accent)]
    if style == 2:  # curved magazine and a wooden stock
        p += [part("Magazine", "Box", (0.06, -0.10, 0), (0.05, 0.13, 0.03), STEEL, rot=(0, 0, 14)),
              part("MagazineTip", "Box", (0.085, -0.18, 0), (0.05, 0.06, 0.03), STEEL, rot=(0, 0, 28)),
              part("Stock", "Box", (-0.30, -0.02, 0), (0.26, 0.08, 0.045), WOOD, rot=(0, 0, 4))]
    elif style == 4:  # box magazine, bipod, heavy stock
        p += [part("BoxMag", "Box", (0.04, -0.11, 0), (0.12, 0.12, 0.07), OLIVE),
              part("Stock", "Box", (-0.30, -0.01, 0), (0.26, 0.09, 0.05), OLIVE),
              part("BipodA", "Box", (0.44, -0.09, 0.02), (0.012, 0.16, 0.012), BLACK, rot=(-18, 0, 10)),
              part("BipodB", "Box", (0.44, -0.09, -0.02), (0.012, 0.16, 0.012), BLACK, rot=(18, 0, 10))]
    else:
        p += [part("Magazine", "Box", (0.06, -0.11, 0), (0.055, 0.15, 0.03), BLACK, rot=(0, 0, 6)),
              part("Stock", "Box", (-0.28, -0.015, 0), (0.22, 0.075, 0.045), furniture),
              part("StockTube", "Box", (-0.17, 0.005, 0), (0.08, 0.035, 0.03), accent)]
    if style == 5:
        p += [along_x("Scope", (0.04, 0.10, 0), 0.022, 0.20, BLACK),
              along_x("ScopeLens", (0.145, 0.10, 0), 0.026, 0.02, GLASS),
              part("ScopeMount", "Box", (0.04, 0.072, 0), (0.06, 0.03, 0.02), DARK)]
    else:
        p += [part("RearSight", "Box", (-0.05, 0.08, 0), (0.03, 0.035, 0.02), accent),
              part("FrontSight", "Box", (0.36, 0.06, 0), (0.02, 0.05, 0.015), accent)]
    return p


def sniper(style):
    """Three sniper rifles: an olive bolt rifle, a black rifle with a suppressor and a tan
    anti-materiel rifle with a muzzle brake."""
    body, stock = {1: (OLIVE, OLIVE), 2: (BLACK, DARK), 3: (TAN, TAN)}[style]
    p = [part("Receiver", "Box", (0, 0, 0), (0.34, 0.075, 0.05), body),
         along_x("Barrel", (0.45, 0.01, 0), 0.011 if style != 3 else 0.015, 0.62, BLACK),
         part("Stock", "Box", (-0.32, -0.03, 0), (0.34, 0.09, 0.045), stock, rot=(0, 0, 3)),
         part("Cheek", "Box", (-0.28, 0.03, 0), (0.18, 0.03, 0.04), stock),
         part("Grip", "Box", (-0.09, -0.08, 0), (0.04, 0.09, 0.035), BLACK, rot=(0, 0, -18)),
         part("Magazine", "Box", (0.05, -0.07, 0), (0.06, 0.07, 0.03), BLACK),
         along_x("Scope", (0.03, 0.095, 0), 0.026, 0.34, BLACK),
         along_x("ScopeFront", (0.21, 0.095, 0), 0.036, 0.06, BLACK),
         along_x("ScopeLens", (0.243, 0.095, 0), 0.032, 0.012, GLASS),
         part("ScopeRing1", "Box", (-0.04, 0.065, 0), (0.025, 0.035, 0.03), DARK),
         part("ScopeRing2", "Box", (0.10, 0.065, 0), (0.025, 0.035, 0.03), DARK),
         part("BipodA", "Box", (0.38, -0.09, 0.025), (0.012, 0.17, 0.012), BLACK, rot=(-20, 0, 12)),
         part("BipodB", "Box", (0.38, -0.09, -0.025), (0.012, 0.17, 0.012), BLACK, rot=(20, 0, 12))]
    if style == 2:
        p.append(along_x("Suppressor", (0.83, 0.01, 0), 0.024, 0.20, DARK))
    if style == 3:
        p.append(part("Brake", "Box", (0.78, 0.01, 0), (0.07, 0.045, 0.05), BLACK))
    return p


def launcher(style):
    """Two rocket launchers: a classic tube with a pointed warhead, and a fat olive modern one."""
    if style == 1:
        return [along_x("Tube", (0, 0, 0), 0.036, 0.95, (0.30, 0.26, 0.20, 1)),
                along_x("Guard", (-0.08, 0, 0), 0.045, 0.22, WOOD),
                along_x("Flare", (-0.48, 0, 0), 0.055, 0.08, BLACK),
                along_x("Warhead", (0.56, 0, 0), 0.045, 0.16, OLIVE),
                part("Nose", "Cone", (0.64, 0, 0), (0.09, 0.14, 0.09), OLIVE, rot=(0, 0, -90)),
                part("Grip", "Box", (-0.12, -0.08, 0), (0.04, 0.11, 0.035), WOOD, rot=(0, 0, -10)),
                part("Trigger", "Box", (0.06, -0.075, 0), (0.04, 0.10, 0.035), WOOD, rot=(0, 0, -6)),
                part("Sight", "Box", (0.02, 0.07, 0.02), (0.08, 0.05, 0.025), BLACK)]
    return [along_x("Tube", (0, 0, 0), 0.06, 0.92, OLIVE),
            along_x("FrontCap", (0.47, 0, 0), 0.066, 0.05, BLACK),
            along_x("RearCap", (-0.47, 0, 0), 0.066, 0.05, BLACK),
            part("SightBox", "Box", (0.02, 0.09, 0.0), (0.16, 0.06, 0.05), BLACK),
            along_x("SightLens", (0.11, 0.09, 0), 0.02, 0.02, GLASS),
            part("Grip", "Box", (-0.06, -0.10, 0), (0.04, 0.10, 0.035), BLACK, rot=(0, 0, -10)),
            part("FrontGrip", "Box", (0.16, -0.10, 0), (0.04, 0.09, 0.035), BLACK),
            part("Sling", "Box", (0.0, -0.066, 0), (0.60, 0.01, 0.02), (0.22, 0.20, 0.16, 1))]


def gun_model(name, parts, active, scale=1.0, shift=0.0):
    # `shift` centres a model whose parts reach further forward than back (the launchers' warheads).
    m = Obj(name, pos=(shift, 0, 0), rot=(0, 0, 0), scale=(scale, scale, scale), active=active)
    for p in parts:
        m.add(p)
    return m


def gun_parent(kind, models):
    # The parent rests at local y 0 (the page drops it to -50 and back when the gun changes); the
    # turntable under it keeps the gun turning.
    parent = Obj(kind + "GunParent")
    turntable = parent.add(Obj("Turntable", rot=(0, 20, 0), scale=(0.8, 0.8, 0.8)).comp("RotateObject"))
    for m in models:
        turntable.add(m)
    return parent


def showcase():
    s = Obj("Showcase", pos=(0.0, 1.74, -4.62), rot=(6, 0, 0), comment="World objects under the page: they show and hide with it.")
    board = s.add(Obj("Board", pos=(0, -0.03, 0.95), scale=(1.42, 0.74, 1)).comp(
        "MeshRenderer", mesh="Quad", castShadows=False, material={"color": [0.30, 0.34, 0.38, 1]}))
    board.add(Obj("Rim", pos=(0, 0, 0.01), scale=(1.03, 1.05, 1)).comp(
        "MeshRenderer", mesh="Quad", castShadows=False, material={"color": [1.0, 0.66, 0.12, 1], "unlit": True}))
    s.add(gun_parent("Assault", [gun_model("AssaultGun%d" % (i + 1), rifle(i + 1), i == 0) for i in range(5)]))
    s.add(gun_parent("Sniper", [gun_model("SniperGun%d" % (i + 1), sniper(i + 1), False, 0.85) for i in range(3)]))
    s.add(gun_parent("RPG", [gun_model("RPGGun%d" % (i + 1), launcher(i + 1), False, 0.78, -0.08) for i in range(2)]))
    s.add(Obj("KeyLight", pos=(-0.8, 0.7, -1.0)).comp("Light", type="Point", color=[1.0, 0.90, 0.74, 1], intensity=0.9, range=3.0))
    s.add(Obj("RimLight", pos=(0.9, 0.4, 0.8)).comp("Light", type="Point", color=[0.55, 0.75, 1.0, 1], intensity=0.7, range=2.5))
    return s


def gun_page_fields():
    turn = SHOW + "/%sGunParent/Turntable/%sGun%d"
    f = {"str_GunDataFile": GUNS_FILE}
    f.update({
        "AssaultGuns": [At(turn % ("Assault", "Assault", i + 1)) for i in range(5)],
        "SniperGuns": [At(turn % ("Sniper", "Sniper", i + 1)) for i in range(3)],
        "RPGGuns": [At(turn % ("RPG", "RPG", i + 1)) for i in range(2)],
        "AssaultGunParent": At(SHOW + "/AssaultGunParent"), "SniperGunParent": At(SHOW + "/SniperGunParent"),
        "RPGGunParent": At(SHOW + "/RPGGunParent"),
        "AssaultGunButtons": [At(LIST + "/AssaultGuns/Gun%d" % (i + 1)) for i in range(5)],
        "SniperGunButtons": [At(LIST + "/SniperGuns/SGun%d" % (i + 1)) for i in range(3)],
        "RPGGunButtons": [At(LIST + "/RPGGuns/RGun%d" % (i + 1)) for i in range(2)],
        "obj_AssaultGunsUI": At(LIST + "/AssaultGuns"), "obj_SniperGunsUI": At(LIST + "/SniperGuns"),
        "obj_RPGGunsUI": At(LIST + "/RPGGuns"),
        "obj_Locked": At(UP + "/Locked"), "obj_UnLocked": At(UP + "/UnLocked"),
        "obj_UnLocked_Assault": At(UP + "/UnLocked/Assault"), "obj_UnLocked_Sniper": At(UP + "/UnLocked/Sniper"),
        "obj_UnLocked_RPG": At(UP + "/UnLocked/RPG"),
        "txt_GunName": At(GP + "/GunName"),
        "txt_GunCost": At(UP + "/Locked/Price"), "txt_WatchVideoCount": At(UP + "/Locked/VideosLeft/Count"),
        "obj_BottomBar": At(GP + "/BottomBar"), "obj_GunIns": At(GUNINS), "Text_GunIns": At(GUNINS + "/Panel/Text"),
    })
    for key in ("ClipSize", "Accuracy", "BulletDamage", "ReloadTime"):
        f["txt_" + key] = At(STATS + "/" + key)
        f["txt_%s_Details" % key] = At(STATS + "/%s_Details" % key)
    # The upgrade rows' texts: txt_<Stat>Upgrade{Val,Cost,Complete}<suffix>.
    for kind, rows in ROW_SETS.items():
        suffix = {"Assault": "", "Sniper": "_Sniper", "RPG": "_RPG"}[kind]
        for row, button_name, _t, stat in rows:
            R = UP + "/UnLocked/%s/%s" % (kind, row)
            f["txt_%sUpgradeVal%s" % (stat, suffix)] = At(R + "/Gain")
            f["txt_%sUpgradeCost%s" % (stat, suffix)] = At(R + "/%s/Cost" % button_name)
            f["txt_%sUpgradeComplete%s" % (stat, suffix)] = At(R + "/%s/Complete" % button_name)
    return f


def not_ready_notice():
    """What Play says on a mission the table has no layout for yet: the menu controller shows
    it for a while over the gun page and fades it out. It takes no taps."""
    return obj("NotReadyNotice", (0, -20), (660, 96), C, [img("ui/panel.png", (1, 1, 1, 0.97), ray=False, sliced=True), group(0)], [
        icon("Alert", "ui/icon_alert.png", (-280, 0), 56, AMBER),
        label("Text", "This mission is not ready to play yet.", (30, 0), (560, 60), 26, True, WHITE)], active=False)


def gun_page(guns):
    return obj("GunSelectionPage", (0, 0), None, FULL, [("GunSelectionHandler", gun_page_fields())], [
        obj("Title", (0, -92), (700, 56), TOP, [txt("CHOOSE YOUR GUN", 40, True, AMBER, shadowOffset=[3, -3])]),
        obj("GunName", (0, -150), (400, 56), TOP, [txt("", 38, True, WHITE, shadowOffset=[3, -3])]),
        obj("NameRule", (0, -180), (220, 4), TOP, [img("", AMBER, ray=False)]),
        showcase(), gun_list(guns), upgrades_panel(), stats_panel(), gun_page_bar(), not_ready_notice()], active=False)


# ================================================================================================
# Coin shop
# ================================================================================================
def offer(name, heading_text, amount, note, art, btn, x, cycle=None):
    art_comps = [img(art, ray=False, preserveAspect=True)]
    if cycle:
        # The daily card runs through the week's rewards with slow fades.
        art_comps.append(comp("StoreImageFade", _ChangeImg=At(SH + "/Offers/%s/Art" % name), _Sprs=cycle,
                              spriteVal=1, delayTime=0.5))
    return panel(name, (x, 0), (330, 380), C, [
        label("Heading", heading_text, (0, 152), (300, 40), 26, True, AMBER),
        obj("Art", (0, 54), (240, 150), C, art_comps),
        obj("Amount", (20, -44), (200, 56), C, [txt(amount, 44, True, GOLD)], [icon("Coin", "ui/coin.png", (-124, 0), 44)]),
        label("Note", note, (0, -90), (300, 30), 18, False, SOFT),
        btn])


def shop_page():
    offers = obj("Offers", (0, 10), (1060, 400), C, [], [
        offer("FreeCoins", "FREE COINS", "1000", "Watch a short video", "ui/shop_coins.png",
              button("WatchVideo", "WATCH", (0, -148), (240, 68), SH, icon_sprite="ui/icon_video.png"), -360),
        offer("QuickCoins", "QUICK BONUS", "500", "One more short video", "ui/day_1.png",
              button("Video", "WATCH", (0, -148), (240, 68), MM, icon_sprite="ui/icon_video.png"), 0),
        offer("DailyTip", "DAILY BONUS", "50000", "Play 7 days in a row", "ui/day_7.png",
              label("Tip", "Come back tomorrow!", (0, -148), (280, 40), 22, True, WHITE), 360,
              cycle=["ui/day_%d.png" % n for n in (7, 1, 2, 3, 4, 5, 6)]),
    ])
    handler = comp("ShopHandler", obj_Scale=[At(SH + "/Offers/FreeCoins"), At(SH + "/Offers/QuickCoins"), At(SH + "/Offers/DailyTip")],
                   obj_BottomBar=At(SH + "/BottomBar"), _WatchVideoCost=At(SH + "/Offers/FreeCoins/Amount"))
    return obj("ShopPage", (0, 0), None, FULL, [handler], [
        obj("Backdrop", (0, 0), None, FULL, [img("", (0.04, 0.05, 0.07, 0.93))]),
        heading("Title", "COIN SHOP", (0, -96)),
        offers,
        bottom_bar(left=[back_button()],
                   centre=[label("Hint", "Coins buy guns, upgrades and lives.", (0, 46), (620, 40), 22, False, SOFT, anchor=BOTTOM)])],
        active=False)


# ================================================================================================
# Settings and credits
# ================================================================================================
def setting_item(name, caption, sprite, x, target, method, tint=None, state=None):
    ch = [obj("Icon", (0, 14), (70, 70), C, [img(sprite, WHITE, ray=False, preserveAspect=True)]),
          label("State" if state else "Caption", state or caption, (0, -62), (180, 32), 20, True, WHITE)]
    return obj(name, (x, 10), (150, 150), C, [img("ui/circle.png", tint or (0.16, 0.20, 0.25, 1)),
                                              clicks(call(target, method)), comp("ButtonClickAnimation")], ch)


def graphics_row():
    """Quality preset, frame cap and vsync: each button cycles its setting and shows it."""
    gr = ST + "/Panel/Graphics"
    handler = comp("GraphicsSettingsPanel", _qualityLabel=At(gr + "/Quality/Label"),
                   _frameCapLabel=At(gr + "/FrameCap/Label"), _vsyncLabel=At(gr + "/VSync/Label"))
    return obj("Graphics", (0, -112), (760, 48), C, [handler], [
        button("Quality", "Graphics: High", (-250, 0), (230, 46), gr, style="white", font=20),
        button("FrameCap", "Frame cap: 60", (0, 0), (230, 46), gr, style="white", font=20),
        button("VSync", "VSync: On", (250, 0), (230, 46), gr, style="white", font=20)])


def settings_page():
    settings = panel("Panel", (0, 10), (820, 380), C, [
        heading("Heading", "SETTINGS", (0, 160), 40, C),
        setting_item("Sound", "", "ui/icon_sound_on.png", -285, MM, "OnButtonClick", state="Sound On"),
        setting_item("MoreGames", "More Games", "ui/icon_play.png", -95, ST, "OnMoreGames"),
        setting_item("Credits", "Credits", "ui/icon_credits.png", 95, ST, "OnButtonClick"),
        setting_item("Exit", "Exit", "ui/icon_exit.png", 285, MP, "ExitGame", tint=(0.55, 0.14, 0.10, 1)),
        graphics_row(),
        label("Version", "Hardcover  ·  made by the Hardcover team", (0, -160), (700, 30), 18, False, GREY)])
    handler = comp("SettingsPageHandler", obj_Credits=At(CREDITS),
                   obj_Scale=[At(ST + "/Panel/" + n) for n in ("Sound", "MoreGames", "Credits", "Exit")],
                   obj_BottomBar=At(ST + "/BottomBar"))
    return obj("SettingsPage", (0, 0), None, FULL, [handler], [
        obj("Backdrop", (0, 0), None, FULL, [img("", (0.02, 0.03, 0.04, 0.72))]),
        settings,
        bottom_bar(left=[back_button()], right=[video_button()])],
        active=False)


CREDITS_TEXT = ("HARDCOVER\n\n"
                "Made by the Hardcover team:\n"
                "game design, programming, art, sound and music.\n\n"
                "Built with SDL2, Bullet Physics, Recast & Detour, GLM,\n"
                "nlohmann-json, spdlog, fmt, pugixml, libcurl, CLI11,\n"
                "stb and Dear ImGui.\n"
                "Text set in DejaVu Sans.\n\n"
                "Thank you for playing!")


def credits_popup():
    return popup("CreditsPopUp", "CREDITS", 760, 470, [
        obj("Text", (0, -30), (680, 340), C, [txt(CREDITS_TEXT, 22, False, WHITE, "MiddleCenter", wrap=True, lineSpacing=1.1)])],
        close=(ST, "OnButtonClick"))


# ================================================================================================
# Pop-ups of the menu
# ================================================================================================
def welcome_popup():
    return popup("FirstTimePopUp", "WELCOME!", 680, 430, [
        label("Greeting", "Welcome to the squad, soldier!", (0, 120), (600, 40), 30, True, WHITE),
        label("Text", "Here is a welcome gift to get you started:", (0, 80), (600, 32), 22, False, SOFT),
        obj("Art", (-120, -20), (220, 140), C, [img("ui/shop_coins.png", ray=False, preserveAspect=True)]),
        obj("Amount", (110, -20), (220, 70), C, [txt("1000", 60, True, GOLD, shadowOffset=[3, -3])], [
            label("Caption", "COINS", (0, -46), (200, 30), 22, True, AMBER)]),
        button("Close", "COLLECT", (0, -150), (280, 76), MM, icon_sprite="ui/icon_gift.png", font=30)])


DAYS = [("1,500", ""), ("2,000", "+2 lives"), ("3,500", "+5 lives"), ("50% OFF", "upgrades"), ("50% OFF", "guns"),
        ("10,000", "+1 h free lives"), ("50,000", "+3 h free lives")]


def day_card_template():
    """MenuDayCard: one day of the daily-bonus ladder, with its "today" highlight. The instance
    names it "Day<n>" and sets the day, its picture and its reward."""
    return obj("Day", (0, 0), (128, 220), C, [dark_plate(0.95)], [
        obj("Highlight", (0, 0), (140, 232), C, [img("ui/frame_glow.png", WHITE, sliced=True, ray=False)], [
            obj("Today", (0, 118), (120, 36), C, [img("ui/banner.png", GREEN, sliced=BANNER_SLICE, ray=False)], [
                label("Text", "TODAY", (0, 1), (110, 30), 18, True, INK, shadow=False)])]),
        label("Day", "", (0, 80), (120, 30), 22, True, AMBER),
        obj("Picture", (0, 14), (96, 96), C, [img("", ray=False, preserveAspect=True)]),
        label("Reward", "", (0, -52), (124, 30), 22, True, GOLD),
        label("Extra", "", (0, -80), (124, 40), 15, False, SOFT, wrap=True),
    ])


def day_card(n, reward, extra):
    return Instance("MenuDayCard", name="Day%d" % n, pos=(-414 + 138 * (n - 1), 10, 0),
                    overrides=[{"path": "Day", "components": text_of("DAY %d" % n)},
                               {"path": "Picture", "components": [{"type": "Image", "fields": {"sprite": "ui/day_%d.png" % n}}]},
                               {"path": "Reward", "components": text_of(reward)},
                               {"path": "Extra", "components": text_of(extra)}])


def daily_popup():
    handler = comp("DailyBonusUIHandler", _TodayButton=[At(DAILY + "/Panel/Day%d/Highlight" % n) for n in range(1, 8)],
                   _ClaimBonusTimer=At(DAILY + "/Panel/Timer"))
    return popup("DailyBonusPopUp", "DAILY BONUS", 1040, 470, [
        label("Text", "Come back every day: the rewards grow for seven days in a row.", (0, 152), (900, 34), 22, False, SOFT),
        *[day_card(n, r, e) for n, (r, e) in enumerate(DAYS, start=1)],
        label("Timer", "Miss a day and the ladder starts again at day 1.", (-200, -176), (560, 30), 18, False, GREY, "MiddleLeft"),
        button("Claim", "CLAIM", (300, -170), (260, 74), DAILY, "OnClaimClick", icon_sprite="ui/coin.png", font=30),
    ], close=(DAILY, "OnCloseClick"), comps=[handler])


ROW_H = 98
ACHIEVEMENTS = 25


def achievement_row_template():
    """MenuAchievementRow: one achievement of the list: its number, title, goal, rewards and the
    three states of its claim button. The instance names it "Row<k>", sets the number and points
    the claim buttons at the list with the achievement's number."""
    R = "/Row"
    details = comp("MissionDetails", txt_Title=At(R + "/Title"), txt_Des=At(R + "/Des"), txt_RewardsCoin=At(R + "/Coins/Value"),
                   txt_RewardsLife=At(R + "/RewardsLife/Value"), RewardsLife=At(R + "/RewardsLife"),
                   btn_Claim=At(R + "/Claim"), btn_ClaimDisable=At(R + "/ClaimDisable"), Btn_Claimed=At(R + "/Claimed"))
    return obj("Row", (0, 0), (790, ROW_H - 10), TOP, [dark_plate(0.9), details], [
        obj("Badge", (-352, 0), (62, 62), C, [img("ui/circle.png", (0.22, 0.27, 0.33, 1), ray=False)], [
            label("Number", "", (0, 0), (60, 40), 24, True, AMBER)]),
        label("Title", "", (-110, 16), (400, 32), 23, True, WHITE, "MiddleLeft"),
        label("Des", "", (-110, -16), (400, 32), 17, False, SOFT, "MiddleLeft"),
        obj("Coins", (150, 14), (110, 32), C, [], [icon("Icon", "ui/coin.png", (-40, 0), 28),
                                                   label("Value", "100", (16, 0), (80, 30), 20, True, GOLD, "MiddleLeft")]),
        obj("RewardsLife", (150, -18), (110, 32), C, [], [icon("Icon", "ui/heart.png", (-40, 0), 26),
                                                          label("Value", "0", (16, 0), (80, 30), 20, True, WHITE, "MiddleLeft")]),
        button("Claim", "CLAIM", (310, 0), (140, 56), None, font=22),
        button("ClaimDisable", "CLAIM", (310, 0), (140, 56), None, style="white", font=22, interactable=False,
               image_color=(0.30, 0.33, 0.36, 0.8)),
        button("Claimed", "DONE", (310, 0), (140, 56), None, style="white", font=22, interactable=False,
               image_color=(0.28, 0.55, 0.25, 1)),
    ])


def achievement_row(k):
    return Instance("MenuAchievementRow", name="Row%d" % k, pos=(0, -ROW_H / 2 - ROW_H * (k - 1), 0),
                    overrides=[{"path": "Badge/Number", "components": text_of(str(k))}] +
                              [{"path": b, "components": onclick_of(ACH, k)} for b in ("Claim", "ClaimDisable", "Claimed")])


def achievements_popup():
    ach_list = obj("List", (0, -42), (810, 350), C, [
        img("", (0, 0, 0, 0.25)), comp("Mask", showMaskGraphic=True),
        comp("ScrollRect", content=At(ACH_ROWS), horizontal=False, vertical=True)], [
        obj("Content", (0, 0), (800, ROW_H * ACHIEVEMENTS + 6), TOP, [], [achievement_row(k) for k in range(1, ACHIEVEMENTS + 1)],
            pivot=(0.5, 1))])
    handler = comp("AchievementUIHandler", MissionDetailsScr=[At(ACH_ROWS + "/Row%d" % k) for k in range(1, ACHIEVEMENTS + 1)],
                   obj_HighlightMission=At(TB + "/Mission/Glow"))
    return popup("MissionsPopUp", "ACHIEVEMENTS", 880, 500, [
        label("Text", "Reach a goal, then claim its reward.", (0, 166), (700, 30), 20, False, SOFT), ach_list],
        close=(MM, "OnButtonClick"), comps=[handler])


def life_offer(name, title_text, price, x, style="amber", sprite="ui/coin.png"):
    ink = INK if style == "amber" else WHITE
    return button(name, "", (x, -64), (170, 150), LIVES, style=style, children=[
        label("Title", title_text, (0, 40), (160, 34), 22, True, ink, shadow=style != "amber"),
        icon("Heart", "ui/heart.png", (0, 2), 44),
        obj("Price", (14, -44), (120, 34), C, [txt(price, 22, True, ink, shadow=style != "amber")], [
            icon("Coin", sprite, (-66, 0), 28)])])


def lives_popup():
    return popup("HealthPurchasePopUp", "LIVES", 960, 470, [
        obj("Count", (-240, 120), (220, 80), C, [txt("10/10", 56, True, WHITE, shadowOffset=[3, -3])], [
            icon("Heart", "ui/heart.png", (-150, 0), 76)]),
        obj("Timer", (190, 120), (400, 80), C, [], [
            label("Caption", "NEXT LIFE IN", (0, 22), (360, 30), 20, True, SOFT),
            label("Value", "Full", (0, -14), (360, 44), 36, True, GREEN)]),
        obj("Offers", (0, 0), (900, 200), C, [], [
            life_offer("FreeRefill", "REFILL", "FREE", -360, "white", "ui/icon_gift.png"),
            life_offer("Video", "+2", "VIDEO", -180, "white", "ui/icon_video.png"),
            life_offer("Buy1", "+1", "5500", 0),
            life_offer("Buy5", "+5", "25000", 180),
            life_offer("Buy10", "+10", "45000", 360)]),
        label("Hint", "A mission costs 1 to 3 lives. Lives refill over time.", (-120, -190), (560, 30), 18, False, GREY),
        button("Shop", "GET COINS", (300, -186), (230, 62), MM, style="white", icon_sprite="ui/coin.png", font=22),
    ], close=(MM, "OnButtonClick"))


def social(slot, name, text, sprite, tint, x):
    return obj(slot, (x, 40), (150, 150), C, [], [
        button(name, "", (0, 0), (130, 130), MM, style="round", image_color=tint, children=[
            icon("Icon", sprite, (0, 12), 64),
            label("Caption", text, (0, -40), (120, 26), 17, True, WHITE)])])


def free_cash_popup():
    return popup("FreeCashPopUp", "FREE COINS", 900, 460, [
        label("Text", "Follow the Hardcover team and watch videos for free coins.", (0, 150), (820, 32), 22, False, SOFT),
        social("TwitterSlot", "Follow", "FOLLOW", "ui/icon_twitter.png", (0.16, 0.55, 0.85, 1), -320),
        social("FacebookSlot", "Like", "LIKE", "ui/icon_facebook.png", (0.22, 0.35, 0.65, 1), -160),
        social("InstaFollowSlot", "InstaLike", "FOLLOW", "ui/icon_instagram.png", (0.75, 0.24, 0.50, 1), 0),
        social("InstaLikeSlot", "InstaLike", "LIKE", "ui/icon_instagram.png", (0.85, 0.42, 0.22, 1), 160),
        social("YoutubeSlot", "Subscribe", "SUBSCRIBE", "ui/icon_youtube.png", (0.80, 0.14, 0.12, 1), 320),
        button("WatchVideo", "WATCH VIDEO  +1000", (0, -140), (460, 76), MM, icon_sprite="ui/icon_video.png", font=26),
    ], close=(MM, "OnButtonClick"))


def gun_kind_popup():
    return popup("GunInsPopUp", "GUN TYPE", 720, 340, [
        icon("Alert", "ui/icon_alert.png", (0, 74), 70, AMBER),
        obj("Text", (0, -10), (640, 90), C, [txt("", 24, False, WHITE, wrap=True)]),
        button("Close", "OK", (0, -110), (200, 66), GP, font=28)])


QUIT = CV + "/QuitConfirm"


def quit_popup():
    """Escape (a phone's back key) on the main menu asks before the game closes."""
    panel_ = obj("Panel", (0, 0), (620, 300), C, [img("ui/panel.png", (1, 1, 1, 0.97), sliced=True)], [
        icon("Icon", "ui/icon_exit.png", (0, 90), 64, AMBER),
        obj("Question", (0, 20), (560, 60), C, [txt("Leave the game?", 34, True)]),
        button("QuitNo", "KEEP PLAYING", (-140, -85), (250, 70), QUIT, "OnAnswer", "amber", argument="no", font=24),
        button("QuitYes", "LEAVE", (150, -85), (200, 70), QUIT, "OnAnswer", "white", icon_sprite="ui/icon_exit.png",
               argument="yes", font=24)])
    shade = obj("Shade", (0, 0), None, FULL, [img("", (0.02, 0.03, 0.04, 0.75))])
    return obj("QuitConfirm", (0, 0), None, FULL, [comp("QuitConfirmation", obj_Panel=At(QUIT + "/Box"))],
               [obj("Box", (0, 0), None, FULL, [], [shade, panel_])])


def canvas(guns):
    # Expand: a portrait or 4:3 window shows the whole layout (with room above and below), never cuts it off.
    c = Obj("Canvas", layer=5).comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=1.0, expand=True)
    for page in [menu_page(), level_selection_page(), gun_page(guns), shop_page(), settings_page(), top_bar(),
                 welcome_popup(), daily_popup(), achievements_popup(), lives_popup(), free_cash_popup(), gun_kind_popup(),
                 credits_popup(), quit_popup(), obj("FadeOverlay", (0, 0), None, FULL, [img("", (0, 0, 0, 1), ray=False)])]:
        c.add(page)
    return c


# ================================================================================================
# The controller, the managers that live beside it, and the 3D set
# ================================================================================================
def menu_manager():
    menu = comp("MenuHandler",
                obj_MenuPage=At(MP), obj_TopBar=At(TB), obj_LevelSelectionPage=At(LS), obj_GunSelectionPage=At(GP),
                obj_ShopPage=At(SH), obj_SettingsPage=At(ST), obj_FirstTimePopUp=At(WELCOME), obj_DailyBonusPopUp=At(DAILY),
                obj_MissionsPopUp=At(ACH), obj_HealthPurchasePopUp=At(HP), obj_FreeCash=At(FREE),
                obj_LowHealthObj=At(TB + "/Health/Icon"), obj_HealthReduceIndicator=At(TB + "/Health/LivesCost"),
                txt_PlayButtonHealth=At(GP + "/BottomBar/Play/Cost/Value"),
                txt_Theme2StarCount=At(STRIP + "/Gate2/StarPlate/Text"),
                txt_Theme3StarCount=At(STRIP + "/Gate3/StarPlate/Text"), obj_NotReadyNotice=At(GP + "/NotReadyNotice"),
                btn_Twitter=At(FREE + "/Panel/TwitterSlot/Follow"), btn_fb=At(FREE + "/Panel/FacebookSlot/Like"),
                btn_Youtube=At(FREE + "/Panel/YoutubeSlot/Subscribe"), btn_Insta=At(FREE + "/Panel/InstaFollowSlot/InstaLike"),
                btn_insta=At(FREE + "/Panel/InstaLikeSlot/InstaLike"), _img=At(FADE), alphaVal=1.0,
                _ShopButton=At(TB + "/Shop/Plus"), _LifePurchaseBtn=At(TB + "/Health/Plus"),
                _soundBtn=At(ST + "/Panel/Sound/Icon"), _SoundOn="ui/icon_sound_on.png", _soundOff="ui/icon_sound_off.png",
                _SoundSte=At(ST + "/Panel/Sound/State"))
    lives = comp("HealthPurchaseController",
                 text_AvaliableHealth_popUp=At(HP + "/Panel/Count"), text_AvaliableHealth_TopBar=At(TB + "/Health/Value"),
                 text_ReduceIndicator=At(TB + "/Health/LivesCost/Text"), text_TimerForNextEnergy=At(HP + "/Panel/Timer/Value"),
                 btn_WatchVideo=At(OFF + "/Video"), btn_Buy1Energy=At(OFF + "/Buy1"), btn_Buy5Energy=At(OFF + "/Buy5"),
                 btn_Buy10Energy=At(OFF + "/Buy10"), obj_FreeRefill=At(OFF + "/FreeRefill"))
    m = Obj("MenuManager", comment="The menu controller. The lives controller sits on a child of it: buttons call every "
                                   "component of their target that has the method, and both have OnButtonClick.")
    m.comp(menu[0], **menu[1])
    m.add(Obj("Lives").comp(lives[0], **lives[1]))
    return m


OCHRE = (0.80, 0.60, 0.40, 1)
TERRA = (0.68, 0.38, 0.26, 1)
PLASTER = (0.88, 0.80, 0.66, 1)
TEAL = (0.27, 0.50, 0.50, 1)
RUST = (0.55, 0.30, 0.18, 1)
TIN = (0.56, 0.55, 0.50, 1)
SAND = (0.80, 0.69, 0.52, 1)
EARTH = (0.70, 0.58, 0.44, 1)
CRATE = (0.55, 0.42, 0.26, 1)
BAG = (0.74, 0.66, 0.48, 1)


def box(name, pos, size, color, rot=(0, 0, 0), mesh="Box"):
    return Obj(name, pos=pos, rot=rot, scale=size).comp("MeshRenderer", mesh=mesh, material={"color": list(color)})


def house(name, x, z, w, h, d, wall, roof, door=True):
    o = Obj(name, pos=(x, 0, z))
    o.add(box("Walls", (0, h / 2, 0), (w, h, d), wall))
    o.add(box("Roof", (0, h + 0.08, -0.3), (w + 0.5, 0.12, d + 0.8), roof, rot=(-6, 0, 0)))
    if door:
        o.add(box("Door", (w * 0.2, 1.0, -d / 2 - 0.03), (1.0, 2.0, 0.08), TEAL))
    for i, wx in enumerate([-w * 0.28, w * 0.28]):
        o.add(box("Window%d" % i, (wx, h * 0.68, -d / 2 - 0.03), (0.8, 0.9, 0.06), (0.18, 0.16, 0.14, 1)))
    return o


def sandbag_row(name, pos, count, rot=0):
    o = Obj(name, pos=pos, rot=(0, rot, 0))
    for i in range(count):
        o.add(box("Bag%d" % i, ((i - (count - 1) / 2) * 0.56, 0.14, 0), (0.54, 0.26, 0.34), BAG, mesh="Capsule", rot=(0, 0, 90)))
    for i in range(count - 1):
        o.add(box("Top%d" % i, ((i - (count - 2) / 2) * 0.56, 0.38, 0), (0.5, 0.24, 0.32), BAG, mesh="Capsule", rot=(0, 0, 90)))
    return o


def soldier(name, pos, yaw, shirt, trousers, gear, head, gun, pose="Idle"):
    return Obj(name, pos=pos, rot=(0, yaw, 0), scale=(1.05, 1.05, 1.05), active=False).comp(
        "Figure", pose=pose, gun=gun, headGear=head, vest=True, skinColor=[0.66, 0.49, 0.37, 1],
        shirtColor=list(shirt), trousersColor=list(trousers), bootsColor=[0.1, 0.09, 0.08, 1], gearColor=list(gear))


def stage():
    s = Obj("MenuStage", comment="The 3D set behind every page: a slum yard at midday.")
    for o in [
        box("Ground", (0, 0, 10), (6, 1, 6), SAND, mesh="Plane"),
        box("Path", (1.2, 0.01, 2), (0.5, 1, 1.6), EARTH, mesh="Plane"),
        house("HouseA", -6.5, 9, 5.0, 4.2, 4, OCHRE, RUST),
        house("HouseB", -1.2, 11, 5.5, 5.6, 4, PLASTER, TIN),
        house("HouseC", 4.2, 9.5, 4.6, 3.6, 4, TERRA, RUST),
        house("HouseD", 9.0, 12, 5.0, 6.4, 4, OCHRE, TIN, door=False),
        house("HouseE", -12, 13, 6.0, 5.0, 4, TERRA, TIN, door=False),
        box("WallLow", (1.0, 0.6, 5.2), (7.5, 1.2, 0.35), PLASTER),
        box("Pole", (-3.2, 3.0, 6.0), (0.14, 6.0, 0.14), (0.35, 0.25, 0.18, 1)),
        box("Wire", (1.5, 5.4, 6.5), (9.5, 0.025, 0.025), (0.12, 0.11, 0.10, 1), rot=(0, -8, -4)),
        box("FlagRed", (-0.8, 5.0, 6.45), (0.5, 0.6, 0.03), (0.80, 0.25, 0.20, 1)),
        box("FlagYellow", (1.4, 4.9, 6.6), (0.5, 0.6, 0.03), (0.95, 0.75, 0.15, 1)),
        box("FlagBlue", (3.6, 4.75, 6.8), (0.5, 0.6, 0.03), (0.16, 0.32, 0.55, 1)),
        box("CrateA", (3.9, 0.45, 1.6), (0.9, 0.9, 0.9), CRATE, rot=(0, 12, 0)),
        box("CrateB", (4.05, 1.2, 1.7), (0.6, 0.6, 0.6), (0.62, 0.48, 0.30, 1), rot=(0, -8, 0)),
        box("CrateC", (-4.6, 0.45, 3.0), (0.9, 0.9, 0.9), CRATE, rot=(0, -20, 0)),
        box("Barrel", (2.4, 0.5, 3.2), (0.6, 0.5, 0.6), (0.27, 0.50, 0.50, 1), mesh="Cylinder"),
        box("Barrel2", (-3.6, 0.5, 4.2), (0.6, 0.5, 0.6), RUST, mesh="Cylinder"),
        sandbag_row("Sandbags", (2.6, 0, 0.4), 5, -8),
        Obj("CharacterLight", pos=(2.2, 2.2, -2.6)).comp("Light", type="Point", color=[1.0, 0.88, 0.72, 1], intensity=0.7, range=4.5),
        soldier("CharacterBoy", (2.05, 0, -0.8), 200, (0.22, 0.31, 0.38, 1), (0.19, 0.21, 0.24, 1), (0.08, 0.09, 0.10, 1),
                "Cap", "AssaultRifle"),
        soldier("CharacterGirl", (3.15, 0, -0.25), 212, (0.30, 0.36, 0.30, 1), (0.22, 0.22, 0.20, 1), (0.12, 0.13, 0.11, 1),
                "Beret", "SniperRifle"),
    ]:
        s.add(o)
    return s


def scene_objects(guns):
    camera = Obj("Main Camera", tag="MainCamera", pos=(0, 1.6, -6), rot=(4, 0, 0)).comp(
        "Camera", fieldOfView=55.0, farClipPlane=300.0)
    sun = Obj("Directional Light", rot=(52, -35, 0)).comp(
        "Light", type="Directional", color=[1.0, 0.92, 0.78, 1], intensity=1.05, shadows=True, shadowDistance=30.0)
    environment = Obj("Environment").comp(
        "SceneEnvironment", ambientColor=[0.44, 0.43, 0.50, 1], fog=True, fogColor=[0.92, 0.84, 0.70, 1], fogStartDistance=20.0,
        fogEndDistance=120.0, sky=True, skyTopColor=[0.36, 0.56, 0.80, 1], skyHorizonColor=[0.92, 0.84, 0.70, 1])
    return [
        camera, sun, environment, stage(),
        Obj("DailyBonus", comment="Decides today's bonus when it wakes, before the menu page asks for it.").comp("DailyBonusScript"),
        Obj("StarRewardsManager", comment="The star tracker rides along into the mission (only a root object of its own is "
                                          "carried).").comp("StarRewardsManager"),
        Obj("AchievmentsHandler").comp("AchievmentsHandler"),
        Obj("GunData", comment="The gun page reads its table (content/data/guns.json) as the menu loads, so a broken "
                               "table is reported when the menu opens.").comp("GunDataLoader", gunPage=At(GP)),
        Obj("AdManager").comp("AdManager", _testMode=True),
        Obj("BannerAd").comp("bannerAd"),
        Instance("SoundsHandler"),
        menu_manager(),
        canvas(guns),
    ]


TEMPLATES = [("MenuPopUpHeader", popup_header_template), ("MenuMissionTile", tile_template),
             ("MenuGunButton", gun_button_template), ("MenuUpgradeRow", upgrade_row_template),
             ("MenuDayCard", day_card_template), ("MenuAchievementRow", achievement_row_template)]


def main():
    guns = load_guns(GUNS_FILE)
    for name, build in TEMPLATES:
        print("wrote", write_template("templates/%s.json" % name, build(), generator=GENERATOR))
    print("wrote", write_scene("scenes/MenuScene.json", scene_objects(guns), generator=GENERATOR,
                               comment="The main menu, mission strip, gun page, coin shop, settings and the menu's "
                                       "pop-ups over a small 3D set."))


if __name__ == "__main__":
    main()
