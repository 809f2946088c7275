# Sourced by the build scripts: ccache settings under which a fresh clone in
# another folder hits the cache filled by earlier builds. The sloppiness the
# precompiled headers need is set where CMake finds ccache (CMakeLists.txt),
# for every configure.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zevo-ccache}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
