# Sourced by the Windows scripts: a fresh, headless Wine prefix and an X
# display with a window manager, torn down by wine_session_stop.
#   wine_prefix_make DIR [xp] - makes the prefix (classic look, the classic
#                            fonts); with xp a 32-bit one set to Windows XP
#   wine_display_start     - Xvfb on a free display (by its lock file) + openbox,
#                            through scripts/lib/display.sh
#   wine_session_stop      - ends what the two started
#   wine_session_leftovers - once the prefixes' wineservers are ended, waits
#                            (up to ten seconds) until no process of the
#                            session but its display and window manager is
#                            left; names those that are, and fails

# Skip mono and gecko (no network, nothing of ours needs them) and the menu
# builder (no desktop entries for a test prefix); no debug chatter.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
# Without a session bus, a library that asks for one in a Wine process would
# have the bus library start one on the display (dbus-launch), whose daemon
# outlives the session: none is asked for then, as the Linux program does for
# itself. A login session's bus (its address, or the socket in its runtime
# folder) is used as it is.
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && [ ! -S "${XDG_RUNTIME_DIR:-/nonexistent}/bus" ]; then
  export DBUS_SESSION_BUS_ADDRESS=disabled:
fi
# Every process of the session carries this in its environment, whatever
# its parent: wine_session_leftovers finds them.
export ZORNEX_WINE_SESSION=${ZORNEX_WINE_SESSION:-$$.$RANDOM$RANDOM}

wine_prefix_make() {
  export WINEPREFIX="$1"
  mkdir -p "$WINEPREFIX"
  if [ "${2:-}" = xp ]; then
    # The architecture is fixed when the prefix is made; the version is the
    # one the programs are told they run on.
    WINEARCH=win32 wineboot -i >/dev/null 2>&1
    wineserver -w
    wine winecfg -v winxp >/dev/null 2>&1
  else
    wineboot -i >/dev/null 2>&1
  fi
  wineserver -w
  # The classic look: no theme, the classic system colours, scroll bars 16
  # pixels wide (-240 is 16 pixels in the registry's twentieths of a point,
  # the layer's kScrollBarWidth); and the raster
  # "MS Sans Serif" with the Cyrillic character set, which a prefix made
  # under a Western code page does not register.
  local reg="$WINEPREFIX/classic.reg"
  cat >"$reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]
"ThemeActive"="0"
"DllName"=-
"ColorName"=-
"SizeName"=-

[HKEY_CURRENT_USER\Control Panel\Colors]
"ActiveBorder"="192 192 192"
"ActiveTitle"="0 0 128"
"AppWorkSpace"="128 128 128"
"Background"="0 128 128"
"ButtonAlternateFace"="192 192 192"
"ButtonDkShadow"="0 0 0"
"ButtonFace"="192 192 192"
"ButtonHilight"="255 255 255"
"ButtonLight"="192 192 192"
"ButtonShadow"="128 128 128"
"ButtonText"="0 0 0"
"GradientActiveTitle"="16 132 208"
"GradientInactiveTitle"="181 181 181"
"GrayText"="128 128 128"
"Hilight"="0 0 128"
"HilightText"="255 255 255"
"HotTrackingColor"="0 0 255"
"InactiveBorder"="192 192 192"
"InactiveTitle"="128 128 128"
"InactiveTitleText"="192 192 192"
"InfoText"="0 0 0"
"InfoWindow"="255 255 225"
"Menu"="192 192 192"
"MenuBar"="192 192 192"
"MenuHilight"="0 0 128"
"MenuText"="0 0 0"
"Scrollbar"="192 192 192"
"TitleText"="255 255 255"
"Window"="255 255 255"
"WindowFrame"="0 0 0"
"WindowText"="0 0 0"

[HKEY_CURRENT_USER\Control Panel\Desktop\WindowMetrics]
"ScrollWidth"="-240"
"ScrollHeight"="-240"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Fonts]
"MS Sans Serif (Cyrillic)"="sserifer.fon"
REG
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1
  # Wine does not load Debian's fonts-wine faces from where Debian puts them.
  # All but the bold Tahoma: its strokes are hardly heavier than the regular
  # face's, so bold captions came out regular. Without it Wine emboldens the
  # regular face, as a bold face should look.
  local f
  for f in /usr/share/wine/fonts/*; do
    [ "$(basename "$f")" = tahomabd.ttf ] && continue
    cp "$f" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
  wineserver -w
}

# The one way the scripts start a display: scripts/lib/display.sh.
source "$(dirname "${BASH_SOURCE[0]}")/lib/display.sh"

wine_display_start() {
  # Without a window manager, Wine stalls on every window close: display_start
  # waits for openbox too.
  display_start 1024x768x24
}

wine_session_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  display_stop
}

# The processes that carry the session's mark, but for this shell and the
# display's own: read with the shell's own builtins, so that the look starts
# none of its own. A daemon started on the display would live as long as it.
wine_session_processes() {
  local dir pid entry found=""
  for dir in /proc/[0-9]*; do
    pid=${dir#/proc/}
    case $pid in "$$" | "$BASHPID" | "${display_xvfb_pid:-}" | "${display_wm_pid:-}") continue ;; esac
    while IFS= read -r -d '' entry; do
      if [ "$entry" = "ZORNEX_WINE_SESSION=$ZORNEX_WINE_SESSION" ]; then
        found+=" $pid"
        break
      fi
    done 2>/dev/null <"$dir/environ" || true
  done
  echo "${found# }"
}

wine_session_leftovers() {
  local left="" i p
  for i in $(seq 100); do
    left=$(wine_session_processes)
    [ -z "$left" ] && return 0
    sleep 0.1
  done
  echo "wine-session: processes of the session are left after it ended:" >&2
  for p in $left; do echo "  $p $(tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null)" >&2; done
  return 1
}

# wine_prefix_dpi N - the prefix's screen at N dots an inch (96 is the
# default), where Wine reads it: the user's and the machine's LogPixels.
wine_prefix_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
