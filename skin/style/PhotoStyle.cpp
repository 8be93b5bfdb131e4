#include "skin/style/PhotoStyle.h"

#include "platform/suite/KStyleFactory.h"
#include "platform/suite/KStyleFactoryItem.h"
#include "platform/suite/UiLanguages.h"
#include "skin/style/PhotoStyleElement.h"
#include "skin/style/PhotoStyleHost.h"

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

const QStyleOption *asButton(const QStyleOption *option)
{
    return qstyleoption_cast<const QStyleOptionButton *>(option);
}

const QStyleOption *asMenuItem(const QStyleOption *option)
{
    return qstyleoption_cast<const QStyleOptionMenuItem *>(option);
}

} // namespace

PhotoStyle::PhotoStyle(QStyle *base)
    : KLiteStyle(base)
{
    PhotoStyleHost *host = PhotoStyleHost::current();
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

void PhotoStyle::unregisterSkinBundles() const
{
    const QDir skinFolder(m_skinsFolder.filePath(m_skinName));
    QResource::unregisterResource(skinFolder.filePath(QStringLiteral("default.rcc")), QString());
    QResource::unregisterResource(skinFolder.filePath(m_uiLanguage + QStringLiteral(".rcc")),
                                  QString());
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
