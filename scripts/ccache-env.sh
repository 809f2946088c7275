# Sourced by the build scripts: ccache settings under which a fresh clone in
# another folder hits the cache filled by earlier builds.
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zevo-ccache}"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
