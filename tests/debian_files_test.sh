#!/usr/bin/env bash
# Checks that the source package's own files say what the build says: debian/changelog and
# debian/copyright are the ones the build makes from NEWS and LICENSE, and debian/control's Homepage and
# Maintainer are the build settings' defaults, so that no version, date or address drifts apart.
# Usage: debian_files_test.sh SOURCE-DIRECTORY
set -euo pipefail
source_dir=$1
# shellcheck source=../script/lib/processes.sh
source "$(dirname "$0")/../script/lib/processes.sh"
needs dpkg-parsechangelog
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

tree="$work/tree"
cmake -S "$source_dir" -B "$tree" -DKELBAST_BUILD_TESTS=OFF -DKELBAST_BUILD_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
  { echo "FAIL: configure: $(cat "$work/configure.log")" >&2; exit 1; }

# Each file debian/ keeps beside the one the build makes from the same source.
for file in changelog copyright; do
  if ! diff -u "$source_dir/debian/$file" "$tree/data/$file" >"$work/$file.diff"; then
    fail "debian/$file is not what the build makes from NEWS and LICENSE; to remake it, copy data/$file" \
      "from a freshly configured build tree: $(cat "$work/$file.diff")"
  fi
done

# The version dpkg reads is NEWS' newest release, whichever file drifted.
# shellcheck source=../script/lib/news.sh
source "$source_dir/script/lib/news.sh"
news_version=$(kelbast_newest_release "$source_dir/NEWS" | cut -d' ' -f1)
package_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[ "$package_version" = "$news_version" ] || fail "debian/changelog's version is $package_version, NEWS' $news_version"

# debian/control's fields against the settings the build was configured with.
setting() { sed -n "s/^$1:STRING=//p" "$tree/CMakeCache.txt"; }
field() { sed -n "s/^$1: *//p" "$source_dir/debian/control" | head -n 1; }
[ "$(field Homepage)" = "$(setting KELBAST_HOME_URL)" ] ||
  fail "debian/control's Homepage $(field Homepage) is not KELBAST_HOME_URL's default $(setting KELBAST_HOME_URL)"
[ "$(field Maintainer)" = "$(setting KELBAST_MAINTAINER)" ] ||
  fail "debian/control's Maintainer $(field Maintainer) is not KELBAST_MAINTAINER's default $(setting KELBAST_MAINTAINER)"

[ "$failures" -eq 0 ] || exit 1
echo "ok: debian/ agrees with NEWS, LICENSE and the build settings (version $package_version)"
