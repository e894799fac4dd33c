# Writes content/templates/MissionScreens.json: the HUD, pop-ups, pause and result pages of a mission.
# Run from anywhere: python3 tools/content/make_mission_screens.py
import json, os
CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
R="/MissionScreens"
def obj(name, pos=(0,0), size=None, anchor=None, comps=None, children=None, active=True, scale=None, pivot=None):
    o={"name":name}
    if not active: o["active"]=False
    t={"position":[pos[0],pos[1],0]}
    if scale is not None: t["scale"]=[scale,scale,1]
    o["transform"]=t
    cs=[]
    if size is not None or anchor is not None or pivot is not None:
        f={}
        if anchor is not None: f["anchorMin"]=list(anchor[0]); f["anchorMax"]=list(anchor[1])
        if size is not None: f["sizeDelta"]=list(size)
        if pivot is not None: f["pivot"]=list(pivot)
        cs.append({"type":"RectTransform","fields":f})
    cs+= comps or []
    if cs: o["components"]=cs
    if children: o["children"]=children
    return o
C=((0.5,0.5),(0.5,0.5)); FULL=((0,0),(1,1))
def img(sprite="", color=(1,1,1,1), **extra):
    f={"color":list(color)}
    if sprite: f["sprite"]=sprite
    f.update(extra)
    return {"type":"Image","fields":f}
def txt(text, size=28, bold=False, color=(1,1,1,1), align=4):
    return {"type":"Text","fields":{"text":text,"fontSize":size,"fontStyle":1 if bold else 0,"color":list(color),"alignment":align,"raycastTarget":False,"shadowColor":[0,0,0,0.6],"shadowOffset":[2,-2]}}
def group(alpha=1.0): return {"type":"CanvasGroup","fields":{"alpha":alpha}}
HM=R+"/HUDManager"
def button(name, label, pos, size=(220,70), sprite="ui/button.png", method="OnButtonClick", icon=None, target=HM, anchor=C):
    ch=[]
    # White buttons carry dark ink; white on white would not read.
    ink=(0.16,0.19,0.24,1) if sprite=="ui/button.png" else (1,1,1,1)
    if icon: ch.append(obj("Icon",(-size[0]/2+34,0),(44,44),C,[img(icon,ink)]))
    if label:
        t=txt(label,26,True,ink)
        if sprite=="ui/button.png": t["fields"]["shadowColor"]=[0,0,0,0]
        ch.append(obj("Label",(18 if icon else 0,0),(size[0]-20,size[1]),C,[t]))
    return obj(name,pos,size,anchor,[img(sprite,imageType=1,sliceBorder=[24,24,24,24]),{"type":"Button","fields":{"onClick":[{"target":target,"method":method}]}}],ch)
def row(name,pos,width=760):
    return obj(name,pos,(width,54),C,[group(0)],[
        obj("Marks",(-width/2+26,0),(44,44),C,[],[obj("Tick",(0,0),(44,44),C,[img("ui/star.png",(0.35,0.9,0.35,1))]),
                                         obj("Cross",(0,0),(40,40),C,[img("ui/icon_close.png",(0.95,0.3,0.25,1))],active=False)]),
        obj("Line",(30,0),(width-80,50),C,[txt("",22,False,(1,1,1,1),3)])])
def summary(name,label,pos):
    return obj(name,pos,(460,56),C,[group(0)],[obj("Label",(-90,0),(260,50),C,[txt(label,26,False,(0.85,0.85,0.85,1),5)]),
                                              obj("Value",(140,0),(180,50),C,[txt("0",30,True,(1,0.85,0.3,1),3)])])
def bottom_bar(prefix, buttons):
    sliders=[obj(f"Slider{i}",(-120+60*i,-24),(40,8),C,[img("ui/panel.png",(1,0.8,0.25,1))]) for i in range(5)]
    return obj("BottomBar",(0,-420),(1280,140),((0.5,0.5),(0.5,0.5)),[img("ui/panel_dark.png",(0,0,0,0.55))],sliders+buttons)

