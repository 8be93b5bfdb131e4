#include "skin/widgets/PvPhotoTipsLabel.h"

#include <QCursor>

namespace {

const char kHoverSheet[] = "QLabel{color:#5DBFFF;}";
const char kPressedSheet[] = "QLabel{color:#0082F3;}";

// The rest colour of each scheme; null for a scheme without one.
const char *restSheet(int scheme)
{
    switch (scheme) {
    case 0:
        return "QLabel{color:#3A3A3A;}";
    case 1:
        return "QLabel{color:#439EFF;}";
    case 2:
        return "QLabel{color:#B3CCFD;}";
    default:
        return nullptr;
    }
}

const char *hoverSheet(int scheme)
{
    return scheme == 2 ? "QLabel{color:#808DFA;}" : kHoverSheet;
}

const char *pressedSheet(int scheme)
{
    return scheme == 2 ? "QLabel{color:#1F72F1;}" : kPressedSheet;
}

} // namespace

PvPhotoTipsLabel::PvPhotoTipsLabel(QWidget *parent, int scheme)
    : QLabel(parent)
    , m_scheme(scheme)
{
    showRestColour();
    setCursor(Qt::PointingHandCursor);
}

PvPhotoTipsLabel::~PvPhotoTipsLabel() = default;

void PvPhotoTipsLabel::showRestColour()
{
    if (const char *sheet = restSheet(m_scheme))
        setStyleSheet(QLatin1String(sheet));
}

// The label's own handlers stay out: the link look replaces them, and a text label has nothing
// to select or follow on a click.
void PvPhotoTipsLabel::mousePressEvent(QMouseEvent *)
{
    setStyleSheet(QLatin1String(pressedSheet(m_scheme)));
    update();
}

void PvPhotoTipsLabel::mouseReleaseEvent(QMouseEvent *)
{
    // The pressed colour stays until the pointer leaves.
    emit clicked();
    update();
}

void PvPhotoTipsLabel::enterEvent(QEvent *)
{
    setStyleSheet(QLatin1String(hoverSheet(m_scheme)));
    update();
}

void PvPhotoTipsLabel::leaveEvent(QEvent *)
{
    showRestColour();
    update();
}
