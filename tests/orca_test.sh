#!/usr/bin/env bash
# Starts the real program under Xvfb with the desktop's own screen reader, Orca, goes round the window from
# the keyboard as a blind user does, and checks at each step what Orca says, read from its debug log.
# The desktop is a new user's, with its accessibility setting off until Orca turns it on as it starts;
# FIRST says which of the two starts first (kelbast, the default, or orca).
# Usage: orca_test.sh KELBAST LISTINGS CREDIT-TEXT OUTPUT-DIRECTORY (where Orca's log is left) [FIRST]
set -euo pipefail
kelbast=$1 listings=$2 credit=$3 out=$4 first=${5:-kelbast}
mkdir -p "$out"
# shellcheck source=../script/lib/xsession.sh
source "$(dirname "$0")/../script/lib/xsession.sh"
needs orca script
start_x_session
# The launcher holds the desktop's settings in memory: a new user's, and what Orca turns on stays there.
GSETTINGS_BACKEND=memory start_accessibility_bus
# As on a user's desktop, Qt's bridge follows the desktop's setting alone.
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# The window at its design size, as the boxes' lines were laid out.
echo "Xft.dpi: 120" | xrdb -merge
split_listings "$listings"

# Orca as a new user's: its settings, and the desktop's it changes (dconf's, through the session bus), in
# the test's own home, which the session has from its start.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
# No speech server and no sound: Orca logs what it would say all the same. Left to itself, the speech
# library starts a speech server for Orca, and Orca waited on it at start for longer than the test does.
echo DisableAutoSpawn >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"

start_kelbast() {
  "$kelbast" >"$work/kelbast.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(find_window) || fail "no window called Kelbast: $(cat "$work/kelbast.log")"
}
[ "$first" = orca ] || start_kelbast

