# shellcheck shell=bash
# Sourced by the scripts that work in a Debian root of their own: the releases Kelbast supports, the
# archive this machine's apt already uses, a pristine root made with debootstrap and kept between runs,
# and a command run inside a root in mount and process namespaces of its own.

# shellcheck source=apt.sh
source "$(dirname "${BASH_SOURCE[0]}")/apt.sh"

# The Debian releases Kelbast is built and tested on, oldest first.
kelbast_releases=(bookworm trixie)

# Prints this machine's release code name (bookworm, trixie, ...).
kelbast_host_release() {
  # shellcheck source=/dev/null
  (. /etc/os-release && echo "${VERSION_CODENAME:?/etc/os-release names no release}")
}

# Prints the releases Kelbast supports other than this machine's, one a line.
kelbast_other_releases() {
  local host release
  host=$(kelbast_host_release)
  for release in "${kelbast_releases[@]}"; do
    [ "$release" = "$host" ] || echo "$release"
  done
}

# Prints the address of the Debian archive, and then of its security archive if apt knows one, that
# this machine's apt takes its own release from: the ones a root of another release is made from.
kelbast_debian_archives() {
  local host
  host=$(kelbast_host_release)
  # shellcheck disable=SC2016 # apt fills in the $(FIELD)s
  apt-get indextargets --format '$(LABEL) $(RELEASE) $(REPO_URI)' 'Identifier: Packages' |
    awk -v host="$host" '
      $1 == "Debian" && $2 == host { main = $3 }
      $1 == "Debian-Security" && $2 == host "-security" { security = $3 }
      END {
        if (main == "") exit 1
        print main
        if (security != "") print security
      }'
}

# Where pristine roots and the packages downloaded into roots are kept between runs.
kelbast_root_cache() {
  echo "${KELBAST_ROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelbast/roots}"
}

# Makes DIRECTORY a fresh Debian root of RELEASE (debootstrap's minbase with git), from the pristine one
# in the cache, which is made first where there is none. A root once used is never cached. RELEASE
# `testing` is Debian's next release as it is being made: debootstrap knows it as it knows unstable, it
# has no updates or security archive of its own, and its archive's Release file may have outlived its
# Valid-Until where the archive is a copy kept still, which its apt is told to let pass for it alone.
kelbast_make_root() {
  local release=$1 directory=$2 cache archives main security arch pristine script=() suites checks=""
  cache=$(kelbast_root_cache)
  # apt knows its archives once it has read their lists, which a machine set up by hand may never have.
  mapfile -t archives < <(kelbast_debian_archives || { kelbast_apt_get update -qq >/dev/null && kelbast_debian_archives; })
  [ ${#archives[@]} -gt 0 ] || { echo "apt knows no Debian archive for this machine's release" >&2; return 1; }
  main=${archives[0]} security=${archives[1]:-}
  suites="$release $release-updates"
  if [ "$release" = testing ]; then
    script=(/usr/share/debootstrap/scripts/sid) suites=testing security="" checks='Check-Valid-Until: no\n'
  fi
  arch=$(dpkg --print-architecture)
  pristine=$cache/$release-$arch.tar
  mkdir -p "$cache/apt-$release-$arch"
  # Two first runs at once make one pristine root: the second waits for the first's, since debootstrap's
  # downloads share one folder.
  local lock
  exec {lock}>"$pristine.lock"
  # An hour is far more than a first root takes; past it the other run has hung, and this one says so.
  flock -w 3600 "$lock" || {
    echo "another run is still making the pristine $release root after an hour ($pristine.lock)" >&2
    exec {lock}>&-
    return 1
  }
  if [ ! -s "$pristine" ]; then
    local fresh part
    fresh=$(mktemp -d "$cache/$release-$arch.XXXXXX")
    chmod 755 "$fresh"  # the root's own /, which its services' users read too
    echo "Making a pristine $release root with debootstrap (kept in $pristine)"
    debootstrap --variant=minbase --include=git,ca-certificates --cache-dir="$cache/apt-$release-$arch" \
      "$release" "$fresh" "$main" "${script[@]}" >"$fresh.log" 2>&1 ||
      { tail -n 20 "$fresh.log" >&2; rm -rf "$fresh" "$fresh.log"; exec {lock}>&-; return 1; }
    # The root's own apt reads the release, its updates and its security archive, as an installed one does.
    rm -f "$fresh/etc/apt/sources.list"
    {
      printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n' "$main" "$suites"
      printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n%b' "$checks"
      [ -z "$security" ] ||
        printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
          "$security" "$release" /usr/share/keyrings/debian-archive-keyring.gpg
    } >"$fresh/etc/apt/sources.list.d/debian.sources"
    rm -f "$fresh"/var/cache/apt/archives/*.deb
    part=$(mktemp "$pristine.XXXXXX")
    tar -C "$fresh" -cf "$part" . && mv "$part" "$pristine"
    rm -rf "$fresh" "$fresh.log"
  fi
  exec {lock}>&-
  rm -rf "$directory" && mkdir -p "$directory"
  tar -C "$directory" -xf "$pristine"
}

# Runs COMMAND with its arguments inside the root ROOT, in the folder WORKDIR there, with a plain
# environment. The root's mounts and every process the command starts live in namespaces of their own,
# so both are gone when the command ends, however it ends. The packages the root downloads are kept in
# the cache for the next root of its release, copied in and out so that two runs at once share no lock.
kelbast_in_root() {
  local root workdir=$2 packages release status=0
  root=$(cd "$1" && pwd -P)
  shift 2
  # shellcheck source=/dev/null
  release=$(. "$root/etc/os-release" && echo "$VERSION_CODENAME")
  packages=$(kelbast_root_cache)/apt-$release-$(dpkg --print-architecture)
  mkdir -p "$packages"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  find "$packages" -maxdepth 1 -name '*.deb' -exec cp -t "$root/var/cache/apt/archives" {} +
  # shellcheck disable=SC2016 # the inner shells expand their own arguments
  unshare --mount --pid --fork --kill-child --mount-proc="$root/proc" bash -c '
    set -e
    root=$1
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs tmpfs "$root/tmp"
    shift
    exec chroot "$root" "$@"
  ' kelbast-root "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+"CI=$CI"} \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd "$1" && shift && exec "$@"' kelbast-command "$workdir" "$@" || status=$?
  find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$packages" {} +
  return "$status"
}