hud=obj("HUD",(0,0),(0,0),FULL,[],[
    obj("PortraitFrame",(80,-70),(96,96),((0,1),(0,1)),[img("ui/circle.png",(0.15,0.18,0.2,0.9))],[
        obj("Portrait",(0,0),(80,80),C,[img("ui/icon_lives.png")])]),
    obj("LifeFrame",(300,-60),(300,30),((0,1),(0,1)),[img("ui/bar_frame.png")],[
        obj("LifeFill",(0,0),(292,22),C,[img("ui/bar_fill.png",(0.85,0.2,0.2,1),imageType=2,fillMethod=0,fillOrigin=0,fillAmount=1.0)])]),
    obj("LifeLabel",(220,-92),(140,24),((0,1),(0,1)),[txt("HEALTH",18,True,(1,1,1,0.8),3)]),
    obj("TimerBack",(0,-46),(180,56),((0.5,1),(0.5,1)),[img("ui/panel_dark.png",(0,0,0,0.5),imageType=1,sliceBorder=[16,16,16,16])],[
        obj("TimerText",(0,0),(170,50),C,[txt("00:00",34,True)])]),
    button("Pause","",(-60,-60),(80,80),"ui/circle.png",icon=None,anchor=((1,1),(1,1))),
    obj("HeadShot",(0,160),(360,80),C,[group(0)],[
        obj("Icon",(-130,0),(64,64),C,[img("ui/icon_headshot.png")]),
        obj("Label",(40,0),(260,70),C,[txt("HEAD SHOT!",36,True,(1,0.3,0.2,1))])]),
    obj("Alert",(0,110),(320,70),C,[group(0)],[
        obj("Icon",(-110,0),(56,56),C,[img("ui/icon_alert.png")]),
        obj("Label",(40,0),(220,60),C,[txt("SPOTTED!",32,True,(1,0.8,0.1,1))])]),
    obj("Reload",(0,-120),(300,50),C,[group(0)],[obj("ReloadText",(0,0),(300,50),C,[txt("",28,True,(1,1,1,1))])]),
    obj("ProtectHUD",(300,-130),(300,26),((0,1),(0,1)),[],[
        obj("FriendFrame",(0,0),(300,26),C,[img("ui/bar_frame.png")],[
            obj("FriendFill",(0,0),(292,18),C,[img("ui/bar_fill.png",(0.25,0.6,0.95,1),imageType=2,fillMethod=0,fillOrigin=0,fillAmount=1.0)])])],active=False),
])
# the Pause button carries its icon
hud["children"][4]["children"]=[obj("Icon",(0,0),(48,48),C,[img("ui/icon_pause.png")])]

resume=obj("ResumeLevel",(0,0),(0,0),FULL,[img("",(0,0,0,0.7))],[
    obj("Panel",(0,0),(640,360),C,[img("ui/panel.png",imageType=1,sliceBorder=[24,24,24,24])],[
        obj("Title",(0,120),(600,60),C,[txt("SECOND CHANCE",40,True,(1,0.85,0.3,1))]),
        obj("Text",(0,30),(560,100),C,[txt("Watch a short video and jump back into the fight.",26)]),
        button("Save","Watch Video",(-130,-100),(240,76),"ui/button_amber.png",icon="ui/icon_video.png"),
        button("Cancel","No Thanks",(130,-100),(240,76))])],active=False)

