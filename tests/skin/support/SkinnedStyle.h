#pragma once

#include "foundation/settings/PSettings.h"
#include "resources/BuiltinResources.h"
#include "skin/options/SkinTileHost.h"
#include "skin/style/PhotoStyleHost.h"
#include "tests/skin/StyleCanvas.h"
#include "tests/skin/support/FakeSkinTileHost.h"
#include "tests/support/FakeSettingsStore.h"

#include <QApplication>

// The application style over a canvas of its own, current while this lives, with the skin kit's
// host serving settings of the test's own; the plain Fusion style comes back after it.
class SkinnedStyle
{
public:
    SkinnedStyle()
    {
        registerBuiltinResources();
        canvas = new StyleCanvas;
        PhotoStyleHost::setCurrent(canvas);
        QApplication::setStyle(canvas->style.release());
        settings = new PSettings(m_store, qApp);
        m_host.m_settings = settings;
        SkinTileHost::setCurrent(&m_host);
    }

    ~SkinnedStyle()
    {
        SkinTileHost::setCurrent(nullptr);
        delete settings;
        QApplication::setStyle(QStringLiteral("Fusion"));
        PhotoStyleHost::setCurrent(nullptr);
        delete canvas;
    }

    SkinnedStyle(const SkinnedStyle &) = delete;
    SkinnedStyle &operator=(const SkinnedStyle &) = delete;

    StyleCanvas *canvas = nullptr;
    PSettings *settings = nullptr;

private:
    platform::FakeSettingsStore m_store;
    FakeSkinTileHost m_host;
};
