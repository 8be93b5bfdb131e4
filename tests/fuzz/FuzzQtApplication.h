#pragma once

#include <QApplication>
#include <cstdlib>

// The application object that widget and painting code needs, made once per fuzzing process
// on the offscreen platform.
inline void ensureFuzzQtApplication()
{
    static int argc = 1;
    static char name[] = "photo-fuzz";
    static char *argv[] = { name, nullptr };
    if (QCoreApplication::instance())
        return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication application(argc, argv);
}
