#!/usr/bin/env bash
# Builds the listings tool with a table of builders' flags and checks that the project's hardening
# defaults fill in only what the builder left unset: the macros the real compiler sees, and the
# relocation and binding flags in the linked program.
# Usage: build_flags_test.sh SOURCE-DIRECTORY
set -euo pipefail
source_dir=$1
# shellcheck source=../script/lib/processes.sh
source "$(dirname "$0")/../script/lib/processes.sh"
needs python3 readelf dpkg-buildflags
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The macros the compiler defines for the listings tool's source, compiled as the build compiles it.
macros() {
  python3 - "$1/compile_commands.json" <<'EOF'
import json, shlex, subprocess, sys
entry = next(e for e in json.load(open(sys.argv[1])) if e["file"].endswith("cli/kelbast_listings.cpp"))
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

# The hardening one build gives: each answer a word, so that a table row states it in one line.
hardening() {
  local tree=$1 defines fortify ssp cet now relro
  defines=$(macros "$tree")
  fortify=$(awk '$2 == "_FORTIFY_SOURCE" {print $3}' <<<"$defines")
  ssp=$(awk '$2 ~ /^__SSP(_STRONG|_ALL)?__$/ {print $2}' <<<"$defines")
  grep -q '^#define __CET__ ' <<<"$defines" && cet=cet || cet=no-cet
  readelf -d "$tree/cli/kelbast-listings" | grep -qE 'FLAGS.*\bNOW\b' && now=now || now=lazy
  readelf -lW "$tree/cli/kelbast-listings" | grep -q GNU_RELRO && relro=relro || relro=no-relro
  echo "fortify=${fortify:-none} ${ssp:-no-ssp} $cet $now $relro"
}

# Debian 12's own package flags with every hardening feature, as debhelper passes them to CMake (the
# preprocessor's flags appended to the compiler's).
dpkg_cxxflags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS) $(
  DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)"
dpkg_ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)

# A compiler that checks libc calls at level 3 by itself, as Ubuntu's does.
printf '#!/bin/sh\nexec g++ -D_FORTIFY_SOURCE=3 "$@"\n' >"$work/fortifying-g++"
chmod +x "$work/fortifying-g++"

# name | compiler | build type | CXXFLAGS | LDFLAGS | the hardening expected
cases=(
  "no flags of the builder's|g++|RelWithDebInfo|||fortify=2 __SSP_STRONG__ cet now relro"
  "FORTIFY level 3 asked for|g++|RelWithDebInfo|-D_FORTIFY_SOURCE=3||fortify=3 __SSP_STRONG__ cet now relro"
  "FORTIFY switched off|g++|RelWithDebInfo|-U_FORTIFY_SOURCE||fortify=none __SSP_STRONG__ cet now relro"
  "a compiler that fortifies by itself|$work/fortifying-g++|RelWithDebInfo|||fortify=3 __SSP_STRONG__ cet now relro"
  "other protection chosen|g++|RelWithDebInfo|-fstack-protector-all -fcf-protection=none|-Wl,-z,lazy -Wl,-z,norelro|fortify=2 __SSP_ALL__ no-cet lazy no-relro"
  "no protection at all|g++|RelWithDebInfo|-fno-stack-protector -fcf-protection=none|-Wl,-z,norelro|fortify=2 no-ssp no-cet now no-relro"
  "Debian's hardening=+all under debhelper|g++|None|$dpkg_cxxflags|$dpkg_ldflags|fortify=2 __SSP_STRONG__ cet now relro"
)
# Configures and builds one row's tree and prints the hardening it gives, or the build's failure.
build_row() {
  local tree=$1 compiler=$2 type=$3 cxxflags=$4 ldflags=$5
  if ! CXX=$compiler CXXFLAGS=$cxxflags LDFLAGS=$ldflags cmake -S "$source_dir" -B "$tree" \
    -DCMAKE_BUILD_TYPE="$type" -DKELBAST_BUILD_TESTS=OFF -DKELBAST_BUILD_BENCHMARKS=OFF >"$tree.log" 2>&1 ||
    ! cmake --build "$tree" --target kelbast-listings >>"$tree.log" 2>&1; then
    echo "the build failed: $(tail -n 20 "$tree.log")"
    return
  fi
  hardening "$tree"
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
