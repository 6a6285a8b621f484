# Sourced by the other scripts: the Debian packages that they need, and how to get them.

# To configure the x86-64 preset and run the host.
build_packages=(
  g++ cmake ninja-build googletest
  libbenchmark-dev libcli11-dev libjpeg62-turbo-dev libpng-dev libtbb-dev
  python-matplotlib-data
)

# For the other presets, the tests and the checks.
test_packages=(
  g++-multilib qemu-user clang clang-format clang-tidy
  make pkgconf libjpeg-turbo-progs netpbm
)

install_missing() {
  local package missing=() as_root=()
  for package in "$@"; do
    [[ $(dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null) == installed* ]] ||
      missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0
  echo "Installing the missing packages: ${missing[*]}"
  ((EUID == 0)) || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -qq --no-install-recommends "${missing[@]}" >/dev/null
}
