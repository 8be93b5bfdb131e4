// Stand-in for the packaged edition's helper library: its one export names the data folder.
extern "C" const char16_t *appDataPath(int)
{
    return u"/var/app/from-helper";
}
