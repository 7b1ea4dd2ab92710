// The Windows program: an uncaught exception ends it at once. The standard
// library's default handler would first print the exception's demangled
// type to stderr, which a GUI program does not have, and its demangler is
// about 46 KB of the file. Defining the handler here keeps that out.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler();
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
