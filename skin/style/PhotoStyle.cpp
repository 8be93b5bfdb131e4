#include "skin/style/PhotoStyle.h"

#include "foundation/core/LogFacade.h"
#include "platform/suite/KStyleFactory.h"
#include "platform/suite/KStyleFactoryItem.h"
#include "platform/suite/UiLanguages.h"
#include "skin/options/PhotoOptionRoot.h"
#include "skin/resources/KResourcePreload.h"
#include "skin/resources/PhotoSkinResourceLoader.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/style/PhotoStyleHost.h"
#include "skin/style/PhotoThemeReader.h"

#include <QDomDocument>
#include <QResource>
#include <QStyleOption>
#include <QWidget>
#include <memory>

namespace {

// Offers the style to the suite's style factory for as long as the library is loaded.
class PhotoStyleRegistration
{
public:
    PhotoStyleRegistration()
        : m_item(std::make_unique<KStyleFactoryItem<PhotoStyle>>(QStringLiteral("PhotoStyle")))
    {
        KStyleFactory::registerCommand(m_item.get());
    }
    ~PhotoStyleRegistration() { KStyleFactory::unregisterCommand(m_item.get()); }

    PhotoStyleRegistration(const PhotoStyleRegistration &) = delete;
    PhotoStyleRegistration &operator=(const PhotoStyleRegistration &) = delete;

private:
    std::unique_ptr<KStyleFactoryItemBase> m_item;
};

const PhotoStyleRegistration g_registration;

// Skin names come from the settings and from folder names: only a plain name of one folder
// level may be joined to the skins folder.
bool isPlainSkinName(const QString &skin)
{
    return !skin.contains(QLatin1Char('/')) && !skin.contains(QLatin1Char('\\'))
        && !skin.contains(QLatin1String("..")) && !skin.contains(QChar(0))
        && skin != QLatin1String(".");
}

// Also refuses a folder that reaches outside the skins folder through a link.
bool liesInside(const QDir &folder, const QDir &skinsFolder)
{
    const QString inner = folder.canonicalPath();
    const QString outer = skinsFolder.canonicalPath();
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(outer + QLatin1Char('/'));
}

const QStyleOption *asButton(const QStyleOption *option)
{
    return qstyleoption_cast<const QStyleOptionButton *>(option);
}

const QStyleOption *asMenuItem(const QStyleOption *option)
{
    return qstyleoption_cast<const QStyleOptionMenuItem *>(option);
}

} // namespace

PhotoStyle::PhotoStyle()
    : PhotoStyle(PhotoStyleHost::current())
{
}

PhotoStyle::PhotoStyle(PhotoStyleHost *host, QStyle *base)
    : KLiteStyle(base)
{
    if (host) {
        m_optionRoot = host->skinTable();
        m_resourceLoader = host->skinResourceLoader();
        m_skinsFolder.setPath(host->skinsFolderPath(0));
    }
    m_uiLanguage = uiLanguages().value(0);
}

PhotoStyle::~PhotoStyle()
{
    if (!m_skinName.isEmpty())
        unregisterSkinBundles();
}

QStringList PhotoStyle::skinBundles(const QString &skin) const
{
    const QDir skinFolder(m_skinsFolder.filePath(skin));
    return { skinFolder.filePath(QStringLiteral("default.rcc")),
             skinFolder.filePath(m_uiLanguage + QStringLiteral(".rcc")) };
}

void PhotoStyle::unregisterSkinBundles() const
{
    for (const QString &bundle : skinBundles(m_skinName))
        QResource::unregisterResource(bundle, QString());
}

void PhotoStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    using namespace PhotoStyleElement;
    switch (uint(element)) {
    case uint(CE_SkinPushButton):
        drawSkinPushButton(asButton(option), painter, widget);
        return;
    case uint(CE_SkinUnderlineButton):
        drawSkinUnderlineButton(asButton(option), painter, widget);
        return;
    case uint(CE_SkinTabButton):
        drawSkinTabButton(asButton(option), painter, widget);
        return;
    case uint(CE_SkinCheckLabel):
        drawSkinCheckLabel(asButton(option), painter, widget);
        return;
    case uint(CE_SkinMenuItem):
        drawSkinMenuItem(asMenuItem(option), painter, widget);
        return;
    case uint(CE_KPushButton):
        // The skin library's buttons only; a plain widget asking for the id gets the base look.
        if (widget && widget->inherits("skin::KPushButton")) {
            drawKPushButton(asButton(option), painter, widget);
            return;
        }
        break;
    default:
        break;
    }
    KLiteStyle::drawControl(element, option, painter, widget);
}

void PhotoStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    using namespace PhotoStyleElement;
    switch (uint(element)) {
    case uint(PE_SkinMenuFrame):
        drawSkinMenuFrame(option, painter, widget);
        return;
    case uint(PE_SkinMenuPanel):
        drawSkinMenuPanel(option, painter, widget);
        return;
    case uint(PE_ShadowBorder):
        if (option && option->version >= 1) {
            drawShadowBorder(option, painter, widget);
            return;
        }
        break;
    case uint(PE_PanelButtonTool):
        // Tool buttons are flat: their panel is never filled, hovered or pressed.
        return;
    default:
        break;
    }
    KLiteStyle::drawPrimitive(element, option, painter, widget);
}

void PhotoStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    switch (control) {
    case CC_ScrollBar:
        drawScrollBar(option, painter, widget);
        return;
    case CC_SpinBox:
        drawSpinBox(option, painter, widget);
        return;
    default:
        KLiteStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
}

// Loading a skin.

bool PhotoStyle::loadSkinFolder(const QString &skin)
{
    if (!m_resourceLoader)
        return false;
    if (!skin.isEmpty() && !isPlainSkinName(skin)) {
        logWriteFmt(2, "", 0, "PhotoStyle::loadSkinFolder", "photo", "skin name refused[skin:%s]",
                    qUtf8Printable(skin), kLogEnd);
        return false;
    }
    QDir skinFolder = m_skinsFolder;
    if (!skin.isEmpty()) {
        if (!skinFolder.exists(skin) || !skinFolder.cd(skin))
            return false;
        if (!liesInside(skinFolder, m_skinsFolder)) {
            logWriteFmt(2, "", 0, "PhotoStyle::loadSkinFolder", "photo",
                        "skin folder outside the skins folder[skin:%s]", qUtf8Printable(skin),
                        kLogEnd);
            return false;
        }
    }
    // The theme is read before anything is touched: a skin whose theme is missing or unreadable
    // leaves the running look whole.
    QDomDocument theme;
    if (!skin.isEmpty()
        && !PhotoThemeReader::readThemeFile(skinFolder.filePath(QStringLiteral("theme.xml")),
                                            &theme))
        return false;

    // A running preload renders the old skin's icons; its release waits for it to finish.
    m_resourceLoader->takeResourcePreload().reset();
    if (m_optionRoot)
        m_optionRoot->resetToDefaults();
    if (!skin.isEmpty())
        PhotoThemeReader(m_optionRoot).applyDocument(theme);

    if (!m_skinName.isEmpty())
        unregisterSkinBundles();
    if (!skin.isEmpty()) {
        // A skin without bundles of its own simply has no icons of its own.
        for (const QString &bundle : skinBundles(skin))
            QResource::registerResource(bundle, QString());
    }
    m_resourceLoader->setSkinName(skin);
    m_skinName = skin;
    return true;
}

void PhotoStyle::applyStyleElement(const QDomElement &style, QObject *parent) const
{
    PhotoThemeReader(m_optionRoot).applyStyleElement(style, parent);
}
