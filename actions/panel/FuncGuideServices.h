#pragma once

class FuncGuideCloud;
class FuncGuideHost;
class LocalFileServices;
class PSettings;

// What the function panel and its parts are built with; all of it outlives the panel.
struct FuncGuideServices
{
    FuncGuideHost &host;
    FuncGuideCloud &cloud;
    const LocalFileServices &files;
    const PSettings &settings;
};
