# Writes content/templates/MissionScreens.json: the HUD, pop-ups, pause and result pages of a
# mission, with the HUD manager and the mission timer. Every reference inside is relative, so the
# piece reads the same wherever a mission scene places it.
# Run from anywhere: python3 tools/content/make_mission_screens.py
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenekit import At, Obj, write_template, ui, CENTER as C, FULL, TOP, TOP_LEFT, TOP_RIGHT  # noqa: E402

GENERATOR = "tools/content/make_mission_screens.py"
R = "/MissionScreens"
HM = R + "/HUDManager"
H = R + "/HUD"
IP = R + "/Instructions"
LC = R + "/LevelComplete"
LF = R + "/LevelFail"
PP = R + "/PausePage"
TB = R + "/TopBar"

WHITE = (1, 1, 1, 1)
GOLD = (1, 0.85, 0.3, 1)
# White buttons carry dark ink; white on white would not read.
BUTTON_INK = (0.16, 0.19, 0.24, 1)
SLICED = {"imageType": "Sliced", "sliceBorder": [24, 24, 24, 24]}
DARK_SLICED = {"imageType": "Sliced", "sliceBorder": [16, 16, 16, 16]}
BAR_FILL = {"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": "Left", "fillAmount": 1.0}


# ---- screen-layer helpers: components are (type, fields) pairs ------------------------------------
def obj(name, pos=(0, 0), size=None, anchor=None, comps=(), children=(), active=True, scale=None, pivot=None):
    """A screen object; it gets a RectTransform when it says where it sits (size, anchor or pivot)."""
    rect = size is not None or anchor is not None or pivot is not None
    o = ui(name, pos, size, anchor, pivot=pivot, scale=scale, active=active, rect=rect)
    for type_name, fields in comps:
        o.comp(type_name, **fields)
    for k in children:
        o.add(k)
    return o


def img(sprite="", color=WHITE, **extra):
    f = {"color": list(color)}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return ("Image", f)


def txt(text, size=28, bold=False, color=WHITE, align="MiddleCenter", shadow=(0, 0, 0, 0.6)):
    return ("Text", {"text": text, "fontSize": size, "fontStyle": "Bold" if bold else "Normal", "color": list(color),
                     "alignment": align, "raycastTarget": False, "shadowColor": list(shadow), "shadowOffset": [2, -2]})


def group(alpha=1.0):
    return ("CanvasGroup", {"alpha": alpha})


def on_click(method="OnButtonClick", target=HM):
    return ("Button", {"onClick": [{"target": At(target), "method": method}]})


def button(name, label, pos, size=(220, 70), sprite="ui/button.png", method="OnButtonClick", icon=None, anchor=C):
    """A button calling the HUD manager with its name."""
    ch = []
    ink = BUTTON_INK if sprite == "ui/button.png" else WHITE
    if icon:
        ch.append(obj("Icon", (-size[0] / 2 + 34, 0), (44, 44), C, [img(icon, ink)]))
    if label:
        t = txt(label, 26, True, ink, shadow=(0, 0, 0, 0) if sprite == "ui/button.png" else (0, 0, 0, 0.6))
        ch.append(obj("Label", (18 if icon else 0, 0), (size[0] - 20, size[1]), C, [t]))
    return obj(name, pos, size, anchor, [img(sprite, **SLICED), on_click(method)], ch)


def goal_row(name, pos, width=760):
    """One star goal: a tick or a cross, and its line."""
    return obj(name, pos, (width, 54), C, [group(0)], [
        obj("Marks", (-width / 2 + 26, 0), (44, 44), C, [], [
            obj("Tick", (0, 0), (44, 44), C, [img("ui/star.png", (0.35, 0.9, 0.35, 1))]),
            obj("Cross", (0, 0), (40, 40), C, [img("ui/icon_close.png", (0.95, 0.3, 0.25, 1))], active=False)]),
        obj("Line", (30, 0), (width - 80, 50), C, [txt("", 22, False, WHITE, "MiddleLeft")])])


def summary(name, label, pos):
    return obj(name, pos, (460, 56), C, [group(0)], [
        obj("Label", (-90, 0), (260, 50), C, [txt(label, 26, False, (0.85, 0.85, 0.85, 1), "MiddleRight")]),
        obj("Value", (140, 0), (180, 50), C, [txt("0", 30, True, GOLD, "MiddleLeft")])])


