# Sourced by run-example and run-tests: makes sure the Debian packages the build needs are here.
# As root, installs what is missing with apt-get; otherwise prints the exact apt-get line and fails.

# dagk_have <package>: true when what the package provides is on this machine.
dagk_have() {
  case "$1" in
    octave) command -v octave-cli >/dev/null 2>&1 ;;
    octave-dev) command -v mkoctfile >/dev/null 2>&1 &&
                  [ -f "$(mkoctfile -p OCTINCLUDEDIR 2>/dev/null)/mex.h" ] ;;
    cmake) command -v cmake >/dev/null 2>&1 ;;
    g++) command -v g++ >/dev/null 2>&1 ;;
    make) command -v make >/dev/null 2>&1 ;;
    libgtest-dev) [ -f /usr/include/gtest/gtest.h ] &&
                  compgen -G '/usr/lib/*/libgtest.a' >/dev/null ;;
    *) dpkg -s "$1" >/dev/null 2>&1 ;;
  esac
}

# dagk_ensure <package>...
dagk_ensure() {
  local missing=() p
  for p in "$@"; do dagk_have "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "installing: ${missing[*]}"
    apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
      { echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "missing packages: ${missing[*]}" >&2
    echo "install them as root with:" >&2
    echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# dagk_configure <build dir> [cmake options...]: configure once, reconfigure when options change.
dagk_configure() {
  local dir=$1; shift
  cmake -S "$DAGK_ROOT" -B "$dir" "$@" >"$dir.configure.log" 2>&1 ||
    { cat "$dir.configure.log" >&2; return 1; }
}

dagk_jobs() { nproc 2>/dev/null || echo 2; }