INS={"_Shoot":"Hold the fire button on the right to leave cover and shoot. Let go to duck back behind cover.",
     "_Rotate":"Drag on the left side of the screen to turn and put the crosshair on your enemies.",
     "_Missions":"Every mission has three goals. Meet them all to earn three stars.",
     "_Health":"This is your health. Stay behind cover to dodge enemy fire: if it runs out, the mission is lost.",
     "_NormalAI":"Soldiers run from cover to cover and shoot back. A shot to the head takes them down at once.",
     "_Civilians":"Civilians are caught in the fight. Do not shoot them.",
     "_GreenPoint":"Walk to the green points to move on without being seen.",
     "_PinkPoint":"Pink points are hiding spots: wait there until the guard looks away.",
     "_WhiteEyeAI":"Guards with white eyes are watching. If one sees you, the mission is lost.",
     "_Drone":"Drones hunt from the air. Shoot them before they lock on.",
     "_Truck":"Trucks bring more soldiers. Blow them up before they reach you.",
     "_Helicopter":"Helicopters circle overhead. Hit them hard and fast.",
     "_TrainJeep":"Jeeps chase the train. Stop them before their gunners open fire.",
     "_Boss":"The armoured giant takes many hits. Keep moving your aim and keep firing.",
     "_ProtectPlayer":"Keep your partner alive. If his health runs out, the mission is lost."}
SPR={"spr_Shoot":"ui/icon_crosshair.png","spr_Rotate":"ui/icon_crosshair.png","spr_Missions":"ui/star.png","spr_Health":"ui/heart.png",
     "spr_NormalAI":"ui/icon_headshot.png","spr_Civilians":"ui/icon_alert.png","spr_GreenPoint":"ui/circle.png","spr_PinkPoint":"ui/circle.png",
     "spr_WhiteEyeAI":"ui/icon_alert.png","spr_Drone":"ui/icon_alert.png","spr_Truck":"ui/icon_alert.png","spr_Helicopter":"ui/icon_alert.png",
     "spr_TrainJeep":"ui/icon_alert.png","spr_Boss":"ui/icon_trophy.png","spr_ProtectedPlayer":"ui/icon_lives.png"}
IP=R+"/Instructions"
insf=dict(INS); insf.update(SPR)
insf.update({"InsText":IP+"/PicturePanel/InsText","BasicInsTex":IP+"/BasicPanel/BasicInsText","InsImg":IP+"/PicturePanel/InsImg",
    "obj_PickRepresentation":IP+"/PicturePanel","obj_Fade":IP+"/Fade","obj_BasicIns":IP+"/BasicPanel","obj_ShootHand":IP+"/ShootHand",
    "obj_RotateHand":IP+"/RotateHand","obj_MissionHand":IP+"/MissionHand","obj_PlayerDetails":IP+"/PlayerDetails"})
instructions=obj("Instructions",(0,0),(0,0),FULL,[group(1),{"type":"InstructionsHandler","fields":insf}],[
    obj("Fade",(0,0),(0,0),FULL,[img("",(0,0,0,0.65))]),
    obj("BasicPanel",(0,-210),(760,170),C,[img("ui/panel.png",(1,1,1,0.95),imageType=1,sliceBorder=[24,24,24,24])],[
        obj("BasicInsText",(0,20),(700,110),C,[txt("",26,False,(0.96,0.96,0.96,1))]),
        button("Ok","OK",(250,-55),(150,56),"ui/button_amber.png")]),
    obj("PicturePanel",(0,0),(760,460),C,[img("ui/panel.png",imageType=1,sliceBorder=[24,24,24,24])],[
        obj("InsImg",(0,70),(200,200),C,[img("",preserveAspect=True)]),
        obj("InsText",(0,-100),(700,110),C,[txt("",26,False,(0.96,0.96,0.96,1))]),
        button("Ok","OK",(0,-190),(180,60),"ui/button_amber.png")]),
    obj("ShootHand",(500,-200),(90,90),C,[img("ui/circle.png",(1,0.85,0.3,0.9))]),
    obj("RotateHand",(-200,-80),(90,90),C,[img("ui/circle.png",(1,0.85,0.3,0.9))]),
    obj("MissionHand",(560,200),(90,90),C,[img("ui/circle.png",(1,0.85,0.3,0.9))]),
    obj("PlayerDetails",(-340,230),(460,120),C,[img("ui/glow.png",(1,0.85,0.3,0.6))])],active=False)