def summaries(pos_y):
    return [summary("TimeRow", "Time :", (0, pos_y)), summary("HeadShotRow", "Head Shots :", (0, pos_y - 65)),
            summary("AccuracyRow", "Accuracy :", (0, pos_y - 130)), summary("RewardsRow", "Rewards :", (0, pos_y - 195))]


def bottom_bar():
    sliders = [obj("Slider%d" % i, (-120 + 60 * i, -24), (40, 8), C, [img("ui/panel.png", (1, 0.8, 0.25, 1))]) for i in range(5)]
    return obj("BottomBar", (0, -420), (1280, 140), C, [img("ui/panel_dark.png", (0, 0, 0, 0.55))], sliders)


def summary_fields(base):
    """The summary rows' fields of a result page, `base` holding the four rows."""
    return {"obj_TimeRow": At(base + "/TimeRow"), "obj_HeadShotRow": At(base + "/HeadShotRow"),
            "obj_AccuracyRow": At(base + "/AccuracyRow"), "obj_RewardsRow": At(base + "/RewardsRow"),
            "txt_Time": At(base + "/TimeRow/Value"), "txt_HeadShotLabel": At(base + "/HeadShotRow/Label"),
            "txt_HeadShot": At(base + "/HeadShotRow/Value"), "txt_Accuracy": At(base + "/AccuracyRow/Value"),
            "txt_Rewards": At(base + "/RewardsRow/Value")}


def page_fields(page):
    """The fields every page's animation shares: background, title, heading, particle."""
    return {"obj_BgParent": At(page + "/BgParent"), "obj_Bg": At(page + "/BgParent/Bg"), "obj_Mission": At(page + "/Title"),
            "obj_Completed": At(page + "/Completed"), "obj_Particle": At(page + "/Particle")}


def page_common(heading, heading_color):
    return [
        obj("BgParent", (0, 0), (0, 0), FULL, [group(0), img("", (0, 0, 0, 0.55))], [
            obj("Bg", (0, 20), (1000, 600), C, [img("ui/panel_dark.png", (1, 1, 1, 0.9), **SLICED)])]),
        obj("Title", (0, 266), (420, 70), C, [img("ui/panel.png", WHITE, **SLICED)], [
            obj("Text", (0, 0), (400, 64), C, [txt("MISSION", 42, True, (0.12, 0.12, 0.14, 1))])]),
        obj("Completed", (0, 205), (600, 60), C, [txt(heading, 44, True, heading_color)]),
        obj("Particle", (0, 280), (10, 10), C, [], active=False),
    ]


