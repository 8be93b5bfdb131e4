#pragma once

#include <Qt>

// Whether the user interface runs right to left, as the suite decides it for its own widgets
// (the application's layout direction), independent of any one widget's direction.
bool uiRunsRightToLeft();

// The alignment turned into its on-screen form for the current user interface direction: left
// and right swap when the interface runs right to left.
Qt::Alignment visualUiAlignment(Qt::Alignment alignment);
