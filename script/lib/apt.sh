# shellcheck shell=bash
# Sourced by the scripts that install packages: apt-get that waits for another apt, or a package manager
# the desktop runs, to be done, rather than failing at once on its lock.

# Runs apt-get with ARGUMENTS, through COMMAND-PREFIX where given (kelbast_apt_prefix, e.g. sudo), waiting
# up to ten minutes for a lock another apt holds: dpkg's through apt's own option, and that of the package
# lists, which `apt-get update` takes without waiting, by trying again.
kelbast_apt_prefix=()
kelbast_apt_get() {
  local errors status deadline=$((SECONDS + 600))
  errors=$(mktemp)
  while :; do
    status=0
    "${kelbast_apt_prefix[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@" \
      2>"$errors" || status=$?
    cat "$errors" >&2
    if [ "$status" -ne 0 ] && grep -q 'Could not get lock' "$errors" && [ "$SECONDS" -lt "$deadline" ]; then
      echo "kelbast_apt_get: another apt holds its lock; trying again in 5 s" >&2
      sleep 5
      continue
    fi
    rm -f "$errors"
    return "$status"
  done
}