# ---- the HUD --------------------------------------------------------------------------------------
def hud():
    pause = button("Pause", "", (-60, -60), (80, 80), "ui/circle.png", anchor=TOP_RIGHT)
    pause.add(obj("Icon", (0, 0), (48, 48), C, [img("ui/icon_pause.png")]))
    cover = ("CoverHealthReadout", {"obj_Group": At(H + "/CoverFrame"), "img_Fill": At(H + "/CoverFrame/CoverFill"),
                                    "txt_Value": At(H + "/CoverFrame/CoverLabel")})
    return obj("HUD", (0, 0), (0, 0), FULL, [cover], [
        obj("PortraitFrame", (80, -70), (96, 96), TOP_LEFT, [img("ui/circle.png", (0.15, 0.18, 0.2, 0.9))], [
            obj("Portrait", (0, 0), (80, 80), C, [img("ui/icon_lives.png")])]),
        obj("LifeFrame", (300, -60), (300, 30), TOP_LEFT, [img("ui/bar_frame.png")], [
            obj("LifeFill", (0, 0), (292, 22), C, [img("ui/bar_fill.png", (0.85, 0.2, 0.2, 1), **BAR_FILL)])]),
        obj("LifeLabel", (220, -92), (140, 24), TOP_LEFT, [txt("HEALTH", 18, True, (1, 1, 1, 0.8), "MiddleLeft")]),
        # The cover's health, under the player's: it reads as the cover the player crouches at.
        obj("CoverFrame", (265, -124), (230, 28), TOP_LEFT, [img("ui/bar_frame.png")], [
            obj("CoverFill", (0, 0), (222, 20), C, [img("ui/bar_fill.png", (0.38, 0.8, 0.3, 1), **BAR_FILL)]),
            obj("CoverLabel", (0, 0), (220, 26), C, [txt("COVER 100 %", 17, True)])], active=False),
        obj("TimerBack", (0, -46), (180, 56), TOP, [img("ui/panel_dark.png", (0, 0, 0, 0.5), **DARK_SLICED)], [
            obj("TimerText", (0, 0), (170, 50), C, [txt("00:00", 34, True)])]),
        pause,
        obj("HeadShot", (0, 160), (360, 80), C, [group(0)], [
            obj("Icon", (-130, 0), (64, 64), C, [img("ui/icon_headshot.png")]),
            obj("Label", (40, 0), (260, 70), C, [txt("HEAD SHOT!", 36, True, (1, 0.3, 0.2, 1))])]),
        obj("Alert", (0, 110), (320, 70), C, [group(0)], [
            obj("Icon", (-110, 0), (56, 56), C, [img("ui/icon_alert.png")]),
            obj("Label", (40, 0), (220, 60), C, [txt("SPOTTED!", 32, True, (1, 0.8, 0.1, 1))])]),
        obj("Reload", (0, -120), (300, 50), C, [group(0)], [obj("ReloadText", (0, 0), (300, 50), C, [txt("", 28, True)])]),
        obj("ProtectHUD", (300, -130), (300, 26), TOP_LEFT, [], [
            obj("FriendFrame", (0, 0), (300, 26), C, [img("ui/bar_frame.png")], [
                obj("FriendFill", (0, 0), (292, 18), C, [img("ui/bar_fill.png", (0.25, 0.6, 0.95, 1), **BAR_FILL)])])],
            active=False),
        radar(),
        cross_fade(),
    ])


# ---- the radar ------------------------------------------------------------------------------------
RADAR_SIZE = 170
# Map units per metre: the map's edge is about 55 m away; farther enemies wait on the edge.
RADAR_ZOOM = 1.4
ENEMY_RED = (1, 0.24, 0.18, 1)


def marker(name, colour, comps=()):
    """A dot with a short bar ahead of it: the marker turns with what it shows."""
    return obj(name, (0, 0), (8, 8), C, [img("ui/circle.png", colour, raycastTarget=False)] + list(comps), [
        obj("Heading", (0, 5), (2, 5), C, [img("", colour, raycastTarget=False)])])


def radar():
    """The enemy radar under the pause button: the camera in the middle facing up, a marker per
    living enemy (copied from the RadarBlip template), held on the map's edge when far and fainter
    with distance. The map sits a marker's width inside its frame, so an edge marker stays on it."""
    you = marker("You", WHITE)
    inner = RADAR_SIZE - 16
    return obj("Radar", (-110, -215), (RADAR_SIZE, RADAR_SIZE), TOP_RIGHT,
               [img("ui/panel_dark.png", (0.05, 0.08, 0.07, 0.6), raycastTarget=False, **DARK_SLICED)], [
                   obj("Map", (0, 0), (inner, inner), C, [("MiniMap", {"mf_zoomLevel": RADAR_ZOOM})], [
                       obj("Ring", (0, 0), (inner * 0.5, inner * 0.5), C,
                           [img("ui/circle.png", (0.4, 0.9, 0.5, 0.12), raycastTarget=False)]),
                       obj("Markers", (0, 0), (0, 0), C, [("EnemyMapHandler", {"obj_MarkerTemplate": "@RadarBlip",
                                                                                "_parentTransform": "."})]),
                       obj("YouMark", (0, 0), (1, 1), C, [], [you], scale=(RADAR_ZOOM, RADAR_ZOOM, 1))])])


def radar_blip():
    return marker("RadarBlip", ENEMY_RED, [("Blip", {"minScale": 1.0})])


def cross_fade():
    """The black the protect mission's cinematic camera fades through to the gameplay camera."""
    o = obj("CrossFade", (0, 0), (0, 0), FULL, [img("", (0, 0, 0, 0), raycastTarget=False)])
    o.tag = "CrossFade_InGame"
    return o


