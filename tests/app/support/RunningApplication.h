#pragma once

#include "app/application/PvMultiApplication.h"

#include <QCoreApplication>

// The application this test runs in.
inline PvMultiApplication *application()
{
    return static_cast<PvMultiApplication *>(QCoreApplication::instance());
}
