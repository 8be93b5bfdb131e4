#pragma once

// Placeholder for the codec plug-in manager: no codec plug-ins are looked for yet.
class PCodecPluginManager
{
public:
    static PCodecPluginManager *instance();
};
