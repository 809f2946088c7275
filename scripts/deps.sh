#!/usr/bin/env bash
# Installs the Debian packages the build, the program, the tests and the
# benchmarks need,
# asking apt only when something is missing.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache lld
  clang libclang-rt-14-dev
  qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-qpa-plugins libqt6opengl6-dev
  qt6-httpserver-dev qt6-websockets-dev qt6-serialport-dev qt6-declarative-dev
  qt6-multimedia-dev qt6-shadertools-dev qt6-shader-baker qt6-svg-dev
  qt6-webengine-dev qt6-webchannel-dev
  qt6-l10n-tools qt6-tools-dev-tools qt6-translations-l10n
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev libavfilter-dev
  libavdevice-dev libxcb1-dev qt6-image-formats-plugins
  libqrcodegencpp-dev libavahi-compat-libdnssd-dev libavahi-client-dev libspeexdsp-dev libmp3lame0
  libquazip1-qt6-dev libssl-dev libicu-dev zlib1g-dev
  libasound2-dev libsdl2-dev
  pulseaudio pulseaudio-utils libpulse-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 mesa-vulkan-drivers libvulkan-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-dejavu-core fonts-noto-cjk fonts-symbola
  libreoffice-impress poppler-utils
  wrk curl python3 python3-fonttools python3-onnx python3-websockets
  ffmpeg imagemagick xdotool iproute2
  chromium
)
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# ONNX Runtime is not packaged for Debian 12: the AI vision layer loads the
# Linux library of the npm package onnxruntime-node, installed into
# third_party/onnxruntime (never system-wide) without running the package's
# scripts; the build copies it to <build>/lib. The library is the only file of
# the package that runs, and it is kept only when its SHA-256 is the one of the
# pinned version, so a changed download is never loaded.
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
ORT="$ROOT/third_party/onnxruntime"
ORT_LIB="$ORT/node_modules/onnxruntime-node/bin/napi-v6/linux/x64/libonnxruntime.so.1"
ORT_SHA256=ffb75a925ba05e47b235bb66e3e3911714a80b328a9c9425539feb204aa32a23
ort_ok() { [ -f "$ORT_LIB" ] && echo "$ORT_SHA256  $ORT_LIB" | sha256sum -c --status; }
if ! ort_ok; then
  if command -v npm >/dev/null; then
    echo "Installing ONNX Runtime (npm onnxruntime-node) into $ORT"
    rm -rf "$ORT/node_modules"
    (cd "$ORT" && npm install --ignore-scripts --no-package-lock --no-audit --no-fund --loglevel=error) || true
    if ! ort_ok; then
      echo "ONNX Runtime: the downloaded library is missing or its SHA-256 differs from the pinned one;" \
           "removed, the program runs without AI framing" >&2
      rm -rf "$ORT/node_modules"
    fi
  else
    echo "npm is missing: ONNX Runtime is not installed, the program runs without AI framing" >&2
  fi
fi
