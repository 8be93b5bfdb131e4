#pragma once

class WebViewContainerFactory;

// What the library's entry point runs: the wide command line of the launch, of which the options
// and the first file are read, and the web views the program shows pages in. Returns 1 when
// another instance took the request or no main window was made, else the event loop's exit code.
int runProgramEntry(const wchar_t *commandLine, WebViewContainerFactory &webViews);
