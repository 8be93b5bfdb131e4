#pragma once

#include "app/application/PvMultiApplication.h"
#include "app/window/PMultiWindow.h"
#include "browser/view/PvMultiPhotoView.h"

#include <QCoreApplication>
#include <QSize>
#include <QTest>

// The application this test runs in.
inline PvMultiApplication *application()
{
    return static_cast<PvMultiApplication *>(QCoreApplication::instance());
}

// The application started on its photo tab, its window at size and on screen: the window's
// browsing view, or null when a step failed.
inline PvMultiPhotoView *startPhotoView(const QSize &size)
{
    if (application()->startUp({ { "tab", "photo" } }, QString()) != 0)
        return nullptr;
    PMultiWindow *window = application()->multiWindow();
    if (!window)
        return nullptr;
    window->resize(size);
    return QTest::qWaitForWindowExposed(window) ? window->photoView() : nullptr;
}
