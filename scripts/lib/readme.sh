# Figures that README.md gives for built files, held to the files (source it):
#   readme_kb_near REGEX BYTES WHAT
# The number that REGEX's one group finds on a line of README.md ("about N
# KB", 1 KB = 1024 bytes) lies within 5 % of BYTES; otherwise it says what the
# README should say of WHAT and fails.
readme_kb_near() {
  local readme n
  readme="$(dirname "${BASH_SOURCE[0]}")/../../README.md"
  n=$(sed -nE "s#.*$1.*#\\1#p" "$readme" | head -n 1)
  if [ -z "$n" ]; then
    echo "README.md gives no size for $3 (the pattern $1 finds none)" >&2
    return 1
  fi
  if ! awk -v n="$n" -v b="$2" 'BEGIN { d = (b / 1024 - n) / n; exit (d < -0.05 || d > 0.05) }'; then
    echo "README.md says about $n KB for $3, and the build made $(($2 / 1024)) KB ($2 bytes): correct the README" >&2
    return 1
  fi
  echo "README.md: about $n KB for $3 ($2 bytes)"
}
