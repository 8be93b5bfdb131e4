#pragma once

// The library's one export: the host calls it once on its main thread with the four arguments
// of a program entry, of which only the wide command line is read. Returns 1 when another
// instance took the request or no main window was made, else the event loop's exit code.
extern "C" __attribute__((visibility("default"))) int
EntryPoint(void *instance, void *previousInstance, const wchar_t *commandLine, int show);