def second_chance():
    return obj("ResumeLevel", (0, 0), (0, 0), FULL, [img("", (0, 0, 0, 0.7))], [
        obj("Panel", (0, 0), (640, 360), C, [img("ui/panel.png", **SLICED)], [
            obj("Title", (0, 120), (600, 60), C, [txt("SECOND CHANCE", 40, True, GOLD)]),
            obj("Text", (0, 30), (560, 100), C, [txt("Watch a short video and jump back into the fight.", 26)]),
            button("Save", "Watch Video", (-130, -100), (240, 76), "ui/button_amber.png", icon="ui/icon_video.png"),
            button("Cancel", "No Thanks", (130, -100), (240, 76))])], active=False)


def cannot_start():
    """Shown instead of a mission that cannot be played; its one button goes back to the mission strip."""
    back = button("BackToMissions", "Missions", (0, -110), (260, 76), "ui/button_amber.png", method="OnBackToMissions",
                  icon="ui/icon_back.png")
    return obj("CannotStart", (0, 0), (0, 0), FULL, [img("", (0, 0, 0, 0.8))], [
        obj("Panel", (0, 0), (680, 380), C, [img("ui/panel.png", **SLICED)], [
            obj("Title", (0, 130), (640, 60), C, [txt("MISSION UNAVAILABLE", 38, True, GOLD)]),
            obj("Reason", (0, 25), (600, 150), C, [txt("", 24)]),
            back])], active=False)


# ---- the instruction pop-up ---------------------------------------------------------------------
# The pages' texts. The sniper's and the launcher's come with the missions that first hand them out
# (set 7: mission 6 from the rooftop; sets 4 and 5: missions 7 and 14 with the launcher), so each
# says how the weapon is worked as well as what the page is about.
INSTRUCTIONS = {
    "_Shoot": "Hold the fire button on the right to leave cover and shoot. Let go to duck back behind cover.",
    "_Rotate": "Drag on the left side of the screen to turn and put the crosshair on your enemies.",
    "_Missions": "Every mission has three goals. Meet them all to earn three stars.",
    "_Health": "This is your health. Stay behind cover to dodge enemy fire: if it runs out, the mission is lost.",
    "_NormalAI": "Soldiers run from cover to cover and shoot back. A shot to the head takes them down at once.",
    "_Civilians": "Civilians are caught in the fight. Do not shoot them.",
    "_GreenPoint": "Walk to the green points to move on without being seen.",
    "_PinkPoint": "Pink points are hiding spots: wait there until the guard looks away.",
    "_WhiteEyeAI": "Guards with white eyes are watching. If one sees you, the mission is lost.",
    "_Drone": "Drones hunt from the air. Tap the red button to fire a rocket at the crosshair: it bursts on "
              "whatever it hits, or after three seconds of flight, and one burst brings a drone down. Aim ahead "
              "of a drone that moves. After each rocket the launcher reloads for a moment.",
    "_Truck": "Trucks bring more soldiers. One rocket destroys a truck and everyone close to it: tap the red "
              "button to fire, aiming ahead of a truck on the move. The launcher holds one rocket and reloads "
              "after every shot, so wait for it before you fire again.",
    "_Helicopter": "Helicopters circle overhead. A rocket brings one down, and so does a shot at its door gunner.",
    "_TrainJeep": "Jeeps chase the train. Stop them before their gunners open fire.",
    "_Boss": "The armoured giant takes many hits. Keep moving your aim and keep firing.",
    "_ProtectPlayer": "Cover your partner from the rooftop. Tap the red button to look through the scope, then "
                      "once for every shot; the zoom button brings targets closer. Your breath sways the scope: "
                      "let the cross settle on a head. If his health runs out, the mission is lost."}
PICTURES = {
    "spr_Shoot": "ui/icon_crosshair.png", "spr_Rotate": "ui/icon_crosshair.png", "spr_Missions": "ui/star.png",
    "spr_Health": "ui/heart.png", "spr_NormalAI": "ui/icon_headshot.png", "spr_Civilians": "ui/icon_alert.png",
    "spr_GreenPoint": "ui/circle.png", "spr_PinkPoint": "ui/circle.png", "spr_WhiteEyeAI": "ui/icon_alert.png",
    "spr_Drone": "ui/gun_rpg.png", "spr_Truck": "ui/gun_rpg.png", "spr_Helicopter": "ui/gun_rpg.png",
    "spr_TrainJeep": "ui/icon_alert.png", "spr_Boss": "ui/icon_trophy.png", "spr_ProtectedPlayer": "ui/gun_sniper.png"}


