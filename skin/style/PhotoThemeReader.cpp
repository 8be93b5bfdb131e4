/*
 * Turns a theme's XML into property values on the skin option objects. readThemeFile loads the
 * document, applyDocument walks its top styles, and applyStyleElement finds each style's option
 * object under the root, fills it and calls itself for nested styles. Values are written by
 * property name through Qt's meta-object system, so this code needs no knowledge of the option
 * classes. Properties that a theme doesn't mention keep what they had, unless a nested style takes
 * them over from its parent.
 */
#include "skin/style/PhotoThemeReader.h"

#include "foundation/core/LogFacade.h"
#include "foundation/helpers/BoundedXml.h"
#include "skin/options/KSkinOption.h"
#include "skin/options/SkinOptionLookup.h"

#include <QColor>
#include <QDomDocument>
#include <QFile>
#include <QLinearGradient>
#include <QMetaProperty>
#include <QVariant>

namespace {

const QString kName = QStringLiteral("name");
const QString kValue = QStringLiteral("value");

// Visits the direct children of element with that tag, in document order.
template<typename Visit>
void forEachChild(const QDomElement &element, const QString &tag, Visit visit)
{
    // The next sibling is looked up after visit returns, so visit must not remove the child from
    // the document.
    for (QDomElement child = element.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        visit(child);
    }
}

void setOptionValue(QObject *option, const QDomElement &element, const QVariant &value)
{
    // The result of setProperty is ignored. A name that the option class doesn't declare raises no
    // error: Qt stores it as a dynamic property.
    option->setProperty(element.attribute(kName).toUtf8().constData(), value);
}

bool parseColour(const QString &text, QColor *colour)
{
    // Takes the forms Qt knows, such as #RRGGBB, #AARRGGBB and colour names. The target is
    // overwritten even on failure, so callers must look at the result first.
    colour->setNamedColor(text);
    return colour->isValid();
}

bool parseSpread(const QString &text, QGradient::Spread *spread)
{
    // The match is case-sensitive, and spread is left alone when nothing matches.
    if (text == QLatin1String("pad"))
        *spread = QGradient::PadSpread;
    else if (text == QLatin1String("reflect"))
        *spread = QGradient::ReflectSpread;
    else if (text == QLatin1String("repeat"))
        *spread = QGradient::RepeatSpread;
    else
        return false;
    return true;
}

// Only the spread and the stops come from the theme; the widget that paints supplies the
// geometry. False when the element spoils the gradient.
bool parseGradient(const QDomElement &linear, QLinearGradient *gradient)
{
    QGradient::Spread spread = QGradient::PadSpread;
    if (!parseSpread(linear.attribute(QStringLiteral("spread"), QStringLiteral("pad")), &spread))
        return false;
    gradient->setSpread(spread);
    bool valid = true;
    int stops = 0;
    forEachChild(linear, QStringLiteral("stop"), [&](const QDomElement &stop) {
        bool numeric = false;
        const double position = stop.attribute(QStringLiteral("pos")).toDouble(&numeric);
        QColor colour;
        if (!numeric || !parseColour(stop.attribute(kValue), &colour)) {
            valid = false;
            // This leaves only the visitor, not the loop: later stops are still read, but valid
            // stays false and the whole gradient is dropped.
            return;
        }
        gradient->setColorAt(position, colour);
        ++stops;
    });
    // An element without stops has to be refused, as Qt would paint such a gradient from black to
    // white.
    return valid && stops > 0;
}

// A nested style starts from every value of its enclosing style's option.
void copyProperties(const QObject *from, QObject *to)
{
    const QMetaObject *meta = from->metaObject();
    // Counting from 0 takes in inherited properties, objectName among them. Dynamic properties are
    // not part of the meta-object and are not copied.
    for (int index = 0; index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        to->setProperty(property.name(), property.read(from));
    }
}

} // namespace

PhotoThemeReader::PhotoThemeReader(QObject *optionRoot)
    : m_optionRoot(optionRoot)
{
}

bool PhotoThemeReader::readThemeFile(const QString &path, QDomDocument *document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        logWriteFmt(2, "", 0, "PhotoThemeReader::readThemeFile", "photo",
                    "theme file unreadable[path:%s]", qUtf8Printable(path), kLogEnd);
        return false;
    }
    // A file nested thousands deep would stall the DOM parser for minutes and recurse through
    // the nested styles.
    QByteArray content;
    if (!BoundedXml::readAccepted(file, &content, "PhotoThemeReader::readThemeFile",
                                  QStringLiteral("[path:%1]").arg(path)))
        return false;
    QString error;
    int line = 0;
    int column = 0;
    if (!document->setContent(content, &error, &line, &column)) {
        logWriteFmt(2, "", 0, "PhotoThemeReader::readThemeFile", "photo",
                    "theme file malformed[path:%s, line:%d, column:%d, error:%s]",
                    qUtf8Printable(path), line, column, qUtf8Printable(error), kLogEnd);
        return false;
    }
    return true;
}

void PhotoThemeReader::applyDocument(const QDomDocument &document) const
{
    // The root element's own name is not checked, and only its first theme child is used. Without
    // one the element is null and the loop below visits nothing.
    const QDomElement theme = document.documentElement().firstChildElement(QStringLiteral("theme"));
    forEachChild(theme, QStringLiteral("style"),
                 [this](const QDomElement &style) { applyStyleElement(style, nullptr); });
}

void PhotoThemeReader::applyStyleElement(const QDomElement &style, QObject *parent) const
{
    // Nested classes are looked up from the root as well, not from the enclosing option. When the
    // class is unknown, the styles nested in it are skipped too.
    QObject *option
        = skin::findOption(m_optionRoot, style.attribute(QStringLiteral("class")).toUtf8());
    if (!option)
        return;
    // Has to come before the element's own values, which would otherwise be overwritten by the
    // inherited ones.
    if (parent)
        copyProperties(parent, option);

    forEachChild(style, QStringLiteral("color"), [option](const QDomElement &element) {
        QColor colour;
        if (parseColour(element.attribute(kValue), &colour))
            setOptionValue(option, element, colour);
    });
    forEachChild(style, QStringLiteral("pixmap"), [option](const QDomElement &element) {
        // The path is stored as the text it is; no picture is loaded here.
        setOptionValue(option, element, element.attribute(kValue));
    });
    forEachChild(style, QStringLiteral("linear"), [option](const QDomElement &element) {
        QLinearGradient gradient;
        if (parseGradient(element, &gradient))
            setOptionValue(option, element, QVariant::fromValue(gradient));
    });
    forEachChild(style, QStringLiteral("bool"), [option](const QDomElement &element) {
        // Only the exact text "true" sets the flag. Any other or missing value sets it to false
        // rather than being skipped.
        setOptionValue(option, element, element.attribute(kValue) == QLatin1String("true"));
    });
    // Nested styles copy this option's values as they stand at that moment, so they must come
    // after all the loops above.
    forEachChild(style, QStringLiteral("style"), [this, option](const QDomElement &element) {
        applyStyleElement(element, option);
    });
}