def page_common(P, heading, heading_color):
    return [
        obj("BgParent",(0,0),(0,0),FULL,[group(0),img("",(0,0,0,0.55))],[
            obj("Bg",(0,20),(1000,600),C,[img("ui/panel_dark.png",(1,1,1,0.9),imageType=1,sliceBorder=[24,24,24,24])])]),
        obj("Title",(0,266),(420,70),C,[img("ui/panel.png",(1,1,1,1),imageType=1,sliceBorder=[24,24,24,24])],[
            obj("Text",(0,0),(400,64),C,[txt("MISSION",42,True,(0.12,0.12,0.14,1))])]),
        obj("Completed",(0,205),(600,60),C,[txt(heading,44,True,heading_color)]),
        obj("Particle",(0,280),(10,10),C,[],active=False),
    ]
# completion page
LC=R+"/LevelComplete"
BASE=LC+"/Base"
lc_children=page_common(LC,"COMPLETED",(0.4,0.95,0.4,1))
stars=[obj(f"Star{i+1}",(-110+110*i,140),(90,90),C,[img("ui/star.png",(1,0.85,0.2,1))],[obj("Shine",(0,0),(140,140),C,[img("ui/glow.png",(1,0.9,0.4,0.7))],active=False)],active=False) for i in range(3)]
lc_children+= [obj(f"StarSlot{i+1}",(-110+110*i,140),(90,90),C,[img("ui/star_empty.png",(1,1,1,0.5))]) for i in range(3)] + stars
lc_children.append(obj("Base",(0,-40),(532,300),C,[group(0),img("",(0,0,0,0)),{"type":"Mask","fields":{"showMaskGraphic":False}}],[
    obj("BaseToMove",(0,0),(532,300),C,[],[
        row("Row1",(0,80),520),row("Row2",(0,10),520),row("Row3",(0,-60),520),
        obj("Summary",(532,0),(532,300),C,[],[summary("TimeRow","Time :",(0,105)),summary("HeadShotRow","Head Shots :",(0,40)),
            summary("AccuracyRow","Accuracy :",(0,-25)),summary("RewardsRow","Rewards :",(0,-90))])])]))
lc_children.append(bottom_bar(LC,[]))
lc_children+= [button("Home","Home",(-260,-150),(200,70),icon="ui/icon_home.png"),button("Next","Next",(0,-150),(200,70),"ui/button_amber.png",icon="ui/icon_next.png"),
    button("Retry","Retry",(260,-150),(200,70),icon="ui/icon_retry.png"),
    button("2X","2X Coins",(380,-40),(240,70),"ui/button_amber.png",method="On2XRewardsVideo",icon="ui/icon_video.png")]
SUM=BASE+"/BaseToMove/Summary"
lcf={"obj_BgParent":LC+"/BgParent","obj_Bg":LC+"/BgParent/Bg","obj_Mission":LC+"/Title","obj_Completed":LC+"/Completed","obj_Particle":LC+"/Particle",
     "obj_Mission1":BASE+"/BaseToMove/Row1","obj_Mission2":BASE+"/BaseToMove/Row2","obj_Mission3":BASE+"/BaseToMove/Row3","obj_Base":BASE,"obj_BaseToMove":BASE+"/BaseToMove",
     "obj_TimeRow":SUM+"/TimeRow","obj_HeadShotRow":SUM+"/HeadShotRow","obj_AccuracyRow":SUM+"/AccuracyRow","obj_RewardsRow":SUM+"/RewardsRow",
     "txt_Time":SUM+"/TimeRow/Value","txt_HeadShotLabel":SUM+"/HeadShotRow/Label","txt_HeadShot":SUM+"/HeadShotRow/Value","txt_Accuracy":SUM+"/AccuracyRow/Value","txt_Rewards":SUM+"/RewardsRow/Value",
     "btn_Next":LC+"/Next","btn_Home":LC+"/Home","btn_Retry":LC+"/Retry","btn_2xReward":LC+"/2X",
     "_Stars":[LC+f"/Star{i+1}" for i in range(3)],"obj_BottomBar":LC+"/BottomBar","_BottomBarSliderAnimation":[LC+f"/BottomBar/Slider{i}" for i in range(5)]}
