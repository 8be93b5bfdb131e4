#pragma once

#include "foundation/core/PCmdId.h"

class QObject;

namespace skin {
class KMenu;
}

// Rebuilds the open-with sub-menu for the controller's selected picture: one entry for each
// application the desktop offers for the picture's file type, each carrying its data map
// ("appName", "appUIName", "appUIFullName") and named after the command, then a separator and
// "Open With Other". Without a selected picture the menu stays empty. The controller is the
// picture controller (an ActionController) that owns the commands as PCommand children.
void _updateOpenWithList(skin::KMenu *menu, QObject *control, PCmdId command);
