# Sourced by run-example and run-tests: makes sure the Debian packages the build needs are here.
# As root, installs what is missing with apt-get, its output in a log file that is shown only when
# it fails; otherwise prints the exact apt-get line and fails.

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
    openmpi-bin) command -v mpirun >/dev/null 2>&1 ;;
    libopenmpi-dev) command -v mpicxx >/dev/null 2>&1 ;;
    *) dpkg -s "$1" >/dev/null 2>&1 ;;
  esac
}

# dagk_step <log> <what> <command...>: one line for a step of a long job ("what ... done (12 s)");
# the command's output goes to the log, which is shown, with its name, when the command fails.
dagk_step() {
  local log=$1 what=$2 start rc
  shift 2
  start=$(date +%s)
  printf '%s ... ' "$what"
  if "$@" >>"$log" 2>&1; then
    echo "done ($(( $(date +%s) - start )) s)"
  else
    rc=$?
    echo "failed"
    echo "---- $log ----" >&2
    cat "$log" >&2
    echo "---- the full log of the failed step: $log" >&2
    return $rc
  fi
}

# dagk_apt_install <package>...: apt-get update and install, quietly, without the recommended
# extras (a third more packages that the build does not use).
dagk_apt_install() {
  apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}

# dagk_ensure <package>...
# The apt-get output goes to $DAGK_DEPS_LOG (default: dagkernels-apt.log in the scratch folder).
dagk_ensure() {
  local missing=() p log=${DAGK_DEPS_LOG:-${TMPDIR:-/tmp}/dagkernels-apt.log}
  for p in "$@"; do dagk_have "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    : >"$log"
    dagk_step "$log" "installing the Debian packages ${missing[*]} (log: $log)" \
      dagk_apt_install "${missing[@]}" ||
      { echo "apt-get could not install: ${missing[*]}" >&2; return 1; }
  else
    echo "missing packages: ${missing[*]}" >&2
    echo "install them as root with:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
}

# dagk_log <build dir> <name>: sets DAGK_LOG to a new, empty log for this run, in the build
# folder's logs/. It is written beside the last run's <name>.log, which it replaces only when
# this run ends (however it ends), so a run in progress never wipes the log of the one before.
DAGK_LOGS_DONE=()
dagk_log() {
  mkdir -p "$1/logs"
  DAGK_LOG="$1/logs/$2.log.running"
  : >"$DAGK_LOG"
  DAGK_LOGS_DONE+=("$DAGK_LOG")
  trap 'for f in "${DAGK_LOGS_DONE[@]}"; do [ -f "$f" ] && mv -f "$f" "${f%.running}"; done' EXIT
}

# dagk_configure <build dir> [cmake options...]: configure once, reconfigure when options change.
dagk_configure() {
  local dir=$1; shift
  dagk_log "$dir" configure
  cmake -S "$DAGK_ROOT" -B "$dir" "$@" >"$DAGK_LOG" 2>&1 ||
    { cat "$DAGK_LOG" >&2; return 1; }
}

dagk_jobs() { nproc 2>/dev/null || echo 2; }
