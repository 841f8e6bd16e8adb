#!/usr/bin/env bash
# Builds the listings tool with a table of builders' flags and checks that the project's hardening
# defaults and its file prefix map fill in only what the builder left unset: the macros the real compiler
# sees, the relocation and binding flags in the linked program and the source file's name in its debug
# information. With the aarch64 cross compiler, the same for a small program built with the project's
# flags alone.
# Usage: build_flags_test.sh SOURCE-DIRECTORY
set -euo pipefail
source_dir=$1
# shellcheck source=../script/lib/processes.sh
source "$(dirname "$0")/../script/lib/processes.sh"
needs python3 readelf dpkg-buildflags
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The macros the compiler defines for SOURCE (a file name's end) in TREE, compiled as the build compiles it.
macros() {
  python3 - "$1/compile_commands.json" "$2" <<'EOF'
import json, shlex, subprocess, sys
entry = next(e for e in json.load(open(sys.argv[1])) if e["file"].endswith(sys.argv[2]))
words, command = shlex.split(entry["command"]), []
while words:
    word = words.pop(0)
    if word == "-o":
        words.pop(0)
    elif word != "-c":
        command.append(word)
subprocess.run(command + ["-E", "-dM", "-o", "-"], cwd=entry["directory"], check=True)
EOF
}

# The hardening one build of PROGRAM from SOURCE in TREE gives, and the name its debug information gives
# the source file (the project's folder PROJECT written as SRC): each answer a word, so that a table row
# states it in one line.
hardening() {
  local tree=$1 program=$2 source=$3 project=$4 defines fortify ssp branch now relro name
  defines=$(macros "$tree" "$source")
  fortify=$(awk '$2 == "_FORTIFY_SOURCE" {print $3}' <<<"$defines")
  ssp=$(awk '$2 ~ /^__SSP(_STRONG|_ALL)?__$/ {print $2}' <<<"$defines")
  if grep -q '^#define __CET__ ' <<<"$defines"; then
    branch=cet
  elif grep -q '^#define __ARM_FEATURE_BTI_DEFAULT 1' <<<"$defines" &&
    grep -q '^#define __ARM_FEATURE_PAC_DEFAULT ' <<<"$defines"; then
    branch=bti+pac
  else
    branch=none
  fi
  readelf -d "$tree/$program" | grep -qE 'FLAGS.*\bNOW\b' && now=now || now=lazy
  readelf -lW "$tree/$program" | grep -q GNU_RELRO && relro=relro || relro=no-relro
  name=$(readelf --debug-dump=info --dwarf-depth=1 "$tree/$program" | grep -o "[^ ]*$source\$" | head -n 1)
  echo "fortify=${fortify:-none} ${ssp:-no-ssp} branch=$branch $now $relro debug-name=${name/#$project/SRC}"
}

# Debian's own package flags with every hardening feature for HOST-ARCHITECTURE, as debhelper passes them
# to CMake (the preprocessor's flags appended to the compiler's), read in the source folder as
# dpkg-buildpackage reads them there (they map that folder to ".").
dpkg_flags() {
  local architecture=$1 flag=$2
  (cd "$source_dir" && DEB_HOST_ARCH=$architecture DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$flag")
}
dpkg_cxxflags="$(dpkg_flags amd64 CXXFLAGS) $(dpkg_flags amd64 CPPFLAGS)"
dpkg_ldflags=$(dpkg_flags amd64 LDFLAGS)
dpkg_arm64_cxxflags="$(dpkg_flags arm64 CXXFLAGS) $(dpkg_flags arm64 CPPFLAGS)"
dpkg_arm64_ldflags=$(dpkg_flags arm64 LDFLAGS)

# A compiler that checks libc calls at level 3 by itself, as Ubuntu's does.
printf '#!/bin/sh\nexec g++ -D_FORTIFY_SOURCE=3 "$@"\n' >"$work/fortifying-g++"
chmod +x "$work/fortifying-g++"

# The source file's name in the debug information under the project's own prefix map.
own=debug-name=cli/kelbast_listings.cpp
# name | compiler | build type | CXXFLAGS | LDFLAGS | the hardening expected
cases=(
  "no flags of the builder's|g++|RelWithDebInfo|||fortify=2 __SSP_STRONG__ branch=cet now relro $own"
  "FORTIFY level 3 asked for|g++|RelWithDebInfo|-D_FORTIFY_SOURCE=3||fortify=3 __SSP_STRONG__ branch=cet now relro $own"
  "FORTIFY switched off|g++|RelWithDebInfo|-U_FORTIFY_SOURCE||fortify=none __SSP_STRONG__ branch=cet now relro $own"
  "a compiler that fortifies by itself|$work/fortifying-g++|RelWithDebInfo|||fortify=3 __SSP_STRONG__ branch=cet now relro $own"
  "other protection chosen|g++|RelWithDebInfo|-fstack-protector-all -fcf-protection=none|-Wl,-z,lazy -Wl,-z,norelro|fortify=2 __SSP_ALL__ branch=none lazy no-relro $own"
  "no protection at all|g++|RelWithDebInfo|-fno-stack-protector -fcf-protection=none|-Wl,-z,norelro|fortify=2 no-ssp branch=none now no-relro $own"
  "the builder's own file prefix map|g++|RelWithDebInfo|-ffile-prefix-map=$source_dir=/usr/src/kelbast||fortify=2 __SSP_STRONG__ branch=cet now relro debug-name=/usr/src/kelbast/cli/kelbast_listings.cpp"
  "the builder's own debug prefix map|g++|RelWithDebInfo|-fdebug-prefix-map=$source_dir=/usr/src/kelbast||fortify=2 __SSP_STRONG__ branch=cet now relro debug-name=/usr/src/kelbast/cli/kelbast_listings.cpp"
  "Debian's hardening=+all under debhelper|g++|None|$dpkg_cxxflags|$dpkg_ldflags|fortify=2 __SSP_STRONG__ branch=cet now relro debug-name=./cli/kelbast_listings.cpp"
)
# The same for aarch64, whose compiler has branch protection and no -fcf-protection: the cross compiler on
# a small program built with the project's flags alone, as the whole program would need Qt for arm64.
cross=aarch64-linux-gnu-g++
if command -v "$cross" >/dev/null; then
  cases+=(
    "aarch64: no flags of the builder's|$cross|RelWithDebInfo|||fortify=2 __SSP_STRONG__ branch=bti+pac now relro debug-name=hardened_program.cpp"
    "aarch64: the builder's own branch protection|$cross|RelWithDebInfo|-mbranch-protection=none||fortify=2 __SSP_STRONG__ branch=none now relro debug-name=hardened_program.cpp"
    "aarch64: Debian's hardening=+all under debhelper|$cross|None|$dpkg_arm64_cxxflags|$dpkg_arm64_ldflags|fortify=2 __SSP_STRONG__ branch=bti+pac now relro debug-name=./tests/fixtures/hardened-program/hardened_program.cpp"
  )
else
  echo "note: $cross is not installed, so the aarch64 rows are left out"
fi
# Configures and builds one row's tree and prints the hardening it gives, or the build's failure.
build_row() {
  local tree=$1 compiler=$2 type=$3 cxxflags=$4 ldflags=$5
  local project=$source_dir target=kelbast-listings program=cli/kelbast-listings source=cli/kelbast_listings.cpp
  local settings=(-DKELBAST_BUILD_TESTS=OFF -DKELBAST_BUILD_BENCHMARKS=OFF)
  if [ "$compiler" = "$cross" ]; then
    project=$source_dir/tests/fixtures/hardened-program target=hardened-program program=hardened-program
    source=hardened_program.cpp settings=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64)
  fi
  if ! CXX=$compiler CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S "$project" -B "$tree" \
    -DCMAKE_BUILD_TYPE="$type" "${settings[@]}" >"$tree.log" 2>&1 ||
    ! cmake --build "$tree" --target "$target" >>"$tree.log" 2>&1; then
    echo "the build failed: $(tail -n 20 "$tree.log")"
    return
  fi
  hardening "$tree" "$program" "$source" "$project"
}

# The rows build side by side, each tree a few compiler runs.
for number in "${!cases[@]}"; do
  IFS='|' read -r _ compiler type cxxflags ldflags _ <<<"${cases[number]}"
  build_row "$work/tree-$number" "$compiler" "$type" "$cxxflags" "$ldflags" >"$work/result-$number" &
done
wait
for number in "${!cases[@]}"; do
  IFS='|' read -r name _ _ cxxflags ldflags expected <<<"${cases[number]}"
  got=$(cat "$work/result-$number")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name (CXXFLAGS='$cxxflags' LDFLAGS='$ldflags'): $got, expected $expected" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "ok: ${#cases[@]} sets of builder's flags"
