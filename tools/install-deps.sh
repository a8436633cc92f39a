#!/bin/bash
# Installs what building and testing zok needs, when it is missing (Debian).
set -euo pipefail
missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v g++ >/dev/null || missing+=(g++)
command -v make >/dev/null || missing+=(make)
command -v python3 >/dev/null || missing+=(python3)
[ -f /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
command -v tmux >/dev/null || missing+=(tmux)   # the terminal tests drive a form in tmux
# The man-page lint (test docs_man_lint) and the Debian package (cpack -G DEB
# with dpkg-shlibdeps, which needs file).
command -v mandoc >/dev/null || missing+=(mandoc)
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v file >/dev/null || missing+=(file)
# The fuzz targets: clang with libFuzzer and the sanitizer run-times.
command -v clang++ >/dev/null || missing+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null || missing+=(libclang-rt-14-dev)
# zcc, the C compiler: clang-14's front end and the LLVM 14 library.
command -v clang-14 >/dev/null || missing+=(clang-14)
command -v llvm-config-14 >/dev/null || missing+=(llvm-14-dev)
# The 32-bit x86 build (tests/run-all.sh --m32) needs the 32-bit C and C++ libraries.
if [ "$(uname -m)" = x86_64 ]; then
  dpkg -s g++-multilib >/dev/null 2>&1 || missing+=(g++-multilib)
fi
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
