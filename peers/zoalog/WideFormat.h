#pragma once

#include <QByteArray>
#include <cstdarg>

// Expands a printf-style format given as UTF-16 whose "%s" (and "%ls") arguments are UTF-16
// texts (const char16_t *), into UTF-8. Numbers, characters and pointers convert as printf does.
// An unknown or unsafe conversion ("%n") ends the expansion there.
QByteArray formatWide(const char16_t *format, va_list args);
