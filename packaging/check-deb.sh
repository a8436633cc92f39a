#!/bin/bash
# Builds the Debian package from the build in BUILD and inspects it. As root,
# on a machine without a zok package, it also installs it, runs zok from the
# PATH and removes it again, checking that nothing is left behind.
#   check-deb.sh BUILD
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*"; exit 1; }
cd "$build"
rm -f zok_*.deb
cpack -G DEB >/dev/null || fail "cpack -G DEB"
deb=$(ls zok_*.deb)
info=$(dpkg-deb -I "$deb")
contents=$(dpkg-deb -c "$deb")
echo "$info" | grep -q "^ Package: zok$" || fail "package name"
depends=$(echo "$info" | sed -n 's/^ Depends: //p')
for dep in libc6 libstdc++6 python3; do
  echo "$depends" | grep -q "$dep" || fail "Depends lacks $dep: $depends"
done
for f in ./usr/bin/zok ./usr/bin/zasm ./usr/bin/zdis ./usr/bin/zokcfg ./usr/lib/zok/zok \
         ./usr/bin/zdb ./usr/lib/zok/zdb ./usr/share/man/man1/zdb.1 \
         ./usr/lib/zok/ZOKLNX.TXT ./usr/lib/zok/ZOKLIB.TXT ./usr/lib/zok/hello.zok \
         ./usr/share/doc/zok/ZOKLNX.TXT ./usr/share/doc/zok/tutorial.md \
         ./usr/share/man/man1/zok.1 ./usr/share/man/man1/zasm.1 \
         ./usr/share/bash-completion/completions/zok; do
  echo "$contents" | grep -q " $f\$" || fail "$deb lacks $f"
done
echo "$contents" | grep -q " ./usr/local" && fail "$deb installs below /usr/local"
echo "package: $deb inspected ($depends)"

if [ "$(id -u)" -ne 0 ] || dpkg -s zok >/dev/null 2>&1 || [ -e /usr/bin/zok ]; then
  echo "package: not installed here (not root, or a zok is already installed)"
  exit 0
fi
trap 'dpkg -r zok >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb" >/dev/null || fail "dpkg -i"
files=$(dpkg -L zok)
( cd /tmp && zok '-?' ) | grep -q "see ZOKLNX.TXT" || fail "zok -? from the PATH"
out=$(cd /tmp && zok hello) ; [ "$out" = "Hello from zok!" ] || fail "zok hello printed '$out'"
dpkg -r zok >/dev/null || fail "dpkg -r"
trap - EXIT
left=$(echo "$files" | while read -r f; do
  case $f in /usr/lib/zok*|/usr/share/doc/zok*|*/zok|*/zasm|*/zdis|*/zokcfg|*/zdb|*.1|*.TXT) [ -e "$f" ] && echo "$f";; esac
done || true)
[ -z "$left" ] || fail "dpkg -r left: $left"
echo "package: installed, ran from the PATH, removed without a trace"
