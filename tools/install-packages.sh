# Installs the Debian packages the build needs that are missing. Sourced by test.sh and run.sh.
PACKAGES=(cmake ninja-build g++ pkg-config
  libsfml-dev libopenal-dev libluajit2-5.1-dev libfreetype-dev libvorbis-dev libflac-dev
  zlib1g-dev libfmt-dev libspdlog-dev rapidjson-dev libb2-dev libxxhash-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libx11-dev
  g++-multilib libenet-dev clang libclang-rt-14-dev binutils
  libdeflate-dev libphysfs-dev zip clang-format-14 fonts-dejavu-core python3 lld)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
