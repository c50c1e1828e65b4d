#!/usr/bin/env bash
# Builds the Debian package, installs it with apt into a fresh Debian 12 root
# made by debootstrap, and starts the installed game there: once headless
# (no display: the game says so in one line and runs without a window) and
# once from its desktop entry's Exec line under Xvfb. Needs root, debootstrap
# and a reachable Debian mirror; not part of the test suite (it downloads the
# base system and the game's dependencies, a few minutes and a few hundred MB).
#
#   scripts/deb-fresh-root.sh [ROOT_FOLDER]      (default /tmp/coachline-deb12)
#
# Environment: MIRROR (default http://deb.debian.org/debian), BUILD (the
# build folder to package from, default build-deb; one configured before is
# used as it is), KEEP_ROOT=1 to keep a
# root from an earlier run (the base system is then not fetched again).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-/tmp/coachline-deb12}"
root="$work/root"
mirror="${MIRROR:-http://deb.debian.org/debian}"
build="${BUILD:-$repo/build-deb}"

step() { printf '\n== %s\n' "$*"; }

[ "$(id -u)" = 0 ] || { echo "deb-fresh-root: needs root (debootstrap and chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "deb-fresh-root: debootstrap is not installed (apt-get install debootstrap)" >&2; exit 2; }

step "package"
# A build folder configured before (a developer's own) is packaged as it is.
[ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCOACHLINE_TESTS=OFF -DCOACHLINE_BENCH=OFF >/dev/null
cmake --build "$build" --target coachline
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls -t "$build"/coachline_*.deb | head -1)"
echo "$deb"
dpkg-deb --field "$deb" Package Version Depends

mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

if [ -x "$root/usr/bin/apt-get" ] && [ "${KEEP_ROOT:-0}" = 1 ]; then
    step "fresh root kept from an earlier run: $root"
else
    step "fresh Debian 12 root: $root"
    rm -rf "$root"
    mkdir -p "$work"
    debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
for m in proc sys dev; do
    mount --bind "/$m" "$root/$m"
    mounted+=("$root/$m")
done
cp "$deb" "$root/tmp/coachline.deb"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

step "apt install ./coachline.deb"
in_root apt-get update -q
in_root apt-get install -y -q /tmp/coachline.deb
in_root dpkg -L coachline | grep -E 'bin/coachline$|\.desktop$|metainfo|icons' 

step "coachline --help"
in_root coachline --help

step "headless: no display"
in_root sh -c 'coachline --seconds 3 >/tmp/headless.log 2>&1; echo "exit $?" >>/tmp/headless.log'
cat "$root/tmp/headless.log"
grep -q "exit 0" "$root/tmp/headless.log"

step "from the desktop entry, under Xvfb"
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/coachline.desktop" | head -1)"
echo "Exec=$exec_line"
in_root apt-get install -y -q --no-install-recommends xvfb xauth >/dev/null
in_root sh -c "xvfb-run -a -s '-screen 0 1280x720x24' $exec_line --seconds 3 --screenshot /tmp/desktop-entry.png --at 2 >/tmp/window.log 2>&1; echo \"exit \$?\" >>/tmp/window.log"
cat "$root/tmp/window.log"
grep -q "exit 0" "$root/tmp/window.log"
ls -l "$root/tmp/desktop-entry.png"
cp "$root/tmp/desktop-entry.png" "$work/desktop-entry.png"
step "done: the package installs on a fresh Debian 12 and the game starts from it ($work/desktop-entry.png)"
