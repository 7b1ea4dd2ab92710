// The program's promise kept by the system: once its windows can open, the
// program takes away from itself what it never needs (writing files,
// starting processes, the network), for good. Where the system lacks a
// means, the program runs without it and says nothing.
#pragma once

namespace app {

// What holds after confine(), one bit a restriction.
enum Confined : unsigned {
    // Linux
    kNoNewPrivileges = 1u << 0,  // no exec could gain rights (PR_SET_NO_NEW_PRIVS)
    kNoFileWrites = 1u << 1,     // Landlock: no file written, made, removed, renamed or truncated
    kNoTcp = 1u << 2,            // Landlock: no TCP connect or bind (ABI 4)
    kEveryThread = 1u << 3,      // Landlock holds the threads started before it too (ABI 8)
    kNoSignals = 1u << 4,        // Landlock: no signal to a process outside the program (ABI 6)
    kNoProcesses = 1u << 5,      // seccomp: no exec, no new process, local sockets only
    // Windows
    kOneProcessJob = 1u << 8,   // in a job that allows one active process
    kNoChildProcess = 1u << 9,  // the child process mitigation (Windows 10 1709 and later)
    kNoDynamicCode = 1u << 10,  // the dynamic code mitigation (Windows 8.1 and later)
};

struct Confinement {
    unsigned held = 0;    // Confined bits
    int landlockAbi = 0;  // Linux: the kernel's Landlock ABI version, 0 without Landlock
    bool has(Confined c) const { return (held & c) != 0; }
};

// Applies every restriction this system offers to the whole process, and
// says which hold. Call it once the display connection is made and before
// the first screen; it prints nothing and never fails the program.
Confinement confine();

}  // namespace app