lc=obj("LevelComplete",(0,0),(0,0),FULL,[{"type":"LevelCompletedAnimationHandler","fields":lcf}],lc_children,active=False)
# failure page
LF=R+"/LevelFail"
FB=LF+"/Base"
lf_children=page_common(LF,"FAILED",(1,0.35,0.3,1))
lf_children.append(obj("Reason",(0,160),(800,50),C,[txt("",28,False,(1,0.85,0.3,1))]))
lf_children.append(obj("Base",(0,-10),(1000,300),C,[group(0)],[summary("TimeRow","Time :",(0,85)),summary("HeadShotRow","Head Shots :",(0,20)),
    summary("AccuracyRow","Accuracy :",(0,-45)),summary("RewardsRow","Rewards :",(0,-110))]))
lf_children+= [button("Home","Home",(-260,-150),(200,70),icon="ui/icon_home.png"),button("Retry","Retry",(0,-150),(200,70),"ui/button_amber.png",icon="ui/icon_retry.png"),
    button("MG","More Games",(270,-150),(250,70),icon="ui/icon_play.png"),
    button("Video","+500",(380,-40),(190,64),"ui/button_amber.png",icon="ui/icon_video.png")]
lff={"obj_BgParent":LF+"/BgParent","obj_Bg":LF+"/BgParent/Bg","obj_Mission":LF+"/Title","obj_Completed":LF+"/Completed","obj_Particle":LF+"/Particle","obj_Base":FB,
     "obj_TimeRow":FB+"/TimeRow","obj_HeadShotRow":FB+"/HeadShotRow","obj_AccuracyRow":FB+"/AccuracyRow","obj_RewardsRow":FB+"/RewardsRow",
     "txt_Time":FB+"/TimeRow/Value","txt_HeadShotLabel":FB+"/HeadShotRow/Label","txt_HeadShot":FB+"/HeadShotRow/Value","txt_Accuracy":FB+"/AccuracyRow/Value","txt_Rewards":FB+"/RewardsRow/Value",
     "txt_FailedReason":LF+"/Reason","btn_Home":LF+"/Home","btn_Retry":LF+"/Retry","btn_MoreGames":LF+"/MG"}
lf=obj("LevelFail",(0,0),(0,0),FULL,[{"type":"LevelFailedAnimationHandler","fields":lff}],lf_children,active=False)
# pause page
PP=R+"/PausePage"
pp_children=page_common(PP,"PAUSED",(1,0.85,0.3,1))
pp_children.append(obj("Base",(0,20),(1000,260),C,[group(0)],[row("Row1",(0,70)),row("Row2",(0,0)),row("Row3",(0,-70))]))
pp_children.append(bottom_bar(PP,[]))
pp_children+= [button("Resume","Resume",(0,-150),(220,70),"ui/button_amber.png",icon="ui/icon_play.png"),button("Home","Home",(-260,-150),(200,70),icon="ui/icon_home.png"),
    button("Retry","Retry",(240,-150),(200,70),icon="ui/icon_retry.png"),
    obj("Sounds",(-460,-150),(90,90),C,[img("ui/circle.png",(1,1,1,1)),{"type":"Button","fields":{"onClick":[{"target":HM,"method":"OnButtonClick"}]}}],[
        obj("Icon",(0,6),(52,52),C,[img("ui/icon_sound_on.png",(0.16,0.19,0.24,1))]),obj("State",(0,-62),(160,30),C,[txt("Sound On",20,True)])]),
    button("MG","More Games",(475,-150),(250,64),icon="ui/icon_play.png"),
    button("Video","+500",(475,-64),(190,60),"ui/button_amber.png",icon="ui/icon_video.png")]