def instructions():
    fields = dict(INSTRUCTIONS, **PICTURES)
    fields.update({
        "InsText": At(IP + "/PicturePanel/InsText"), "BasicInsTex": At(IP + "/BasicPanel/BasicInsText"),
        "InsImg": At(IP + "/PicturePanel/InsImg"), "obj_PickRepresentation": At(IP + "/PicturePanel"),
        "obj_Fade": At(IP + "/Fade"), "obj_BasicIns": At(IP + "/BasicPanel"), "obj_ShootHand": At(IP + "/ShootHand"),
        "obj_RotateHand": At(IP + "/RotateHand"), "obj_MissionHand": At(IP + "/MissionHand"),
        "obj_PlayerDetails": At(IP + "/PlayerDetails")})
    hand = [img("ui/pointer.png", preserveAspect=True, raycastTarget=False)]

    def pointing(target, side):
        """A pointer that keeps beside `target` (found by name on any canvas), coming from `side`."""
        return hand + [("PointerFollow", {"str_Target": target, "from": list(side), "distance": 12.0})]
    return obj("Instructions", (0, 0), (0, 0), FULL, [group(1), ("InstructionsHandler", fields)], [
        obj("Fade", (0, 0), (0, 0), FULL, [img("", (0, 0, 0, 0.65))]),
        obj("BasicPanel", (0, -210), (760, 170), C, [img("ui/panel.png", (1, 1, 1, 0.95), **SLICED)], [
            obj("BasicInsText", (0, 20), (700, 110), C, [txt("", 26, False, (0.96, 0.96, 0.96, 1))]),
            button("Ok", "OK", (250, -55), (150, 56), "ui/button_amber.png")]),
        # Room for five lines: the scope's and the launcher's pages say how they are worked.
        obj("PicturePanel", (0, 0), (760, 480), C, [img("ui/panel.png", **SLICED)], [
            obj("InsImg", (0, 130), (240, 140), C, [img("", preserveAspect=True)]),
            obj("InsText", (0, -45), (700, 190), C, [txt("", 25, False, (0.96, 0.96, 0.96, 1))]),
            button("Ok", "OK", (0, -190), (180, 60), "ui/button_amber.png")]),
        # The pointers belong to the basics' pages, which show them one at a time; every other
        # page is the picture panel alone.
        obj("ShootHand", (500, -200), (96, 120), C, pointing("FireButton", (0, 1)), active=False),
        obj("RotateHand", (-200, -80), (96, 120), C, hand, active=False),
        obj("MissionHand", (560, 200), (96, 120), C, pointing("Pause", (-0.6, -1)), active=False),
        obj("PlayerDetails", (-340, 230), (460, 120), C, [img("ui/glow.png", (1, 0.85, 0.3, 0.6))], active=False)],
        active=False)


