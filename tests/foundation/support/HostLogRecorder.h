#pragma once

#include <QStringList>

// A stand-in for the host's log library: the tests link it, so it is loaded before the launch
// library looks for its export, and it remembers each line as "level|tag|message".
QStringList recordedHostLogLines();
void clearRecordedHostLogLines();
