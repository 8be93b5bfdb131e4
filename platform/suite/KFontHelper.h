#pragma once

#include <QString>

// The suite's user-interface font. The suite names its font family as Windows knows it; on this
// system that family is mapped once to an installed sans font, so widgets that ask for the
// suite's family by name get the same face as the application font.
class KFontHelper
{
public:
    static QString uiFontFamily();
    static int uiFontSize();

    // The installed family that stands for uiFontFamily(): Noto Sans CJK SC when present, else
    // DejaVu Sans, else the database's first family (empty when it knows none).
    static QString substituteFamily();
    // Maps uiFontFamily() to substituteFamily() for every QFont; the first call does the work.
    static void installSubstitution();
};
