#pragma once

#include "foundation/settings/PSettings.h"
#include "skin/options/SkinTileHost.h"

// The application's side of the skin kit for widget tests: only the settings are served, and
// the style is taken to have loaded whatever skin they name.
class FakeSkinTileHost : public SkinTileHost
{
public:
    PSettings *settings() const override { return m_settings; }
    QPixmap skinPixmap(const QString &) override { return QPixmap(); }
    QStringList formatSuffixes(int) override { return {}; }
    bool isExtensionAssociated(const QString &) override { return false; }
    QString loadedSkinName() const override { return m_settings ? m_settings->skin() : QString(); }

    PSettings *m_settings = nullptr;
};
