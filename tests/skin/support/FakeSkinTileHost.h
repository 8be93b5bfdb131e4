#pragma once

#include "skin/options/SkinTileHost.h"

// The application's side of the skin kit for widget tests: only the settings are served.
class FakeSkinTileHost : public SkinTileHost
{
public:
    PSettings *settings() const override { return m_settings; }
    QPixmap skinPixmap(const QString &) override { return QPixmap(); }
    QStringList formatSuffixes(int) override { return {}; }
    bool isExtensionAssociated(const QString &) override { return false; }

    PSettings *m_settings = nullptr;
};