# ---- the completion, failure and pause pages ----------------------------------------------------
def completion_page():
    base = LC + "/Base"
    rows = base + "/BaseToMove/Summary"
    stars = [obj("Star%d" % (i + 1), (-110 + 110 * i, 140), (90, 90), C, [img("ui/star.png", (1, 0.85, 0.2, 1))],
                 [obj("Shine", (0, 0), (140, 140), C, [img("ui/glow.png", (1, 0.9, 0.4, 0.7))], active=False)], active=False)
             for i in range(3)]
    slots = [obj("StarSlot%d" % (i + 1), (-110 + 110 * i, 140), (90, 90), C, [img("ui/star_empty.png", (1, 1, 1, 0.5))])
             for i in range(3)]
    goals = obj("Base", (0, -40), (532, 300), C, [group(0), img("", (0, 0, 0, 0)), ("Mask", {"showMaskGraphic": False})], [
        obj("BaseToMove", (0, 0), (532, 300), C, [], [
            goal_row("Row1", (0, 80), 520), goal_row("Row2", (0, 10), 520), goal_row("Row3", (0, -60), 520),
            obj("Summary", (532, 0), (532, 300), C, [], summaries(105))])])
    fields = page_fields(LC)
    fields.update({"obj_Mission1": At(base + "/BaseToMove/Row1"), "obj_Mission2": At(base + "/BaseToMove/Row2"),
                   "obj_Mission3": At(base + "/BaseToMove/Row3"), "obj_Base": At(base),
                   "obj_BaseToMove": At(base + "/BaseToMove")})
    fields.update(summary_fields(rows))
    fields.update({"btn_Next": At(LC + "/Next"), "btn_Home": At(LC + "/Home"), "btn_Retry": At(LC + "/Retry"),
                   "btn_2xReward": At(LC + "/2X"), "_Stars": [At(LC + "/Star%d" % (i + 1)) for i in range(3)],
                   "obj_BottomBar": At(LC + "/BottomBar"),
                   "_BottomBarSliderAnimation": [At(LC + "/BottomBar/Slider%d" % i) for i in range(5)]})
    return obj("LevelComplete", (0, 0), (0, 0), FULL, [("LevelCompletedAnimationHandler", fields)],
               page_common("COMPLETED", (0.4, 0.95, 0.4, 1)) + slots + stars + [goals, bottom_bar(),
               button("Home", "Home", (-260, -150), (200, 70), icon="ui/icon_home.png"),
               button("Next", "Next", (0, -150), (200, 70), "ui/button_amber.png", icon="ui/icon_next.png"),
               button("Retry", "Retry", (260, -150), (200, 70), icon="ui/icon_retry.png"),
               button("2X", "2X Coins", (380, -40), (240, 70), "ui/button_amber.png", method="On2XRewardsVideo",
                      icon="ui/icon_video.png")], active=False)


def failure_page():
    base = LF + "/Base"
    fields = page_fields(LF)
    fields["obj_Base"] = At(base)
    fields.update(summary_fields(base))
    fields.update({"txt_FailedReason": At(LF + "/Reason"), "btn_Home": At(LF + "/Home"), "btn_Retry": At(LF + "/Retry"),
                   "btn_MoreGames": At(LF + "/MG")})
    return obj("LevelFail", (0, 0), (0, 0), FULL, [("LevelFailedAnimationHandler", fields)],
               page_common("FAILED", (1, 0.35, 0.3, 1)) + [
                   obj("Reason", (0, 160), (800, 50), C, [txt("", 28, False, GOLD)]),
                   obj("Base", (0, -10), (1000, 300), C, [group(0)], summaries(85)),
                   button("Home", "Home", (-260, -150), (200, 70), icon="ui/icon_home.png"),
                   button("Retry", "Retry", (0, -150), (200, 70), "ui/button_amber.png", icon="ui/icon_retry.png"),
                   button("MG", "More Games", (270, -150), (250, 70), icon="ui/icon_play.png"),
                   button("Video", "+500", (380, -40), (190, 64), "ui/button_amber.png", icon="ui/icon_video.png")],
               active=False)


def pause_page():
    fields = page_fields(PP)
    fields.update({"obj_Mission1": At(PP + "/Base/Row1"), "obj_Mission2": At(PP + "/Base/Row2"),
                   "obj_Mission3": At(PP + "/Base/Row3"), "obj_Base": At(PP + "/Base"), "obj_BottomBar": At(PP + "/BottomBar"),
                   "_BottomBarSliderAnimation": [At(PP + "/BottomBar/Slider%d" % i) for i in range(5)]})
    sounds = obj("Sounds", (-460, -150), (90, 90), C, [img("ui/circle.png", WHITE), on_click()], [
        obj("Icon", (0, 6), (52, 52), C, [img("ui/icon_sound_on.png", BUTTON_INK)]),
        obj("State", (0, -62), (160, 30), C, [txt("Sound On", 20, True)])])
    return obj("PausePage", (0, 0), (0, 0), FULL, [("PausePageAnimationHandler", fields)],
               page_common("PAUSED", GOLD) + [
                   obj("Base", (0, 20), (1000, 260), C, [group(0)],
                       [goal_row("Row1", (0, 70)), goal_row("Row2", (0, 0)), goal_row("Row3", (0, -70))]),
                   bottom_bar(),
                   button("Resume", "Resume", (0, -150), (220, 70), "ui/button_amber.png", icon="ui/icon_play.png"),
                   button("Home", "Home", (-260, -150), (200, 70), icon="ui/icon_home.png"),
                   button("Retry", "Retry", (240, -150), (200, 70), icon="ui/icon_retry.png"),
                   sounds,
                   button("MG", "More Games", (475, -150), (250, 64), icon="ui/icon_play.png"),
                   button("Video", "+500", (475, -64), (190, 60), "ui/button_amber.png", icon="ui/icon_video.png")],
               active=False)


