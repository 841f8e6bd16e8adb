# shellcheck shell=bash
# Sourced by the scripts and tests that read the release history: its newest release.

# Prints the newest release in the NEWS file given: its version and its date, as "1.0.0 2026-12-20".
# Debian's awk (mawk) knows no {n} repeats, so the line is matched with grep.
kelbast_newest_release() {
  grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$1"
}
