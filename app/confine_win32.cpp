// Windows: the program puts itself in a job that allows one active process
// (itself: no child can start) and takes away from the job what would
// change the session (shutting Windows down, system and display settings,
// another desktop); where Windows has them, it turns on the process
// mitigations that forbid child processes and code made at run time. The
// mitigations are looked up at run time: Windows XP lacks them and still
// loads the program.
#include <windows.h>

#include "app/confine.h"

namespace app {

namespace {

// As Windows defines them (winnt.h, Windows 8.1 and 10 1709).
constexpr int kDynamicCodePolicy = 2;    // ProcessDynamicCodePolicy
constexpr int kChildProcessPolicy = 13;  // ProcessChildProcessPolicy
constexpr DWORD kProhibitDynamicCode = 1u << 0;
constexpr DWORD kNoChildProcessCreation = 1u << 0;

bool joinOneProcessJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job) return false;
    JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
    limits.LimitFlags = JOB_OBJECT_LIMIT_ACTIVE_PROCESS;
    limits.ActiveProcessLimit = 1;
    JOBOBJECT_BASIC_UI_RESTRICTIONS ui{};
    ui.UIRestrictionsClass = JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                             JOB_OBJECT_UILIMIT_DISPLAYSETTINGS | JOB_OBJECT_UILIMIT_DESKTOP;
    // The UI restrictions are a bonus: a system that takes no such limit
    // still gets the job. Where the process is in a job already (one that
    // forbids another, on Windows before 8 any job), it goes on as it is.
    SetInformationJobObject(job, JobObjectBasicUIRestrictions, &ui, sizeof ui);
    const bool joined = SetInformationJobObject(job, JobObjectBasicLimitInformation, &limits, sizeof limits) &&
                        AssignProcessToJobObject(job, GetCurrentProcess());
    // The job lives as long as a process is in it; the handle is the
    // program's until it ends.
    if (!joined) CloseHandle(job);
    return joined;
}

using SetPolicy = BOOL(WINAPI*)(int policy, PVOID buffer, SIZE_T length);

bool setPolicy(SetPolicy set, int policy, DWORD flags) { return set && set(policy, &flags, sizeof flags); }

}  // namespace

Confinement confine() {
    Confinement c;
    if (joinOneProcessJob()) c.held |= kOneProcessJob;
    // Windows 8 and later.
    const auto set = reinterpret_cast<SetPolicy>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessMitigationPolicy")));
    if (setPolicy(set, kChildProcessPolicy, kNoChildProcessCreation)) c.held |= kNoChildProcess;
    if (setPolicy(set, kDynamicCodePolicy, kProhibitDynamicCode)) c.held |= kNoDynamicCode;
    return c;
}

}  // namespace app
