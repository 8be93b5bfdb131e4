#pragma once

#include <QString>

class QDomDocument;
class QDomElement;
class QObject;

// Reads a skin's theme file into the skin-option tree. The file names option objects by the
// root's property names and sets their colours, picture paths, gradients and flags:
//
//   <skin><theme>
//     <style class="TitleBar">
//       <color name="background" value="#202124"/>
//       <linear name="top" spread="pad"><stop pos="0" value="#303134"/></linear>
//       <style class="ControlPanel"> ... starts from every TitleBar value ... </style>
//     </style>
//   </theme></skin>
//
// Inside one style element colours go first, then pictures, gradients, flags and nested
// styles, whatever the order in the file. What a theme gets wrong (an unknown class, a bad
// colour, a broken gradient) is skipped element by element. GUI thread only.
class PhotoThemeReader
{
public:
    // The root whose option properties the classes name; may be null (nothing is applied).
    explicit PhotoThemeReader(QObject *optionRoot);

    // Parses the theme file; false (and a log line) when it cannot be read or is not
    // well-formed XML.
    static bool readThemeFile(const QString &path, QDomDocument *document);

    // Applies every style element of the document's theme element.
    void applyDocument(const QDomDocument &document) const;
    // Applies one style element and its nested ones; parent is the option of the enclosing
    // style element, or null at the top.
    void applyStyleElement(const QDomElement &style, QObject *parent) const;

private:
    QObject *m_optionRoot;
};
