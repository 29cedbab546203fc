# Shared by the play and test scripts: installs the Debian packages that are
# missing (through sudo when not root) and configures a build folder.

# What building and playing the game needs.
ZK_GAME_PACKAGES="cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsamplerate0 libmpg123-dev
  libpng-dev zlib1g-dev"
# What the tests, the benchmark, the window tests and the format check add.
ZK_TEST_PACKAGES="libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb x11-utils xdotool imagemagick lame
  desktop-file-utils appstream dpkg-dev file groff-base openbox clang-format"
# The fuzzers and the clang UBSan run of the suite; the test and fuzz scripts install them.
ZK_CLANG_PACKAGES="clang libclang-rt-14-dev"

# zk_install_packages [packages...] (default: ZK_GAME_PACKAGES)
zk_install_packages() {
  local missing=()
  local pkg
  for pkg in ${*:-$ZK_GAME_PACKAGES}; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# True when clang and its sanitizer runtimes are installed.
zk_have_clang() {
  command -v clang++ >/dev/null &&
    echo 'int main() { return 0; }' | clang++ -fsanitize=undefined -x c++ - -o /dev/null 2>/dev/null
}

# Parallel jobs: ZK_JOBS when set, else one per core.
zk_jobs() {
  echo "${ZK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
}

# zk_build DIR [cmake options...]
zk_build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j"$(zk_jobs)"
}
