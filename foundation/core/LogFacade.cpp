#include "foundation/core/LogFacade.h"

// Placeholder until the log library loader lands: every line is dropped, as when the suite's log
// library is absent.
void logWriteFmt(int, const char *, int, const char *, const char *, const char *, ...) {}

void logWriteFmtW(int, const char *, int, const char *, const char16_t *, const char16_t *, ...) {}
