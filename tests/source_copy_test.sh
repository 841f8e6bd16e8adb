#!/usr/bin/env bash
# Checks what a copy of the source holds (script/lib/source-copy.sh), as script/package, the install test,
# the cross build and the other release's run make it, and so what the source package holds: in a git
# checkout the files git tracks, as they are in the working tree, added ones too, and nothing git does not
# track; in an unpacked source everything but the build trees. Each time with a packager's build folders
# (b/, obj-x86_64-linux-gnu/, each with a CMakeCache.txt) in the tree; and the source package that
# dpkg-source makes of the copy holds no CMake cache.
# Usage: source_copy_test.sh SOURCE-DIRECTORY
set -euo pipefail
source_dir=$1
# shellcheck source=../script/lib/processes.sh
source "$(dirname "$0")/../script/lib/processes.sh"
needs git dpkg-source dpkg-parsechangelog
# shellcheck source=../script/lib/source-copy.sh
source "$(dirname "$0")/../script/lib/source-copy.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
files() { (cd "$1" && find . -type f -printf '%P\n' | LC_ALL=C sort); }
# Build folders as a packager's tools leave them.
# Usage: configured TREE [FOLDER...]
configured() {
  local tree=$1 folder
  shift
  for folder in b obj-x86_64-linux-gnu "$@"; do
    mkdir -p "$tree/$folder/CMakeFiles"
    echo "CMAKE_HOME_DIRECTORY:INTERNAL=$tree" >"$tree/$folder/CMakeCache.txt"
    : >"$tree/$folder/CMakeFiles/cmake.check_cache"
  done
}

# A checkout of its own, the source committed, then changed as a developer's is: a tracked file changed,
# one deleted, a new one added and not committed, one left untracked, one ignored, and build folders.
checkout=$work/checkout
kelbast_copy_source "$source_dir" "$checkout"
git -C "$checkout" init -q
git -C "$checkout" add -A
git -C "$checkout" -c user.name=Kelbast -c user.email=authors@kelbast.example.org commit -qm source
echo "A line not yet committed." >>"$checkout/README.md"
git -C "$checkout" rm -q docs/screenshot.png
echo "added" >"$checkout/tests/added.txt"
git -C "$checkout" add tests/added.txt
echo "untracked" >"$checkout/notes.txt"
configured "$checkout" build-mine
[ -n "$(git -C "$checkout" status --porcelain --ignored build-mine)" ] || fail "build-mine/ is not ignored"
expected=$(git -C "$checkout" ls-files | grep -vx docs/screenshot.png | LC_ALL=C sort)

copy=$work/copy/kelbast-$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
kelbast_copy_source "$checkout" "$copy"
if [ "$(files "$copy")" != "$expected" ]; then
  fail "the copy of a checkout is not the files git tracks:" \
    "$(diff <(echo "$expected") <(files "$copy") | grep '^[<>]' | head -n 20)"
fi
cmp -s "$checkout/README.md" "$copy/README.md" || fail "the copy has README.md as committed, not as changed"
[ -e "$copy/tests/added.txt" ] || fail "the copy lacks a file added and not yet committed"

# An unpacked source: everything but what CMake configured, where the build folders have any name.
unpacked=$work/unpacked
configured "$copy" debian/build build
kelbast_copy_source "$copy" "$unpacked"
[ "$(files "$unpacked")" = "$expected" ] ||
  fail "the copy of an unpacked source is not that source:" \
    "$(diff <(echo "$expected") <(files "$unpacked") | grep '^[<>]' | head -n 20)"

# The source package of the checkout's copy, as script/package and the install test make it.
rm -rf "$copy" && kelbast_copy_source "$checkout" "$copy"
(cd "$work/copy" && dpkg-source --build "$(basename "$copy")") >"$work/source.log" 2>&1 ||
  fail "dpkg-source --build: $(tail -n 20 "$work/source.log")"
tarballs=("$work"/copy/kelbast_*.tar.*)
[ -f "${tarballs[0]}" ] || fail "dpkg-source made no tarball"
caches=$(tar -tf "${tarballs[0]}" | grep CMakeCache.txt || true)
[ -z "$caches" ] || fail "the source package holds a CMake cache: $caches"

[ "$failures" -eq 0 ] || exit 1
echo "ok: the copies hold the tracked files as they are ($(echo "$expected" | wc -l) files), no build folder"
