#!/usr/bin/env bash
# Configures a scratch tree with another home address and checks what follows from the build settings
# and from NEWS: the credit line and screenshot name the new site, and the manual pages, the metainfo
# and the Debian changelog carry the version and date of NEWS' newest release.
# Usage: settings_test.sh SOURCE-DIRECTORY
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tree="$work/tree"
cmake -S "$source_dir" -B "$tree" -DKELBAST_HOME_URL=https://puzzles.example.net/kelbast/ \
  -DKELBAST_BUILD_TESTS=OFF -DKELBAST_BUILD_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
  fail "configure: $(cat "$work/configure.log")"

# shellcheck source=../script/lib/news.sh
source "$source_dir/script/lib/news.sh"
read -r version date < <(kelbast_newest_release "$source_dir/NEWS")
[ -n "$version" ] || fail "NEWS names no release"
year=${date%%-*}

grep -qF "R\"kelbast-credit(Kelbast by the Kelbast authors, $year - puzzles.example.net)kelbast-credit\"" \
  "$tree/ui/include/ui/credit.h" || fail "the credit line does not name the home site: $(grep kCreditText "$tree/ui/include/ui/credit.h")"
metainfo=("$tree"/data/*.metainfo.xml)
grep -qF "<image>https://puzzles.example.net/kelbast/screenshot.png</image>" "${metainfo[0]}" ||
  fail "the screenshot is not on the home site"
grep -qF "<release version=\"$version\" date=\"$date\">" "${metainfo[0]}" || fail "the metainfo's newest release"
grep -qF ".version = \"$version\"" "$tree/ui/include/ui/app_info.h" || fail "the program's version"
for page in kelbast kelbast-listings; do
  grep -qE "^\.TH [A-Z-]+ 6 $date \"Kelbast $version\"" "$tree/data/$page.6" || fail "manual page $page: $(grep '^\.TH' "$tree/data/$page.6")"
done
changelog="$tree/data/changelog"
[ "$(head -n 1 "$changelog")" = "kelbast ($version) unstable; urgency=medium" ] || fail "changelog: $(head -n 1 "$changelog")"
# The trailer's date as Debian's tools write it, weekday included.
grep -qF "  $(LC_ALL=C date -u -R -d "$date")" "$changelog" || fail "changelog date: $(grep '^ --' "$changelog")"
if awk '/^  / && length > 80' "$changelog" | grep -q .; then fail "changelog notes over 80 columns"; fi
echo "ok: settings and release $version of $date"
