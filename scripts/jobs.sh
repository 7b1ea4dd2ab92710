# Sourced by the scripts: how many jobs a build or a test run starts at once.
# ZORNEX_JOBS when set (on a machine shared with other builds, say
# ZORNEX_JOBS=4), else one for every CPU online.
zornex_jobs() {
  local n=${ZORNEX_JOBS:-}
  if [ -z "$n" ]; then
    n=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
  fi
  case $n in
    '' | *[!0-9]* | 0)
      echo "ZORNEX_JOBS must be a whole number above 0, not '$n'" >&2
      return 1
      ;;
  esac
  echo "$n"
}
