# shellcheck shell=bash
# Sourced by the scripts and tests that build from a copy of the source: the tree as it is now, without
# build output.

# Copies the source tree at ROOT to DESTINATION: in Kelbast's own git checkout the files git tracks or
# would track, as they are in the working tree; elsewhere (an unpacked source package) everything but the
# build trees. Further arguments go to the tar that unpacks the copy.
kelbast_copy_source() {
  local root destination=$2
  root=$(cd "$1" && pwd -P)
  shift 2
  mkdir -p "$destination"
  (
    cd "$root" || exit 1
    if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$root" ]; then
      git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null --no-recursion -T - -cf -
    else
      tar --exclude=./build --exclude='./build-*' -cf - .
    fi
  ) | tar -C "$destination" "$@" -xf -
}
