#!/usr/bin/env bash
# Installs the build into a scratch root and checks it as a desktop would: entry, metainfo, icons,
# manual pages, the Debian package, and the installed program opening its window.
# Usage: install_test.sh BUILD-DIRECTORY APPLICATION-ID
set -euo pipefail
build=$1 id=$2
source "$(dirname "$0")/xsession.sh"

root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"
expected=(
  usr/bin/kelbast
  usr/bin/kelbast-listings
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  "usr/share/icons/hicolor/48x48/apps/$id.png"
  "usr/share/icons/hicolor/128x128/apps/$id.png"
  "usr/share/icons/hicolor/256x256/apps/$id.png"
  usr/share/man/man6/kelbast.6
  usr/share/man/man6/kelbast-listings.6
)
for file in "${expected[@]}"; do [ -s "$root/$file" ] || fail "not installed: /$file"; done

desktop="$share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -qx "Icon=$id" "$desktop" || fail "the entry names another icon"
grep -qx "Exec=kelbast" "$desktop" || fail "the entry starts another program"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo launches another entry"
for page in kelbast kelbast-listings; do
  man -l "$share/man/man6/$page.6" 2>/dev/null | grep -q "^NAME" || fail "manual page $page does not render"
done
file "$root/usr/bin/kelbast" | grep -q 'ELF' || fail "kelbast is not a program"
"$root/usr/bin/kelbast-listings" | grep -qx '#84: 504=XXX,XXX,000  No' || fail "the installed listings tool"

# The Debian package: its files and what it depends on.
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/package/kelbast_*.deb)
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for file in "${expected[@]}"; do
  grep -qx "\./$file" <<<"$contents" || fail "the package lacks /$file"
done
grep -q '/usr/local' <<<"$contents" && fail "the package installs under /usr/local"
[ "$(dpkg-deb -f "$deb" Package)" = kelbast ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libqt6widgets6 libqt6gui6 libqt6core6 libjpeg62-turbo libc6 libstdc++6 fonts-liberation2 fonts-dejavu-core xdg-utils; do
  grep -q "\b$need\b" <<<"$depends" || fail "Depends lacks $need: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"

# The installed program opens its window and closes cleanly.
start_x_session
"$root/usr/bin/kelbast" >"$work/kelbast.log" 2>&1 &
pid=$!
pids+=("$pid")
window=$(find_window) || fail "the installed program opened no window: $(cat "$work/kelbast.log")"
close_and_expect_success "$window" "$pid" "installed program" "$work/kelbast.log"
echo "ok: installed tree, package $(basename "$deb") ($depends)"
