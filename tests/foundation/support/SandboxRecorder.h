#pragma once

#include <QList>
#include <QPair>

// The scope switches the host's sandbox manager stand-in was asked for, as (kind, on) pairs.
QList<QPair<int, bool>> recordedSandboxSwitches();