# Orca writes its log through a buffer, line by line only to a terminal: it is given one, whose output
# `script` copies to the log as it comes. Orca refuses to start beside another Orca of the same user, and
# a person's own screen reader must not be disturbed: where the system allows it, this one runs in a process
# namespace of its own, where it sees no other, and ends with it.
log="$work/orca.log"
orca=(script --quiet --flush --command "orca --debug-file=/dev/tty" "$log")
find_pid_namespace
"${pid_namespace[@]}" "${orca[@]}" </dev/null >/dev/null 2>&1 &
reader=$!
disown "$reader"  # its end by a kill is no news
# Ended for certain, even where Orca is stuck: unshare holds back the plain signal to end, and killed, it
# takes all of Orca's processes with it. Orca's log is kept whatever the outcome: it tells what Orca made
# of each event.
# shellcheck disable=SC2016 # expanded at exit
at_exit 'kill -KILL "$reader" 2>/dev/null; tr -d "\r" <"$log" >"$out/orca.log" 2>/dev/null'
# Without a namespace, Orca sees a screen reader the user already runs and will not start beside it: the
# test is skipped rather than stop or replace the user's.
if [ ${#pid_namespace[@]} -eq 0 ]; then
  spoke_or_refused() { grep -qE "SPEECH OUTPUT|already running" "$log" 2>/dev/null; }
  wait_for_seconds 30 spoke_or_refused || true
  if has_ended "$reader" && grep -q "already running" "$log"; then
    echo "skipped: Orca will not start beside the screen reader already running, and no process namespace can" \
      "be had here to keep them apart"
    exit 77
  fi
fi
if [ "$first" = orca ]; then
  # Kelbast comes once Orca has turned the desktop's accessibility on.
  accessibility_on() {
    dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.freedesktop.DBus.Properties.Get \
      string:org.a11y.Status string:IsEnabled | grep -q 'boolean true'
  }
  wait_for_seconds 30 accessibility_on || fail "Orca did not turn the desktop's accessibility on"
  start_kelbast
fi

# What Orca has said so far, one utterance a line, as it logs them: SPEECH OUTPUT: 'text' and its voice
# (Orca 43 logs the voice of the words a deletion removed in a list, straight after the text).
# Orca 48 logs a line of text with its newline, and the rest of the entry on an indented line after it; text
# of several lines goes on so in both. An entry is read as one line, each line break in it a space.
speech() {
  [ -e "$log" ] || return 0
  tr -d '\r' <"$log" |
    awk '/^[ \t]/ { line = $0; sub(/^[ \t]+/, "", line); entry = entry (entry ~ / $/ ? "" : " ") line; next }
         { if (NR > 1) print entry; entry = $0 }
         END { if (NR > 0) print entry }' |
    sed -nE "s/.*SPEECH OUTPUT: '(.*)'( voice=[a-z_]+)? ?(\[?\{.*\}\]?)?\$/\1/p"
}
# Whether Orca has logged nothing for half a second.
quiet() {
  local before
  before=$(wc -c <"$log")
  sleep 0.5
  [ "$(wc -c <"$log")" = "$before" ]
}
# Whether everything said after the first $1 utterances holds each of the phrases that follow, each within
# one utterance. A " … " in a phrase stands for any words there. A phrase that begins with = must be said as
# a whole utterance (but for blanks at its end), not within one.
said() {
  local heard phrase
  heard=$(speech | tail -n +$(($1 + 1)))
  shift
  for phrase in "$@"; do
    case $phrase in
      =*)
        awk '{ sub(/[[:space:]]+$/, ""); print }' <<<"$heard" | grep -qxF -- "${phrase#=}" || return 1
        continue
        ;;
    esac
    awk -v phrase="$phrase" '
      BEGIN { parts = split(phrase, part, / … /) }
      {
        rest = $0
        for (i = 1; i <= parts; i++) {
          at = index(rest, part[i])
          if (at == 0) next
          rest = substr(rest, at + length(part[i]))
        }
        found = 1
        exit
      }
      END { exit !found }' <<<"$heard" || return 1
  done
}
# Presses a key as a person does, a modifier held down a moment before the key and after it: pressed all at
# once, the modifier's release can reach Orca before the key's, which Orca then takes for one without it.
# Orca also judges what a caret's move was by the last key it has seen, so the modifier stays down until
# Orca has said what the key did (`let_go`): let go sooner, a move Orca comes to late reads as the key's
# without the modifier (Ctrl+End as End).
held=""
press() {
  local keys=$1 modifier=""
  case $keys in *+*) modifier=${keys%%+*} keys=${keys#*+} ;; esac
  if [ -n "$modifier" ]; then
    xdotool keydown "$modifier" sleep 0.1 key "$keys"
    held=$modifier
  else
    xdotool key "$keys"
  fi
}
let_go() {
  [ -z "$held" ] || xdotool keyup "$held"
  held=""
}
# One step: a key (none for the start) and what Orca must say after it. Waits until it has, for up to ten
# seconds (thirty for Orca's start), and then until Orca falls quiet, so that the next key meets a screen
# reader at rest.
step() {
  local key=$1 spoken deadline=$((SECONDS + 10))
  shift
  # Orca's greeting may be over before the test gets here: the start counts everything Orca has said.
  spoken=0
  if [ -n "$key" ]; then spoken=$(speech | wc -l); else deadline=$((SECONDS + 30)); fi
  [ -z "$key" ] || press "$key"
  until said "$spoken" "$@"; do
    [ "$SECONDS" -lt "$deadline" ] ||
      fail "${key:-start}: Orca said $(heard_since "$spoken"), not all of: $(printf '"%s" ' "$@")"
    sleep 0.1
  done
  wait_for quiet || fail "${key:-start}: Orca did not fall quiet"
  let_go
  echo "ok: ${key:-start}: $(heard_since "$spoken")"
}
# The utterances after the first $1, each in quotes, on one line.
heard_since() { speech | tail -n +$(($1 + 1)) | sed 's/.*/"&"/' | paste -sd ' '; }

# Each control as Orca names it: its name and its role, in the words the accessibility library has for the
# role ("push button" up to Debian 12's, "button" after). The panel is named alone (ui/form1_definition.cpp),
# as Orca 48 speaks a panel's description between its name and its role each time the focus comes into it.
role() { "$(dirname "$0")/a11y.py" role "$1"; }
memo1="Explanation and tested arrangements $(role text)" memo2="Solutions $(role text)"
button="SearchBtn $(role push_button)" panel="Puzzle $(role panel)" link="$credit $(role link)"
first=$(sed -n 2p "$work/tested.txt") last=$(tail -n 1 "$work/tested.txt")
# Memo2's caret ends after its last line, a separator, which Orca speaks as a count of its one character:
# by its name ("dash") where Orca 43 has one, as itself where Orca 48 leaves names to the speech server.
separator=$(tail -n 1 "$work/solutions.txt" | tr -d ' ')
caret="${#separator} … characters"
# The listings under their headings: a line for each arrangement, a board of three rows and a separator for
# each solution.
tested=$(($(wc -l <"$work/tested.txt") - 1)) solutions=$((($(wc -l <"$work/solutions.txt") - 1) / 4))

# Orca greets the window as it finds it: its title, the panel around the focus, and the focused button.
step "" Kelbast "$panel" "$button"
# Orca's own command for the title of the window around the focus (Orca's key, Insert, with keypad Enter).
step Insert+KP_Enter Kelbast
# All round the window both ways: each control that takes the focus says its name.
step Tab "$memo1"
step Tab "$memo2"
step Tab "$link"
step Tab "$panel" "$button"
step shift+Tab "$link"
step shift+Tab "$memo2"
step shift+Tab "$memo1"
# The explanation as a person reads and edits it. Orca's where-am-I (keypad Enter) says where the caret is:
# the box and its line.
step KP_Enter "$memo1" "We'll number the cells of a tic-tac-toe board"
# Orca reads all of it from the caret by sentence (keypad plus): each sentence whole, across the lines that
# wrap it, and two sentences on one line apart.
step KP_Add "=We'll number the cells of a tic-tac-toe board 1 to 9 from left to right and top to bottom." \
  "=The \"forbidden\" rows, columns and diagonals are predefined as the eight triples (1,2,3), (4,5,6), (7,8,9), (1,4,7), (2,5,8), (3,6,9), (1,5,9), and (3,5,7)." \
  "=Any number  with six 1's which does not have 1's in all 3 of any of  those triplets is a solution!"
# Say-all leaves the caret where it was, at the start.
step ctrl+Home
# Word by word: Orca says the words the caret passes, each whole, up to where the caret lands, across the
# end of a line both ways.
step ctrl+Right "=We'll"
step ctrl+Right "=number"
step End
step ctrl+Left "=board"
step ctrl+Right "=board"
step ctrl+Right "=1"
step ctrl+Left "=1"
step ctrl+Left "=board"
# Typing, then Backspace: Orca says each character as it goes, the one deleted and not a space. Qt 6.4 and
# 6.8 alike report a deletion with spaces in place of what it removed; accessibility/text_changes reports
# it with the removed text, and Qt's own report is dropped.
step a "a"
step b "b"
step BackSpace "=b"
step BackSpace "=a"
# Selecting with Shift and the arrows: each character as it is selected, and let go.
step shift+Right "=b" "selected"
step shift+Right "=o" "selected"
step shift+Left "=o" "unselected"
# Deleting by word: Ctrl+BackSpace removes the word Ctrl+Right passed over, whole, and Orca says it.
step ctrl+Home
step ctrl+Right "=We'll"
step ctrl+BackSpace "=We'll"
step shift+Tab "$button"
# A search: the focus stays on the button, and Orca says what the boxes now hold. Then the listings
# line by line. The message is a notification (forms/announcement.cpp), which Orca speaks as it is shown;
# an alert that appears it leaves unsaid. Orca 43 says the role and the message in one utterance, Orca 48
# in two.
announced=("$(role notification)" "$tested arrangements tested, $solutions solutions")
step space "${announced[@]}"
step Tab "$memo1" "$(head -n 1 "$work/tested.txt")"
step Down "$first"
# Across a line of the listing and on into the next one.
step ctrl+Right "=1"
step End
step ctrl+Right "=# 2"
step ctrl+Left "=2"
step ctrl+Left "=No #"
step ctrl+End "$last"
step Tab "$memo2" "$caret"
step Tab "$link"
# Each search is told, the same message as the last included.
step Tab "$panel" "$button"
step space "${announced[@]}"

close_and_expect_success "$window" "$pid" orca "$work/kelbast.log"
