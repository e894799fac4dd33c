#!/usr/bin/env bash
# Plays the game under the sanitizer build from stores holding each damaged value a hostile or
# unlucky user can leave (numbers at the ends of 32 bits, dates of 1900 and 2199, odd strings),
# and every shipped mission from a fresh store, and fails on any sanitizer report.
#
#   bash tools/checks/damaged_stores.sh [path/to/hardcover]   (default: build/dev/src/app/hardcover)
#
# Menu runs start like a new player (welcome gift, daily bonus, mission strip, gun page) and
# the bot plays the highest open mission. A run may end with the bot's exit code 3 where the
# damaged store opens a mission that has no layout yet; what this check fails on is a sanitizer
# report, a signal, a hang, or a shipped mission the bot does not win.
set -uo pipefail
cd "$(dirname "$0")/../.."
bin="${1:-build/dev/src/app/hardcover}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy
failed=0

# Each case: a name and the store's damaged keys as KEY=VALUE (a VALUE starting with ':' is
# stored as a string).
cases=(
  "coins-top TotalCoins_VoskGame=2147483647"
  "coins-bottom TotalCoins_VoskGame=-2147483648"
  "lives-top Health_VoskGame=2147483647"
  "lives-bottom Health_VoskGame=-2147483648"
  "lives-catch-up Health_VoskGame=-2147483648 UpdateEnergyTimer_Start=1 UpdateEnergyTimer=:1900-01-01_00:00:00"
  "streak-top CheckDailyBonusDays=2147483647 IsDailyBonusClaimed=1 CheckDailyBonus=:YESTERDAY"
  "streak-bottom CheckDailyBonusDays=-2147483648"
  "claimed-odd IsDailyBonusClaimed=5"
  "stars-top TotalStars_VoskGame=2147483647 LevelStars_VoskGame_1=2147483647"
  "stars-bottom TotalStars_VoskGame=-2147483648 LevelStars_VoskGame_1=-2147483648"
  "achievements-top CompletedAchievements=2147483647 Ach_Kill=2147483647 Ach_HeadShot=2147483647"
  "achievements-bottom CompletedAchievements=-2147483648 Ach_Kill=-2147483648"
  "unlocked-top UnlockedLevel_VoskGame=2147483647"
  "unlocked-zero UnlockedLevel_VoskGame=0"
  "unlocked-negative UnlockedLevel_VoskGame=-1"
  "selected-odd CurrentLevel_VoskGame=-5 SelectedAssault_Vosk=9 SelectedSniper_Vosk=-1 SelectedRPG_Vosk=2147483647"
  "upgrades-top AssalutGun_ReloadTime_1=2147483647 AssalutGun_Clip_1=2147483647 UnlockGunWithVideo_2=2147483647"
  "upgrades-bottom AssalutGun_ReloadTime_1=-2147483648 AssalutGun_Clip_1=-2147483648"
  "free-lives-far UpdateEnergyTimer_3hrFree=:2199-12-31_23:59:59 UpdateEnergyTimer_1hrFree=:2199-12-31_23:59:59"
  "timer-far UpdateEnergyTimer=:2199-12-31_23:59:59 UpdateEnergyTimer_Start=1 Health_VoskGame=3"
  "sound-odd SoundStatus_VoskGame=-2147483648"
  "ownership-odd UnlockedGun_Assault_Vosk=: UnlockedGun_Sniper_Vosk=:1 UnlockedGun_RPG_Vosk=:2147483647"
  "kinds-swapped TotalCoins_VoskGame=:lots Health_VoskGame=:ten UpdateEnergyTimer=7 CheckDailyBonus=3"
  "reward-key-odd RewardKey=2147483647"
)

sanitizer_report() { grep -qE 'ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer|SUMMARY: (Address|Undefined)' "$1"; }

# check NAME WANTED_CODES ARGS...: one headless run; fails on a sanitizer report, a signal, a
# hang, or an exit code outside WANTED_CODES (space-separated).
check() {
  local name="$1" wanted="$2"; shift 2
  local out="$work/$name.out"
  timeout 600 "$bin" --headless --no-draw --autoplay --quit-after-outcome --seed 3 \
    --clock "2030-06-01 12:00:00" "$@" >"$out" 2>&1
  local code=$?
  local verdict
  verdict="$(grep -o 'autoplay: [^"]*\|autoplay gave up: .*' "$out" | tail -1)"
  if sanitizer_report "$out"; then
    echo "FAIL  $name: sanitizer report"; grep -m5 -E 'ERROR|runtime error|SUMMARY' "$out"; failed=1
  elif [ "$code" -ge 124 ]; then
    echo "FAIL  $name: exit $code (hang or signal)"; failed=1
  elif ! [[ " $wanted " == *" $code "* ]]; then
    echo "FAIL  $name: exit $code (wanted $wanted): $(tail -2 "$out")"; failed=1
  else
    echo "ok    $name: exit $code ${verdict:+($verdict)}"
  fi
}

for m in 1 3 9; do
  check "mission-$m" "0" --mission "$m" --data-dir "$work/mission-$m"
done

yesterday="2030-05-31 00:00:00"
for c in "${cases[@]}"; do
  read -r name kvs <<<"$c"
  data="$work/$name"
  for kv in $kvs; do
    key="${kv%%=*}"; value="${kv#*=}"
    if [[ "$value" == :* ]]; then
      value="${value#:}"; value="${value//_/ }"; value="${value/YESTERDAY/$yesterday}"
      "$bin" --data-dir "$data" prefs set --string "$key" "$value" >/dev/null
    else
      "$bin" --data-dir "$data" prefs set "$key" "$value" >/dev/null
    fi
  done
  check "menus-$name" "0 3" --data-dir "$data"
  check "mission1-$name" "0 3" --mission 1 --data-dir "$data"
done

[ "$failed" = 0 ] && echo "damaged stores: no sanitizer report, every shipped mission won"
exit "$failed"