def top_bar():
    def stat(name, icon, x):
        return obj(name, (x, 0), (200, 56), C, [img("ui/panel_dark.png", (0, 0, 0, 0.55), **DARK_SLICED)], [
            obj("Icon", (-70, 0), (44, 44), C, [img(icon)]), obj("Value", (20, 0), (140, 50), C, [txt("0", 28, True)])])
    script = ("TopBarScript", {"txt_StarCount": At(TB + "/Stars/Value"), "txt_MissionCount": At(TB + "/Missions/Value"),
                               "text_AvaliableHealth": At(TB + "/Lives/Value")})
    return obj("TopBar", (0, -36), (1280, 70), TOP, [script],
               [stat("Stars", "ui/star.png", -420), stat("Missions", "ui/icon_trophy.png", -200), stat("Lives", "ui/heart.png", 420)],
               active=False)


def hud_manager():
    fields = {
        "obj_LevelFailed": At(LF), "obj_ResumeLevel": At(R + "/ResumeLevel"), "obj_LevelComplete": At(LC),
        "obj_PausePage": At(PP), "obj_HUD": At(H), "obj_Instructions": At(IP),
        "img_MainPlayerLife": At(H + "/LifeFrame/LifeFill"), "img_ProtectPlayerLife": At(H + "/ProtectHUD/FriendFrame/FriendFill"),
        "obj_ProtectPlayerHUD": At(H + "/ProtectHUD"), "img_Portrait": At(H + "/PortraitFrame/Portrait"),
        "spr_Players": ["ui/heart.png", "ui/icon_lives.png"],
        "btn_2xReward": At(LC + "/2X"), "img_Sound": At(PP + "/Sounds/Icon"), "spr_SoundOn": "ui/icon_sound_on.png",
        "spr_SoundOff": "ui/icon_sound_off.png", "_SoundSte": At(PP + "/Sounds/State"), "obj_HeadShot": At(H + "/HeadShot"),
        "obj_Alert": At(H + "/Alert"), "obj_Reload": At(H + "/Reload"), "txt_Reload": At(H + "/Reload/ReloadText"),
        "obj_TopBar": At(TB)}
    refusal = ("MissionStartRefusal", {"obj_Panel": At(R + "/CannotStart"), "txt_Reason": At(R + "/CannotStart/Panel/Reason")})
    return obj("HUDManager", comps=[("InGameUIManager", fields), refusal,
                                    ("GameTimerHandler", {"txt_TimerText": At(H + "/TimerBack/TimerText")})])


def screens():
    # Expand: the HUD and pages fit whole in a portrait or 4:3 window instead of overlapping.
    root = Obj("MissionScreens").comp("Canvas", referenceResolution=[1280, 720], sortingOrder=10, expand=True)
    for piece in [hud_manager(), hud(), second_chance(), instructions(), pause_page(), completion_page(), failure_page(), top_bar(),
                  cannot_start()]:
        root.add(piece)
    return root


def main():
    print("wrote", write_template(
        "templates/RadarBlip.json", radar_blip(), generator=GENERATOR,
        comment="One enemy's marker on the HUD's radar; the radar's EnemyMapHandler copies it for each living enemy."))
    print("wrote", write_template(
        "templates/MissionScreens.json", screens(), generator=GENERATOR,
        comment="The mission's screens: HUD, second-chance pop-up, instruction pop-up, pause, completion and failure pages, "
                "with the HUD manager and the mission timer. Place one per mission scene; the star tracker is not part of it "
                "(it comes from the menu)."))


if __name__ == "__main__":
    main()
