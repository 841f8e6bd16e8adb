#!/usr/bin/env bash
# Installs the build into a scratch root and checks it as a desktop would (entry, metainfo, icons, manual
# pages, the installed program opening its window), then the Debian package as Debian would: lintian,
# hardening-check, and the same bytes from two checkouts at different paths under different umasks.
# Usage: install_test.sh SOURCE-DIRECTORY BUILD-DIRECTORY APPLICATION-ID hardened|sanitized
set -euo pipefail
source_dir=$(cd "$1" && pwd) build=$2 id=$3 flavour=$4
# shellcheck source=../script/lib/xsession.sh
source "$source_dir/script/lib/xsession.sh"

# Checks what an installed tree at ROOT holds, with the programs in BINDIR (relative to /usr).
check_tree() {
  local root=$1 bindir=$2 what=$3 share="$1/usr/share" file page program version
  local expected=(
    "usr/$bindir/kelbast"
    "usr/$bindir/kelbast-listings"
    "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    "usr/share/icons/hicolor/48x48/apps/$id.png"
    "usr/share/icons/hicolor/128x128/apps/$id.png"
    "usr/share/icons/hicolor/256x256/apps/$id.png"
    usr/share/man/man6/kelbast.6.gz
    usr/share/man/man6/kelbast-listings.6.gz
    usr/share/doc/kelbast/changelog.gz
    usr/share/doc/kelbast/copyright
  )
  for file in "${expected[@]}"; do [ -s "$root/$file" ] || fail "$what: not installed: /$file"; done
  local desktop="$share/applications/$id.desktop"
  desktop-file-validate "$desktop" || fail "$what: desktop-file-validate"
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "$what: appstreamcli validate: $(cat "$work/appstream.log")"
  grep -qx "Icon=$id" "$desktop" || fail "$what: the entry names another icon"
  # The full path: /usr/games, where the package puts the program, is not on root's PATH.
  grep -qx "Exec=/usr/$bindir/kelbast" "$desktop" || fail "$what: the entry starts another program: $(grep ^Exec "$desktop")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
    fail "$what: the metainfo launches another entry"
  for page in kelbast kelbast-listings; do
    man -l "$share/man/man6/$page.6.gz" 2>/dev/null | grep -q "^NAME" || fail "$what: manual page $page does not render"
  done
  for program in kelbast kelbast-listings; do
    file "$root/usr/$bindir/$program" | grep -q 'ELF' || fail "$what: $program is not a program"
    ! readelf -d "$root/usr/$bindir/$program" | grep -qE 'RUNPATH|RPATH' || fail "$what: $program has a RUNPATH"
  done
  "$root/usr/$bindir/kelbast-listings" | grep -qx '#84: 504=XXX,XXX,000  No' || fail "$what: the installed listings tool"
  # The version it reports is NEWS' newest release.
  version=$("$root/usr/$bindir/kelbast-listings" --version)
  [ "$version" = "kelbast-listings (Kelbast) $released_version" ] || fail "$what: kelbast-listings --version: $version"
}

