# shellcheck shell=bash
# Sourced by the scripts and tests that build from a copy of the source: the tree as it is now, without
# build output.

# Copies the source tree at ROOT to DESTINATION: in Kelbast's own git checkout the files git tracks (those
# added and not yet committed among them) as they are in the working tree; elsewhere (an unpacked source
# package) everything but the build trees, build/, build-*/ and any folder CMake configured (it holds a
# CMakeCache.txt). A file git does not track stays out, ignored or not, whatever folder it is in, so that
# a packager's build folder (b/, obj-x86_64-linux-gnu/) never ends up in the source: `git add` a new file
# to have it copied. Further arguments go to the tar that unpacks the copy.
kelbast_copy_source() {
  local root destination=$2
  root=$(cd "$1" && pwd -P)
  shift 2
  mkdir -p "$destination"
  (
    cd "$root" || exit 1
    if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$root" ]; then
      git ls-files -z --cached |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null --no-recursion -T - -cf -
    else
      local configured=() cache
      while IFS= read -r -d '' cache; do configured+=("--exclude=${cache%/CMakeCache.txt}"); done \
        < <(find . -mindepth 2 -name CMakeCache.txt -print0)
      tar --exclude=./build --exclude='./build-*' "${configured[@]}" -cf - .
    fi
  ) | tar -C "$destination" "$@" -xf -
}
