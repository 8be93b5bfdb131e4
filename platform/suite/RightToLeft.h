#pragma once

// True when the first user-interface language is written right to left.
bool isRightToLeft();