ppf={"obj_BgParent":PP+"/BgParent","obj_Bg":PP+"/BgParent/Bg","obj_Mission":PP+"/Title","obj_Completed":PP+"/Completed","obj_Particle":PP+"/Particle",
     "obj_Mission1":PP+"/Base/Row1","obj_Mission2":PP+"/Base/Row2","obj_Mission3":PP+"/Base/Row3","obj_Base":PP+"/Base",
     "obj_BottomBar":PP+"/BottomBar","_BottomBarSliderAnimation":[PP+f"/BottomBar/Slider{i}" for i in range(5)]}
pp=obj("PausePage",(0,0),(0,0),FULL,[{"type":"PausePageAnimationHandler","fields":ppf}],pp_children,active=False)

H=R+"/HUD"
hmf={"obj_LevelFailed":R+"/LevelFail","obj_ResumeLevel":R+"/ResumeLevel","obj_LevelComplete":R+"/LevelComplete","obj_PausePage":R+"/PausePage",
     "obj_HUD":H,"obj_Instructions":R+"/Instructions","img_MainPlayerLife":H+"/LifeFrame/LifeFill","img_ProtectPlayerLife":H+"/ProtectHUD/FriendFrame/FriendFill",
     "obj_ProtectPlayerHUD":H+"/ProtectHUD","img_Portrait":H+"/PortraitFrame/Portrait","spr_Players":["ui/heart.png","ui/icon_lives.png"],
     "btn_2xReward":R+"/LevelComplete/2X","img_Sound":PP+"/Sounds/Icon","spr_SoundOn":"ui/icon_sound_on.png","spr_SoundOff":"ui/icon_sound_off.png",
     "_SoundSte":PP+"/Sounds/State","obj_HeadShot":H+"/HeadShot","obj_Alert":H+"/Alert","obj_Reload":H+"/Reload","txt_Reload":H+"/Reload/ReloadText"}
TB=R+"/TopBar"
def stat(name,icon,x):
    return obj(name,(x,0),(200,56),C,[img("ui/panel_dark.png",(0,0,0,0.55),imageType=1,sliceBorder=[16,16,16,16])],[
        obj("Icon",(-70,0),(44,44),C,[img(icon)]),obj("Value",(20,0),(140,50),C,[txt("0",28,True)])])
topbar=obj("TopBar",(0,-36),(1280,70),((0.5,1),(0.5,1)),[{"type":"TopBarScript","fields":{"txt_StarCount":TB+"/Stars/Value","txt_MissionCount":TB+"/Missions/Value","text_AvaliableHealth":TB+"/Lives/Value"}}],
    [stat("Stars","ui/star.png",-420),stat("Missions","ui/icon_trophy.png",-200),stat("Lives","ui/heart.png",420)],active=False)
hmf["obj_TopBar"]=TB
root={"name":"MissionScreens","components":[
        {"type":"Canvas","fields":{"referenceResolution":[1280,720],"sortingOrder":10}}],
      "children":[obj("HUDManager",(0,0),None,None,[{"type":"InGameUIManager","fields":hmf},
                                                    {"type":"GameTimerHandler","fields":{"txt_TimerText":H+"/TimerBack/TimerText"}}]),
                  hud,resume,instructions,pp,lc,lf,topbar]}
doc={"comment":"The mission's screens: HUD, second-chance pop-up, instruction pop-up, pause, completion and failure pages, with the HUD manager and the mission timer. Place one per mission scene; the star tracker is not part of it (it comes from the menu).","format":1,"object":root}
open(os.path.join(CONTENT, "templates/MissionScreens.json"),"w").write(json.dumps(doc,indent=1)+"\n")
print("ok")
