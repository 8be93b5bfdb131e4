#pragma once

#include <QString>

class PCommand;
struct PhotoAppInfo;

// The automation names ("controlName") that menu actions carry for UI automation and usage events.

// "photo/<name>" for the program's own entries, "app/<plugin>[/<params>]" for suite plug-ins,
// else "photo/<type>/<params>".
QString appControlName(const PhotoAppInfo &app);
// "photo/cmd/<command name>"; empty for a null command or one without a name.
QString commandControlName(const PCommand *command);
