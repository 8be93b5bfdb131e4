#include "browser/cell/WrappedText.h"

#include "platform/suite/DpiScale.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace {

constexpr int kMaxLines = 6;

// A card is re-bound to every picture its recycled cell shows, so the lines of the previous
// text must go, not only hide, or they would pile up while the user scrolls.
void deletePreviousLines(QLabel *label)
{
    QLayout *layout = label->layout();
    if (!layout)
        return;
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem *item = layout->takeAt(i);
        delete item->widget();
        delete item;
    }
    delete layout;
}

// The next line of a long text: as much as fits a little beyond the width. The ellipsis that
// eliding adds is not part of the text; without one the whole rest fits. A line always takes at
// least one character so that a label narrower than a character still ends.
QString nextLine(const QFontMetrics &metrics, const QString &rest, int available)
{
    QString line = metrics.elidedText(rest, Qt::ElideRight, available + dpiScaled(10));
    if (line != rest)
        line.chop(1);
    return line.isEmpty() ? rest.left(1) : line;
}

QStringList wrapLines(const QFontMetrics &metrics, const QString &text, int available)
{
    if (metrics.horizontalAdvance(text) <= available)
        return { text };
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        if (lines.size() < kMaxLines - 1) {
            const QString line = nextLine(metrics, rest, available);
            lines.append(line);
            rest.remove(0, line.size());
        } else {
            lines.append(metrics.elidedText(rest, Qt::ElideRight, available));
            rest.clear();
        }
    }
    return lines;
}

} // namespace

void setWrappedText(QLabel *label, const QString &text)
{
    deletePreviousLines(label);
    auto *layout = new QVBoxLayout(label);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int spacing = dpiScaled(6);
    layout->setSpacing(spacing);

    QFont font = label->font();
    if (font.pixelSize() <= 0 && font.pointSize() <= 0)
        font.setPixelSize(dpiScaled(12));
    const QFontMetrics metrics(font);
    const int lineHeight = qMax(dpiScaled(14), metrics.height());
    const int available = qMax(1, label->width() - dpiScaled(3));

    const QStringList lines = wrapLines(metrics, text, available);
    const int n = lines.size();
    label->setFixedHeight(n * lineHeight + qMax(n - 1, 0) * spacing);
    for (const QString &lineText : lines) {
        auto *line = new QLabel(label);
        line->setFixedSize(available, lineHeight);
        line->setFont(font);
        // File and folder names are shown as they are, never read as markup.
        line->setTextFormat(Qt::PlainText);
        line->setText(lineText);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(line);
    }
}
