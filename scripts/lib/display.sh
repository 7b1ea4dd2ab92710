# A virtual X display with a window manager, for the scripts (source it):
#   display_start [WIDTHxHEIGHTxDEPTH]   Xvfb on a display number that no lock
#                                        file claims, then openbox; exports
#                                        DISPLAY (WAYLAND_DISPLAY and
#                                        QT_QPA_PLATFORM unset)
#   display_stop                         ends both
# The C++ tests and benchmarks have the same in tests/e2e/virtual_display.*.

display_xvfb_pid="" display_wm_pid="" display_name=""

# Ends a process of ours: SIGTERM, then SIGKILL after two seconds.
display_end() {
  [ -n "$1" ] || return 0
  kill -CONT "$1" 2>/dev/null || return 0
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 40); do kill -0 "$1" 2>/dev/null || { wait "$1" 2>/dev/null || true; return 0; }; sleep 0.05; done
  kill -9 "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

display_start() {
  local screen=${1:-1024x768x24} base=$((100 + $$ * 7 % 800)) n i ready fifo
  fifo=$(mktemp -u /tmp/zornex-display.XXXXXX)
  mkfifo -m 600 "$fifo"
  for i in $(seq 0 99); do
    n=$((100 + (base - 100 + i) % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    # Xvfb writes its number once it takes connections; one that finds the
    # number taken meanwhile exits, and the next one is tried.
    exec {display_fd}<>"$fifo"
    Xvfb ":$n" -displayfd "$display_fd" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
    display_xvfb_pid=$!
    ready=""
    while [ -z "$ready" ] && kill -0 "$display_xvfb_pid" 2>/dev/null; do
      read -r -t 1 -u "$display_fd" ready || true
    done
    exec {display_fd}>&-
    if [ "$ready" = "$n" ]; then display_name=":$n"; break; fi
    display_end "$display_xvfb_pid"
    display_xvfb_pid=""
  done
  rm -f "$fifo"
  [ -n "$display_name" ] || { echo "display.sh: Xvfb did not start" >&2; return 1; }
  export DISPLAY=$display_name
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
  # Many window managers starting at once on one machine now and then lose
  # one at start-up (it exits at once): it is started again then.
  for _ in $(seq 5); do
    openbox --sm-disable >/dev/null 2>&1 &
    display_wm_pid=$!
    for _ in $(seq 600); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$display_wm_pid" 2>/dev/null || break
      sleep 0.1
    done
    display_end "$display_wm_pid"
    display_wm_pid=""
  done
  echo "display.sh: openbox did not start on $display_name" >&2
  display_stop
  return 1
}

display_stop() {
  display_end "$display_wm_pid"
  display_end "$display_xvfb_pid"
  display_wm_pid="" display_xvfb_pid="" display_name=""
}
