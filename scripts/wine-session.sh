# Sourced by the Windows scripts: a fresh, headless Wine prefix and an X
# display with a window manager, torn down by wine_session_stop.
#   wine_prefix_make DIR [xp] - makes the prefix (classic look, the classic
#                            fonts); with xp a 32-bit one set to Windows XP
#   wine_display_start     - Xvfb on a free display (by its lock file) + openbox
#   wine_session_stop      - ends what the two started

# Skip mono and gecko (no network, nothing of ours needs them) and the menu
# builder (no desktop entries for a test prefix); no debug chatter.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all

_wine_pids=()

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
  # The classic look: no theme, the classic system colours; and the raster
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

wine_display_start() {
  local n
  for n in $(seq 50 400); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    local pid=$!
    local i
    for i in $(seq 50); do
      if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$pid" 2>/dev/null; then break; fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      _wine_pids+=("$pid")
      export DISPLAY=":$n"
      break
    fi
  done
  [ -n "${DISPLAY:-}" ] || { echo "no free X display" >&2; return 1; }
  # Without a window manager, Wine stalls on every window close.
  local tries
  for tries in 1 2 3 4 5; do
    openbox --sm-disable >/dev/null 2>&1 &
    local wm=$!
    for i in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
    if kill -0 "$wm" 2>/dev/null; then
      _wine_pids+=("$wm")
      return 0
    fi
  done
  echo "openbox did not start" >&2
  return 1
}

wine_session_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  local p
  for p in "${_wine_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${_wine_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  _wine_pids=()
}

# wine_prefix_dpi N - the prefix's screen at N dots an inch (96 is the
# default), where Wine reads it: the user's and the machine's LogPixels.
wine_prefix_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wine reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' /v LogPixels \
    /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
