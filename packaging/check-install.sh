#!/bin/bash
# Installs the build in BUILD into a temporary prefix and uses it from there:
# the starter runs an example from the home directory, from another directory
# and from the PATH; the two texts, the man pages and the completions are in
# place.   check-install.sh BUILD
set -euo pipefail
build=$1
p=$(mktemp -d)
trap 'rm -rf "$p"' EXIT
cmake --install "$build" --prefix "$p" >/dev/null
fail() { echo "FAIL: $*"; exit 1; }
for f in bin/zok bin/zasm bin/zdis bin/zokcfg bin/zdb lib/zok/zok lib/zok/zdb lib/zok/hello.zok \
         lib/zok/ZOKLNX.TXT lib/zok/ZOKLIB.TXT share/doc/zok/ZOKLNX.TXT \
         share/doc/zok/ZOKLIB.TXT share/doc/zok/tutorial.md share/doc/zok/isa.md share/doc/zok/examples/hello.s \
         share/man/man1/zok.1 share/man/man1/zasm.1 share/man/man1/zdis.1 share/man/man1/zokcfg.1 \
         share/man/man1/zdb.1 share/doc/zok/zdb.md \
         share/bash-completion/completions/zok share/bash-completion/completions/zasm; do
  [ -e "$p/$f" ] || fail "$f was not installed"
done
cd "$(mktemp -d)"
trap 'rm -rf "$p" "$PWD"' EXIT
unset ZOK
out=$("$p/bin/zok" hello)
[ "$out" = "Hello from zok!" ] || fail "bin/zok hello printed '$out'"
out=$(PATH="$p/bin:$PATH" zok args one two)
echo "$out" | grep -q "two" || fail "zok args from the PATH printed '$out'"
# The home directory the interpreter reports is the installed one.
out=$(PATH="$p/bin:$PATH" zok '-$' hello)
echo "$out" | grep -qF "H'$(readlink -f "$p")/lib/zok/'" || fail "home directory not lib/zok: $out"
PATH="$p/bin:$PATH" zok '-?' | grep -q "ZOKLNX.TXT" || fail "zok -? from the PATH"
# The tools run from the prefix too.
printf 'init\nsys exit\n.data\ndb 0\n' > t.s
"$p/bin/zasm" -o t.zok t.s || fail "installed zasm"
"$p/bin/zdis" t.zok | grep -q "sys" || fail "installed zdis"
out=$("$p/bin/zdb" -t exit hello 2>&1 >/dev/null)
echo "$out" | grep -q " exit() = ?" || fail "installed zdb -t hello printed '$out'"
# The installed example sources assemble where they are, their includes beside them.
"$p/bin/zasm" -o primes.zok "$p/share/doc/zok/examples/primes.s" || fail "installed primes.s"
out=$("$p/bin/zok" primes)
[ "${out:0:8}" = "2 3 5 7 " ] || fail "the installed primes.s printed '$out'"
"$p/bin/zokcfg" --list "$p/lib/zok/zok" >/dev/null || fail "installed zokcfg"
bash -c "source '$p/share/bash-completion/completions/zok'; complete -p zok zasm zdis zokcfg zdb" >/dev/null \
  || fail "completions do not load"
echo "install_prefix: ok"
