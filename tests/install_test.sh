#!/usr/bin/env bash
# Installs the build into a scratch root and checks it as a desktop would (entry, metainfo, icons, manual
# pages, the installed program opening its window), then builds the Debian source package and, with
# script/package (dpkg-buildpackage), the binary packages and checks them as Debian would: lintian,
# hardening-check, the install's files, the debug information, the same bytes from two checkouts at
# different paths under different umasks, with and without the build-time tests, and the package's own
# tests under autopkgtest.
# Usage: install_test.sh SOURCE-DIRECTORY BUILD-DIRECTORY APPLICATION-ID hardened|sanitized BINDIR DATADIR MANDIR DOCDIR
# (the last four as the build tree was configured, CMAKE_INSTALL_BINDIR and so on)
set -euo pipefail
source_dir=$(cd "$1" && pwd) build=$2 id=$3 flavour=$4
# shellcheck source=../script/lib/xsession.sh
source "$source_dir/script/lib/xsession.sh"
needs desktop-file-validate appstreamcli man file readelf hardening-check
[ "$flavour" != hardened ] || needs dpkg-buildpackage dpkg-deb dh lintian autopkgtest

# Where an install with the prefix /usr puts a configured folder, from the root of the install: under
# usr/, or where it is named outright.
under_usr() { case $1 in /*) echo "${1#/}" ;; *) echo "usr/$1" ;; esac; }
bindir=$(under_usr "$5") datadir=$(under_usr "$6") mandir=$(under_usr "$7") docdir=$(under_usr "$8")
# shellcheck source=../script/lib/source-copy.sh
source "$source_dir/script/lib/source-copy.sh"

# Checks what an installed tree at ROOT holds, with the programs, the data, the manual pages and the
# documents DOCUMENT... in the folders given (from ROOT).
# Usage: check_tree ROOT BINDIR DATADIR MANDIR DOCDIR WHAT DOCUMENT...
check_tree() {
  local root=$1 bindir=$2 datadir=$3 mandir=$4 docdir=$5 what=$6 share="$1/$3" file page program version
  shift 6
  local expected=("${@/#/$docdir/}"
    "$bindir/kelbast"
    "$bindir/kelbast-listings"
    "$datadir/applications/$id.desktop"
    "$datadir/metainfo/$id.metainfo.xml"
    "$datadir/icons/hicolor/scalable/apps/$id.svg"
    "$datadir/icons/hicolor/48x48/apps/$id.png"
    "$datadir/icons/hicolor/128x128/apps/$id.png"
    "$datadir/icons/hicolor/256x256/apps/$id.png"
    "$mandir/man6/kelbast.6.gz"
    "$mandir/man6/kelbast-listings.6.gz"
  )
  for file in "${expected[@]}"; do [ -s "$root/$file" ] || fail "$what: not installed: /$file"; done
  local desktop="$share/applications/$id.desktop"
  desktop-file-validate "$desktop" || fail "$what: desktop-file-validate"
  appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    fail "$what: appstreamcli validate: $(cat "$work/appstream.log")"
  grep -qx "Icon=$id" "$desktop" || fail "$what: the entry names another icon"
  # The full path: /usr/games, where the package puts the program, is not on root's PATH.
  grep -qx "Exec=/$bindir/kelbast" "$desktop" || fail "$what: the entry starts another program: $(grep ^Exec "$desktop")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
    fail "$what: the metainfo launches another entry"
  for page in kelbast kelbast-listings; do
    man -l "$root/$mandir/man6/$page.6.gz" 2>/dev/null | grep -q "^NAME" || fail "$what: manual page $page does not render"
  done
  for program in kelbast kelbast-listings; do
    file "$root/$bindir/$program" | grep -q 'ELF' || fail "$what: $program is not a program"
    ! readelf -d "$root/$bindir/$program" | grep -qE 'RUNPATH|RPATH' || fail "$what: $program has a RUNPATH"
  done
  "$root/$bindir/kelbast-listings" | grep -qx '#84: 504=XXX,XXX,000  No' || fail "$what: the installed listings tool"
  # The version it reports is NEWS' newest release.
  version=$("$root/$bindir/kelbast-listings" --version | head -n 1)
  [ "$version" = "kelbast-listings (Kelbast) $released_version" ] || fail "$what: kelbast-listings --version: $version"
}

# shellcheck source=../script/lib/news.sh
source "$source_dir/script/lib/news.sh"
released_version=$(kelbast_newest_release "$source_dir/NEWS" | cut -d' ' -f1)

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

# A plain install puts everything in the folders the tree was configured with.
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
# A plain install carries the project's own documents, in no distribution's format.
check_tree "$root" "$bindir" "$datadir" "$mandir" "$docdir" "cmake --install" LICENSE NEWS README.md
for file in changelog.gz copyright; do
  [ ! -e "$root/$docdir/$file" ] || fail "cmake --install: Debian's own $file installed"
done
check_hardening "$root/$bindir/kelbast" "$flavour"
check_hardening "$root/$bindir/kelbast-listings" "$flavour"

# Copies the working tree (what git tracks or would track, as it is now) to DESTINATION under UMASK;
# with a third argument the copies' files get the present time instead of the checkout's.
copy_source() {
  local destination=$1 mask=$2 touch=${3:+--touch}
  (
    umask "$mask"
    kelbast_copy_source "$source_dir" "$destination" --no-same-permissions ${touch:+"$touch"}
  )
}

# The packages are built from copies of the source, not from this tree, so the sanitized tree's run of
# this test leaves them to the hardened one.
programs=("$root/$bindir/kelbast")
if [ "$flavour" = hardened ]; then
  # The packages from two copies at different paths, with different file times, built at once under
  # different umasks, one of them without the tests run at build time, which must not change a byte. The
  # copies carry no history, so script/package takes its time from NEWS.
  unset SOURCE_DATE_EPOCH
  one="$work/one/kelbast" two="$work/second/checkout/of/kelbast"
  copy_source "$one" 022
  copy_source "$two" 077 touch
  # The source package, as a distribution's build daemon gets it, from the second copy before it builds.
  (cd "$two" && dpkg-buildpackage -us -uc -S) >"$work/source.log" 2>&1 ||
    fail "dpkg-buildpackage -S: $(tail -n 40 "$work/source.log")"
  (umask 022 && "$one/script/package" >"$work/package-one.log" 2>&1) &
  build_one=$!
  (umask 077 && DEB_BUILD_OPTIONS=nocheck "$two/script/package" -Pnocheck >"$work/package-two.log" 2>&1) &
  build_two=$!
  wait "$build_one" || fail "script/package: $(tail -n 40 "$work/package-one.log")"
  wait "$build_two" || fail "script/package without the tests, in the second copy: $(tail -n 40 "$work/package-two.log")"
  grep -q 'tests passed' "$one/build-package/dpkg-buildpackage.log" || fail "the package build ran no tests"
  debs=("$one"/build/kelbast_*_amd64.deb)
  deb=${debs[0]}
  dbgsyms=("$one"/build/kelbast-dbgsym_*_amd64.deb)
  dbgsym=${dbgsyms[0]}
  for package in "$deb" "$dbgsym"; do
    other="$two/build/$(basename "$package")"
    { [ -f "$package" ] && [ -f "$other" ]; } || fail "script/package did not make $(basename "$package")"
    if ! cmp -s "$package" "$other"; then
      diff <(dpkg-deb -I "$package"; dpkg-deb -c "$package") <(dpkg-deb -I "$other"; dpkg-deb -c "$other") >&2 || true
      fail "two builds of one source give different packages: $(sha256sum "$package" "$other")"
    fi
  done
  # Without history the time is NEWS' newest release, not the day of the build.
  released=$(kelbast_newest_release "$one/NEWS" | cut -d' ' -f2)
  stamped=$(dpkg-deb -c "$deb" | awk '{print $4}' | sort -u)
  [ "$stamped" = "$released" ] || fail "the package's files are dated $stamped, not NEWS' $released"

  # The source package, the binary packages and the upload that lists them.
  changes=("$one"/build/kelbast_*_amd64.changes)
  dsc=("$work"/second/checkout/of/kelbast_*.dsc)
  # The Standards-Version is the one Debian 13's lintian asks for; Debian 12's knows none newer than
  # 4.6.2 and warns of it, which is the one tag accepted, there alone.
  accepted=""
  standards=$(sed -n 's/^Standards-Version: *//p' "$source_dir/debian/control")
  # shellcheck source=/dev/null
  [ "$(. /etc/os-release && echo "$VERSION_CODENAME")" != bookworm ] ||
    accepted="W: kelbast source: newer-standards-version $standards (current is 4.6.2)"
  # Lintian leaves index files of its own (mldbm-elf-*) in the temporary folder: given the test's, they go
  # with it.
  TMPDIR=$work lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
    --fail-on error,warning,info,pedantic,experimental "${changes[0]}" "${dsc[0]}" \
    >"$work/lintian.log" 2>"$work/lintian.err" ||
    { [ -n "$accepted" ] && [ "$(cat "$work/lintian.log")" = "$accepted" ]; } ||
    fail "lintian: $(cat "$work/lintian.log" "$work/lintian.err")"
  lintian_tags=$(cat "$work/lintian.log")
  unpacked="$work/unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  # Debian's changelog and copyright file, which holds the licence, and the others compressed.
  check_tree "$unpacked" usr/games usr/share usr/share/man usr/share/doc/kelbast "the package" \
    changelog.gz copyright NEWS.gz README.md.gz
  check_hardening "$unpacked/usr/games/kelbast" hardened
  check_hardening "$unpacked/usr/games/kelbast-listings" hardened
  # The package holds what the install holds, the programs in /usr/games, the licence in the copyright file
  # and Debian's changelog beside it: no file left out, none added.
  packaged=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort)
  installed=$(
    cd "$root" && find . ! -type d | sed "s|^\./|/|; s|^/$bindir/|/usr/games/|; s|^/$docdir/|/usr/share/doc/kelbast/|" |
      sed 's|^\(/usr/share/doc/kelbast/\)LICENSE$|\1copyright|; s#^/usr/share/doc/kelbast/\(NEWS\|README\.md\)$#&.gz#'
    echo /usr/share/doc/kelbast/changelog.gz
  )
  installed=$(sort <<<"$installed")
  [ "$packaged" = "$installed" ] ||
    fail "the package's files are not the install's: $(diff <(echo "$installed") <(echo "$packaged") | grep '^[<>]')"
  # Each program's debug information is in the -dbgsym package under its build id.
  debug_files=$(dpkg-deb -c "$dbgsym" | awk '{print $NF}')
  for program in kelbast kelbast-listings; do
    build_id=$(readelf -n "$unpacked/usr/games/$program" | awk '/Build ID:/ {print $3}')
    grep -qx "\./usr/lib/debug/\.build-id/${build_id:0:2}/${build_id:2}\.debug" <<<"$debug_files" ||
      fail "kelbast-dbgsym has no debug information for $program (build id ${build_id:-none})"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = kelbast ] || fail "package name"
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 libstdc++6 fonts-liberation2 fonts-dejavu-core xdg-utils; do
    # Debian 13's 64-bit time move renamed some libraries' packages with a t64 ending.
    grep -qwF -e "$need" -e "${need}t64" <<<"$depends" || fail "Depends lacks $need: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$(sed -n 's/^Homepage: *//p' "$source_dir/debian/control")" ] || fail "homepage"
  programs+=("$unpacked/usr/games/kelbast")

  # The package's own tests (debian/tests), as a distribution runs them on what it built: autopkgtest's
  # null runner installs the package on this machine, which needs root, and runs them on the source
  # package. A kelbast package the machine did not have is purged again; what the tests depend on stays
  # installed, as script/bootstrap installs it anyway.
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    as_root=()
    autopkgtest_result="left out: installing the package needs root or sudo without a password"
    [ -z "${KELBAST_NO_SKIP:-}" ] || fail "autopkgtest: $autopkgtest_result"
  fi
  if [ -z "${autopkgtest_result:-}" ]; then
    # Two runs at once would install and purge the one package under each other's tests: on one
    # machine, one run at a time has it, from before it looks to after its purge. The lock is the
    # machine's, which every run sees whatever its temporary folder, where there is one.
    lock_dir=/run/lock
    [ -d "$lock_dir" ] && [ -w "$lock_dir" ] || lock_dir=${TMPDIR:-/tmp}
    exec {machine_package}>"$lock_dir/kelbast-autopkgtest.lock"
    flock "$machine_package"
    had_kelbast=$(dpkg-query -W -f='${db:Status-Status}' kelbast 2>/dev/null || true)
    status=0
    "${as_root[@]}" autopkgtest --output-dir "$work/autopkgtest" "$deb" "${dsc[0]}" -- null \
      >"$work/autopkgtest.log" 2>&1 || status=$?
    if [ "$had_kelbast" != installed ] && dpkg-query -W kelbast >/dev/null 2>&1; then
      "${as_root[@]}" dpkg --purge kelbast >"$work/purge.log" 2>&1 ||
        fail "the package autopkgtest installed could not be purged: $(cat "$work/purge.log")"
    fi
    exec {machine_package}>&-
    [ "$status" -eq 0 ] || fail "autopkgtest (status $status): $(tail -n 60 "$work/autopkgtest.log")"
    autopkgtest_result=$(grep -E '^(listings|window) +[A-Z]+' "$work/autopkgtest/summary" | tr -s ' \n' ' ')
  fi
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
  echo "ok: packages $(basename "$deb") and $(basename "$dbgsym"), the same bytes twice, with and without the" \
    "build-time tests: $(sha256sum "$deb" | cut -d' ' -f1)"
  echo "lintian --pedantic --display-info --display-experimental on $(basename "${changes[0]}") and" \
    "$(basename "${dsc[0]}"): ${lintian_tags:-no tags}"
  echo "autopkgtest (null runner): $autopkgtest_result"
fi
