#!/usr/bin/env bash
# Installs the library, and builds the README's C host against it as a user would: with pkg-config
# and with CMake.
# Usage: install_test.sh BUILD_FOLDER C_FLAGS PORTRAIT [EMULATOR]
set -euxo pipefail
build=$1
read -ra flags <<<"$2 -std=c99 -Wall -Wextra -Wpedantic -Werror"
portrait=$3
emulator=("${@:4}")
readme=$(dirname "$(realpath "$0")")/../README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cmake --install "$build" --prefix installed
[[ -z $(find installed -type f -name 'gwd-*' ! -name 'gwd-nb-1*') ]] # none of the tools
sed -n '/^```c$/,/^```$/{/^```/!p}' "$readme" >faces.c

PKG_CONFIG_PATH=$(dirname "$(find "$work/installed" -name gwd-nb-1.pc)")
export PKG_CONFIG_PATH
pkg-config --exact-version=1.0.0 gwd-nb-1
read -ra package <<<"$(pkg-config --cflags --libs gwd-nb-1)"
cc "${flags[@]}" faces.c "${package[@]}" -Wl,-rpath,"$(pkg-config --variable=libdir gwd-nb-1)" -o faces

cat >CMakeLists.txt <<'END'
cmake_minimum_required(VERSION 3.25)
project(faces C)
find_package(gwd-nb-1 1.0.0 EXACT REQUIRED)
add_executable(faces faces.c)
target_link_libraries(faces gwd-nb-1::gwd-nb-1)
END
cmake -G Ninja -B built -DCMAKE_PREFIX_PATH="$work/installed" -DCMAKE_C_FLAGS="${flags[*]}"
cmake --build built

# At half size the portrait's face is about 100 pixels across, with its middle at (132, 114).
djpeg -grayscale -scale 1/2 "$portrait" >portrait.pgm
for program in ./faces built/faces; do
  "${emulator[@]}" "$program" <portrait.pgm >windows
  [[ -s windows ]]
  awk '($1 + $3 / 2 - 132) ^ 2 + ($2 + $3 / 2 - 114) ^ 2 > 25 ^ 2 || $3 < 66 { exit 1 }' windows
done
