#pragma once

#include "skin/resources/IconState.h"
#include "skin/resources/IconStyle.h"
#include "skin/resources/RoleColours.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QString>

class QDomElement;
class QSize;
class QSvgRenderer;

// Rewrites the colours of an icon's SVG for an icon style, a state and a colour role, and
// renders the result. The tables are filled by the constructor and never change: every
// operation is const and reads nothing else, so one object serves the GUI thread and the icon
// preload worker at the same time.
class SvgRecolourer
{
public:
    using ColourOpacity = QPair<QString, QString>;

    SvgRecolourer();

    // The SVG text after recolouring; empty for content the bounded reader refuses.
    QByteArray recolorSvg(const QByteArray &svg, IconState state, IconStyle style,
                          const QString &role) const;
    // The recoloured SVG on a transparent image of the size; null for empty bytes.
    QImage render(const QByteArray &svg, const QSize &size, IconState state, IconStyle style,
                  const QString &role) const;
    // The same for a file; null (and a log line) when it cannot be read.
    QImage renderFile(const QString &path, const QSize &size, IconStyle style, IconState state,
                      const QString &role) const;
    // The file as it is, without recolouring; null, silently, when it is missing or refused.
    static QImage renderPlainFile(const QString &path, const QSize &size);

private:
    static QImage renderOnTransparent(QSvgRenderer &renderer, const QSize &size);
    void recolorSvgNode(QDomElement &parent, QDomElement &element, const QString &colourAttribute,
                        IconStyle style, IconState state, const QString &role) const;
    void recolorByStyleState(QDomElement &element, const QString &colourAttribute, IconStyle style,
                             IconState state) const;
    void recolorSharedStyle(QDomElement &element, const QString &colourAttribute, IconStyle style,
                            IconState state) const;
    void recolorRoleStyle(QDomElement &element, const QString &colourAttribute, IconState state,
                          const QString &role) const;
    void recolorGroupStyle(QDomElement &parent, QDomElement &element,
                           const QString &colourAttribute, IconState state) const;
    void recolorStatusStyle(QDomElement &element, const QString &colourAttribute,
                            IconState state) const;

    QMap<QString, RoleColours> m_roleTable;
    QHash<ColourOpacity, ColourOpacity> m_colourTable;
    QHash<QPair<int, int>, ColourOpacity> m_styleStateTable;
    QHash<QPair<int, int>, ColourOpacity> m_secondStyleStateTable;
};
