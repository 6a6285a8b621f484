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

# It refuses what it cannot read, and says so. All but the last are followed by enough pixels.
for header in '24 24 65535' '-24 24 255' '24 -24 255' '470 24 255' '24 1024 255' '400 400 255'; do
  { echo "P5 $header" && head -c 50000 /dev/zero; } >bad.pgm
  status=0
  "${emulator[@]}" ./faces <bad.pgm 2>errors || status=$?
  [[ $status == 1 && $(wc -l <errors) == 1 ]]
done

# The README's builds for the two processors share neither a build folder nor a library folder.
mapfile -t commands < <(grep -o '^cmake -B [^&]*' "$readme")
for command in "${commands[@]}"; do $command -S "$(dirname "$readme")" >/dev/null; done
[[ $(grep -h ^CMAKE_INSTALL_LIBDIR: build/*/CMakeCache.txt | sort -u | wc -l) == 2 ]]
