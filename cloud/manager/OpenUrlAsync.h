#pragma once

class QUrl;

// Opens the URL with the desktop's handler on a thread of the global pool and returns at once,
// so a slow start of the handler never holds the caller up. The outcome is not looked at.
void openUrlAsync(const QUrl &url);
