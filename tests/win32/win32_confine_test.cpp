// What the program takes away from itself at start on Windows
// (app/confine.h), applied to this test process, as the program applies it
// to itself: a child process starts before it, and none after. A program of
// its own, since the restriction is for good.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/confine.h"

namespace {

constexpr int kChildSays = 7;  // the exit code of this program run as the child

struct Start {
    bool started = false;
    DWORD error = 0;     // GetLastError when it did not start
    DWORD exitCode = 0;  // when it did
    bool inJob = false;  // the child was in a job
};

// This program again, as a child that ends at once with kChildSays.
Start startChild() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --child";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Start s;
    s.started = CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    if (!s.started) {
        s.error = GetLastError();
        return s;
    }
    BOOL inJob = FALSE;
    IsProcessInJob(pi.hProcess, nullptr, &inJob);
    s.inJob = inJob;
    WaitForSingleObject(pi.hProcess, 30000);
    GetExitCodeProcess(pi.hProcess, &s.exitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return s;
}

// The job this process is in, counted.
JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting() {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION a{};
    if (!QueryInformationJobObject(nullptr, JobObjectBasicAccountingInformation, &a, sizeof a, nullptr))
        ADD_FAILURE() << "the job's accounting cannot be read: error " << GetLastError();
    return a;
}

bool underWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

}  // namespace

TEST(Confine, AChildProcessStartsBeforeTheRestrictionAndNoneAfter) {
    const Start before = startChild();
    ASSERT_TRUE(before.started) << "error " << before.error;
    EXPECT_EQ(before.exitCode, DWORD(kChildSays));
    ASSERT_FALSE(before.inJob) << "this test runs in a job already";

    const app::Confinement c = app::confine();
    ASSERT_TRUE(c.has(app::kOneProcessJob)) << "not in a job of its own";
    BOOL inJob = FALSE;
    ASSERT_TRUE(IsProcessInJob(GetCurrentProcess(), nullptr, &inJob));
    EXPECT_TRUE(inJob);
    RecordProperty("mitigations", std::string(c.has(app::kNoChildProcess) ? "no child process; " : "") +
                                      (c.has(app::kNoDynamicCode) ? "no dynamic code" : ""));

    const Start after = startChild();
    if (!underWine()) {
        // The job as Windows keeps it (the null handle: this process's
        // job), and what it and the mitigations do.
        JOBOBJECT_BASIC_LIMIT_INFORMATION limits{};
        ASSERT_TRUE(
            QueryInformationJobObject(nullptr, JobObjectBasicLimitInformation, &limits, sizeof limits, nullptr));
        EXPECT_TRUE(limits.LimitFlags & JOB_OBJECT_LIMIT_ACTIVE_PROCESS);
        EXPECT_EQ(limits.ActiveProcessLimit, 1u);
        JOBOBJECT_BASIC_UI_RESTRICTIONS ui{};
        ASSERT_TRUE(QueryInformationJobObject(nullptr, JobObjectBasicUIRestrictions, &ui, sizeof ui, nullptr));
        EXPECT_EQ(ui.UIRestrictionsClass, DWORD(JOB_OBJECT_UILIMIT_EXITWINDOWS | JOB_OBJECT_UILIMIT_SYSTEMPARAMETERS |
                                                JOB_OBJECT_UILIMIT_DISPLAYSETTINGS | JOB_OBJECT_UILIMIT_DESKTOP));
        EXPECT_FALSE(after.started) << "a child started and ended with " << after.exitCode;
        EXPECT_TRUE(after.error == ERROR_NOT_ENOUGH_QUOTA || after.error == ERROR_ACCESS_DENIED) << after.error;
        const JOBOBJECT_BASIC_ACCOUNTING_INFORMATION a = accounting();
        EXPECT_EQ(a.ActiveProcesses, 1u) << "this process alone";
        EXPECT_EQ(a.TotalProcesses, 1u) << "no child ever in the job";
    } else {
        // Wine (8) puts the process and its children in the job and counts
        // them, but keeps none of its limits (it takes them and reads back
        // none), no UI restriction, and no mitigation (it says yes to each
        // and reads back none): the child starts, inside the job, where the
        // one started before was in none.
        RecordProperty("wine", after.started ? "the child started, in the job" : "the child was refused");
        if (after.started) {
            EXPECT_TRUE(after.inJob) << "the child is in no job";
            EXPECT_EQ(after.exitCode, DWORD(kChildSays));
        } else {
            EXPECT_TRUE(after.error == ERROR_NOT_ENOUGH_QUOTA || after.error == ERROR_ACCESS_DENIED) << after.error;
        }
    }
}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child") return kChildSays;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