released_version=$(grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$source_dir/NEWS" | cut -d' ' -f1)

# hardening-check's verdicts that must be yes; stack clash reads "unknown" on x86-64 and control-flow
# protection cannot read yes on Debian 12, whose start files lack the CET properties. A sanitized build
# has no FORTIFY, which does not work beside the sanitizers.
check_hardening() {
  local program=$1 flavour=$2 report line
  local verdicts=('Position Independent Executable' 'Stack protected' 'Read-only relocations' 'Immediate binding')
  [ "$flavour" = hardened ] && verdicts+=('Fortify Source functions')
  report=$(hardening-check "$program") || true
  for line in "${verdicts[@]}"; do
    grep -q "^ $line: yes" <<<"$report" || fail "hardening-check: $report"
  done
}

# A plain install keeps the GNU layout.
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
check_tree "$root" bin "cmake --install"
check_hardening "$root/usr/bin/kelbast" "$flavour"
check_hardening "$root/usr/bin/kelbast-listings" "$flavour"

# Copies the working tree (what git tracks or would track, as it is now) to DESTINATION under UMASK;
# with a third argument the copies' files get the present time instead of the checkout's.
copy_source() {
  local destination=$1 mask=$2 touch=${3:+--touch}
  (
    umask "$mask"
    mkdir -p "$destination"
    cd "$source_dir"
    if git rev-parse --show-toplevel >/dev/null 2>&1; then
      git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
        tar --null --no-recursion -T - -cf -
    else
      tar --exclude='./build*' -cf - .
    fi | tar -C "$destination" --no-same-permissions ${touch:+"$touch"} -xf -
  )
}

# The package is built from copies of the source, not from this tree, so the sanitized tree's run of
# this test leaves it to the hardened one.
programs=("$root/usr/bin/kelbast")
if [ "$flavour" = hardened ]; then
  # The package from two copies at different paths, with different file times, built at once under
  # different umasks. The copies carry no history, so script/package takes its time from NEWS.
  unset SOURCE_DATE_EPOCH
  copy_source "$work/one/kelbast" 022
  copy_source "$work/second/checkout/of/kelbast" 077 touch
  (umask 022 && "$work/one/kelbast/script/package" >"$work/package-one.log" 2>&1) &
  one=$!
  (umask 077 && "$work/second/checkout/of/kelbast/script/package" >"$work/package-two.log" 2>&1) &
  two=$!
  wait "$one" || fail "script/package: $(tail -n 40 "$work/package-one.log")"
  wait "$two" || fail "script/package in the second copy: $(tail -n 40 "$work/package-two.log")"
  debs=("$work"/one/kelbast/build/kelbast_*_amd64.deb)
  deb=${debs[0]}
  other="$work/second/checkout/of/kelbast/build/$(basename "$deb")"
  if ! cmp -s "$deb" "$other"; then
    diff <(dpkg-deb -I "$deb"; dpkg-deb -c "$deb") <(dpkg-deb -I "$other"; dpkg-deb -c "$other") >&2 || true
    fail "two builds of one source give different packages: $(sha256sum "$deb" "$other")"
  fi
  # Without history the time is NEWS' newest release, not the day of the build.
  released=$(grep -m1 -E '^[0-9]+\.[0-9]+\.[0-9]+ [0-9]{4}-[0-9]{2}-[0-9]{2}$' "$work/one/kelbast/NEWS" | cut -d' ' -f2)
  stamped=$(dpkg-deb -c "$deb" | awk '{print $4}' | sort -u)
  [ "$stamped" = "$released" ] || fail "the package's files are dated $stamped, not NEWS' $released"

  # The package's files and what it depends on.
  lintian --pedantic --display-info --tag-display-limit 0 --fail-on error,warning,info,pedantic "$deb" \
    >"$work/lintian.log" 2>"$work/lintian.err" || fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
  lintian_tags=$(cat "$work/lintian.log")
  unpacked="$work/unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  check_tree "$unpacked" games "the package"
  check_hardening "$unpacked/usr/games/kelbast" hardened
  check_hardening "$unpacked/usr/games/kelbast-listings" hardened
  contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
  grep -q '/usr/local' <<<"$contents" && fail "the package installs under /usr/local"
  grep -q '/usr/bin' <<<"$contents" && fail "the package installs into /usr/bin, not /usr/games"
  [ "$(dpkg-deb -f "$deb" Package)" = kelbast ] || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 libstdc++6 fonts-liberation2 fonts-dejavu-core xdg-utils; do
    grep -q "\b$need\b" <<<"$depends" || fail "Depends lacks $need: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
  programs+=("$unpacked/usr/games/kelbast")
fi

# The installed and the packaged program open their windows and close cleanly.
start_x_session
for program in "${programs[@]}"; do
  "$program" >"$work/kelbast.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  window=$(find_window) || fail "$program opened no window: $(cat "$work/kelbast.log")"
  close_and_expect_success "$window" "$pid" "$program" "$work/kelbast.log"
done
echo "ok: installed tree"
if [ "$flavour" = hardened ]; then
  echo "ok: package $(basename "$deb"), the same bytes twice: $(sha256sum "$deb" | cut -d' ' -f1)"
  echo "lintian --pedantic --display-info: ${lintian_tags:-no tags}"
fi
