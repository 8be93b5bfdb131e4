// The add-on's two entry points, looked up by name by the program that loads it.
#include "peers/everythingsearch/KEverythingEngineHelper.h"

extern "C" __attribute__((visibility("default"))) QObject *CreateKEverythingEngineHelper()
{
    return new KEverythingEngineHelper;
}

extern "C" __attribute__((visibility("default"))) void
DestroyKEverythingEngineHelper(QObject *engine)
{
    delete engine;
}
