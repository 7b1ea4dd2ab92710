// What the Win32 host's files share and nobody else needs.
#pragma once

#include "runtime/win32/win32_host.h"

namespace rt::win32 {

inline constexpr wchar_t kFormClass[] = L"ZornexForm";
inline constexpr wchar_t kServiceClass[] = L"ZornexService";
inline constexpr UINT kReap = WM_APP + 1;     // destroy the windows of unloaded screens
inline constexpr UINT kRestore = WM_APP + 2;  // a screen without taskbar button was minimised
inline constexpr UINT_PTR kBeepTimer = 1;
inline constexpr wchar_t kOldProc[] = L"ZornexOldProc";  // a native control's own window procedure

extern Win32Host* g_host;  // the one host: window procedures and the hook find it here

// The native kinds whose picture the host draws itself (painted_controls.cpp).
bool paintsItself(Kind kind);

inline POINT clientOf(LPARAM lp) { return POINT{short(LOWORD(lp)), short(HIWORD(lp))}; }

}  // namespace rt::win32
