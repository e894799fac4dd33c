# Writes content/data/star_records.json: the three star conditions of each of the 55 missions,
# chosen by the mission's kind, with targets that grow every five missions.
import json, os
CONTENT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
names = ["Assault Journey","The Hit-Man","Shanty Streets","Bomb Stopper","Tit For Tat","Real Savior","The Heavy Hands","The Chase Starts","Restless Guns","Data For Sure","Bodies Everywhere","Towards The Pain","The Height Attack","Stop Them All","Iron Mammoth","Towards Sand Storm","Welcome to Arab","Height Of Trust","Sweat Along Blood","Boom Boom","Noise For Peace","So Far To Go","Unity Helps Always","Killing For Living","Blood Alert","Calm After Storm","Big Bang","Being Undetected","More Targets","Say No To Die","The Red Sand","Mammoth Vs You","Choose To Live","Goliath Calls","Prepare Yourself","Towards the Dock","King's Strategy","Believe In Guns","Take It Away","No Mercy","Ready To Rage","Keep Triggering","No Way Out","Hard To Loose","Oh! Sniper Boy","Hide and Stealth","RPG Is The Answer","High Five With Bullets","Last Move","The Prototypes","For The Nation","End Begins","Here Comes Pain","Final Chase","Journey Continues"]
assault=[1,3,5,9,11,19,21,22,25,26,30,31,38,41,44,48,49,51,53]
sniper=[2,6,13,18,24,29,33,37,45,52]
boss=[15,32,35,42,50]
rpg=[7,14,20,23,27,40,43,47]
stealth=[4,10,17,28,39,46]
train=[8,12,16,34,36,54,55]
civilians={3,11,21,30,41,49}
protect={6,23,33}
def theme(m): return "slum" if m<=15 else ("city" if m<=35 else "dock")
place={"slum":"the slum","city":"the old city","dock":"the docks"}
recs=[]
for m in range(1,56):
    n=names[m-1]; p=place[theme(m)]; step=(m-1)//5  # difficulty grows every five missions
    r={"mission":m,"comment":n,"Star1Condition":"CompleteLevel"}
    if m in assault:
        kills=6+2*step if m>1 else 6
        if m in civilians:
            r.update(Star2Condition="DontHarmCivilian",Star3Condition="KillEnemiesCount",i_TargetEnemiesToKill=kills,
                     str_CompleteLevelDescription=f"Clear the streets of {p} without hitting a civilian")
        elif m%3==0:
            r.update(Star2Condition="KillEnemiesCount",Star3Condition="HeadShots",i_TargetEnemiesToKill=kills,i_TargetHeadShot=2+step//2,
                     str_CompleteLevelDescription=f"Fight your way through {p}")
        elif m%3==1:
            r.update(Star2Condition="KillEnemiesCount",Star3Condition="HealthPercentage",i_TargetEnemiesToKill=kills,i_TargetHealthInPercentage=50 if m==1 else min(40+2*step,70),
                     str_CompleteLevelDescription="Push through the slum to the last cover" if m==1 else f"Take every cover point in {p}")
        else:
            r.update(Star2Condition="Accuracy",Star3Condition="TimeToComplete",i_TargetAccuracyInPercentage=min(30+2*step,55),i_TargetTimeInSec=max(240-6*step,170),
                     str_CompleteLevelDescription=f"Break the ambush in {p}")
    elif m in sniper:
        if m in protect:
            r.update(Star2Condition="HealthPercentage",Star3Condition="HeadShots",i_TargetHealthInPercentage=50,i_TargetHeadShot=3+step//2,
                     str_CompleteLevelDescription="Cover your partner until he is safe")
        else:
            r.update(Star2Condition="HeadShots",Star3Condition="BulletsCount",i_TargetHeadShot=3+step//2,i_TargetBulletCount=max(20-step,12),
                     str_CompleteLevelDescription=f"Pick off the targets across {p}")
    elif m in rpg:
        if m in protect:
            r.update(Star2Condition="HealthPercentage",Star3Condition="KillEnemiesCount",i_TargetHealthInPercentage=50,i_TargetEnemiesToKill=5+step,
                     str_CompleteLevelDescription="Keep the convoy alive with the launcher")
        else:
            r.update(Star2Condition="KillEnemiesCount",Star3Condition="TimeToComplete",i_TargetEnemiesToKill=5+step,i_TargetTimeInSec=max(200-5*step,150),
                     str_CompleteLevelDescription=f"Bring down the heavy machines over {p}")
    elif m in stealth:
        r.update(Star2Condition="NoRetry",Star3Condition="TimeToComplete",i_TargetTimeInSec=max(180-5*step,130),
                 str_CompleteLevelDescription=f"Reach the target in {p} unseen")
    elif m in train:
        r.update(Star2Condition="KillEnemiesCount",Star3Condition="HealthPercentage",i_TargetEnemiesToKill=6+step,i_TargetHealthInPercentage=min(40+2*step,60),
                 str_CompleteLevelDescription="Hold the train until the end of the line")
    elif m in boss:
        r.update(Star2Condition="HealthPercentage",Star3Condition="TimeToComplete",i_TargetHealthInPercentage=min(35+2*step,55),i_TargetTimeInSec=max(300-8*step,220),
                 str_CompleteLevelDescription=f"Destroy the giant that guards {p}")
    else:
        raise SystemExit(f"mission {m} has no kind")
    recs.append(r)
out={"comment":"Star conditions of the 55 missions, index = mission - 1. Conditions by name: CompleteLevel, HeadShots, TimeToComplete, HealthPercentage, BulletsCount, Accuracy, KillEnemiesCount, DontHarmCivilian, NoRetry. Each mission names three different conditions.","format":1,"records":recs}
s=json.dumps(out,indent=1,ensure_ascii=False)
open(os.path.join(CONTENT, "data/star_records.json"),"w").write(s+"\n")
print(len(recs))
