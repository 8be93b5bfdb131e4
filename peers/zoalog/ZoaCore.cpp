// The suite's core library: its presence marks a folder as the suite's program folder, where
// the plug-in then looks for the log library.

extern "C" __attribute__((visibility("default"))) const char *zoaCoreVersion()
{
    return ZOA_VERSION;
}
