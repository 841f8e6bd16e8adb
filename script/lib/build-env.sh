# shellcheck shell=bash
# Sourced by the scripts that build: the surroundings that make two builds of one commit the same bytes.

# shellcheck source=news.sh
source "$(dirname "${BASH_SOURCE[0]}")/news.sh"

# The time stamped into what the build makes (the resource compiler's embedded files, the package's
# files): the last commit's time in a git checkout, else midnight (UTC) of the newest release in NEWS.
kelbast_source_date_epoch() {
  local root date top
  root=$(cd "$1" && pwd -P)
  # Only Kelbast's own checkout counts, not one that an unpacked copy happens to lie inside.
  top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null || true)
  if [ "$top" = "$root" ]; then
    git -C "$root" log -1 --format=%ct
  else
    date=$(kelbast_newest_release "$root/NEWS" | cut -d' ' -f2)
    [ -n "$date" ] || { echo "NEWS names no release with a date" >&2; return 1; }
    date -u -d "$date" +%s
  fi
}

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(kelbast_source_date_epoch "$(dirname "${BASH_SOURCE[0]}")/../..")}
export SOURCE_DATE_EPOCH
# Files the build writes get the same permissions whatever the caller's umask.
umask 022
