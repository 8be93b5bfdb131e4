/*
 * Both variadic functions wrap their arguments in a va_list and forward it to the process-wide
 * LogLibrary.
 */
#include "foundation/core/LogFacade.h"

#include "foundation/core/LogLibrary.h"

void logWriteFmt(int level, const char *file, int line, const char *function, const char *module,
                 const char *format, ...)
{
    va_list args;
    va_start(args, format);
    LogLibrary::process().write(level, file, line, function, module, format, args);
    // The list must be ended in the function that started it, after the write has consumed it.
    va_end(args);
}

void logWriteFmtW(int level, const char *file, int line, const char *function,
                  const char16_t *module, const char16_t *format, ...)
{
    va_list args;
    va_start(args, format);
    LogLibrary::process().writeWide(level, file, line, function, module, format, args);
    va_end(args);
}
