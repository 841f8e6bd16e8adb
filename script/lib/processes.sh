# shellcheck shell=bash
# Sourced by the tests and their runner: what a test starts, found and ended however it was started, the
# tools a test needs, and a process namespace of a test's own where the system allows one.

# Whether a process has ended: gone, or a zombie its parent has not yet waited for. Read afresh on each
# call, so that it can be polled.
has_ended() {
  local stat=""
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

# Sets `found` to every process below PID: its children, theirs, and so on. Reads /proc with the shell's
# own commands, so that the search starts no process that it would find.
descendants() {
  local stat rest pid ppid child
  local -A children=()
  for stat in /proc/[0-9]*/stat; do
    { read -r rest <"$stat"; } 2>/dev/null || continue
    # The command's name, in parentheses, may hold spaces: the fields are read after it.
    rest=${rest##*) }
    read -r _ ppid _ <<<"$rest"
    pid=${stat#/proc/}
    children[$ppid]+=" ${pid%/stat}"
  done
  found=()
  local queue=("$1")
  while [ ${#queue[@]} -gt 0 ]; do
    for child in ${children[${queue[0]}]:-}; do
      found+=("$child")
      queue+=("$child")
    done
    queue=("${queue[@]:1}")
  done
}

# Ends the given processes: each is woken where it was stopped and asked to end, and killed where it has
# not ended within two seconds. One that has already ended is no error.
end_processes() {
  [ $# -gt 0 ] || return 0
  kill -CONT "$@" 2>/dev/null || true
  kill -TERM "$@" 2>/dev/null || true
  for _ in $(seq 20); do
    all_ended "$@" && return 0
    sleep 0.1
  done
  kill -KILL "$@" 2>/dev/null || true
}
all_ended() {
  local pid
  for pid in "$@"; do has_ended "$pid" || return 1; done
}

# Whether a process was started with the given variable (NAME=VALUE) in its environment. Reads /proc with
# the shell's own commands; a process whose environment cannot be read has none.
has_variable() {
  local variable
  { while IFS= read -r -d '' variable; do
      [ "$variable" = "$2" ] && return 0
    done <"/proc/$1/environ"; } 2>/dev/null
  return 1
}

# The command line of a process, for messages.
command_of() {
  local line=""
  { line=$(tr '\0' ' ' <"/proc/$1/cmdline"); } 2>/dev/null || true
  echo "${line% }"
}

# Exits with CTest's code for a skipped test (77), naming what is missing, where one of the given tools is
# not installed: a program on PATH, or a file named by its absolute path. Under KELBAST_NO_SKIP=1, as
# script/test runs the tests after installing everything they need, a missing tool fails the test instead.
needs() {
  local tool missing=()
  for tool in "$@"; do
    case $tool in
      /*) [ -e "$tool" ] || missing+=("$tool") ;;
      *) command -v "$tool" >/dev/null 2>&1 || missing+=("$tool") ;;
    esac
  done
  [ ${#missing[@]} -eq 0 ] || not_installed "${missing[@]}"
}
# The same for modules of the system's Python 3, which the tests' own Python programs run with.
needs_python_modules() {
  local module missing=()
  needs /usr/bin/python3
  for module in "$@"; do /usr/bin/python3 -c "import $module" 2>/dev/null || missing+=("the Python module $module"); done
  [ ${#missing[@]} -eq 0 ] || not_installed "${missing[@]}"
}
not_installed() {
  local list
  list=$(printf '%s, ' "$@")
  if [ "${KELBAST_NO_SKIP:-}" = 1 ]; then
    echo "FAIL: not installed: ${list%, }" >&2
    exit 1
  fi
  echo "skipped: not installed: ${list%, }"
  exit 77
}

# Sets `pid_namespace` to the words that run a command as the first process of a process namespace of its
# own, with /proc to match, which ends with everything in it when that process ends or its parent is
# killed; empty where the system allows none. Root makes one directly; another user, or root in a
# container that withholds it, inside a user namespace of their own. In a chroot, whose root is no mount
# point, the mounts cannot be made private to the namespace: they are left as they are where /proc's
# mount is shared with no other namespace, so that the namespace's own /proc stays its own.
pid_namespace=()
find_pid_namespace() {
  local words options=("unshare --pid --fork --mount-proc --kill-child"
    "unshare --user --map-current-user --pid --fork --mount-proc --kill-child")
  proc_is_shared || options+=("unshare --pid --fork --mount-proc --kill-child --propagation unchanged")
  for words in "${options[@]}"; do
    read -ra pid_namespace <<<"$words"
    "${pid_namespace[@]}" true >/dev/null 2>&1 && return 0
  done
  pid_namespace=()
}
proc_is_shared() {
  local line fields
  while read -r line; do
    read -ra fields <<<"$line"
    [ "${fields[4]}" = /proc ] && [[ $line == *" shared:"* ]] && return 0
  done </proc/self/mountinfo
  return 1
}
