#pragma once

#include "skin/widgets/KSvgPushButton.h"

#include <QString>

class PanelSkin;
class PvComboxList;
class QLabel;

// The small drop-down chooser: shows the text of its current entry and an arrow, and opens its
// list below itself on a click. Entries are a text and any index the caller picks; indexes may
// repeat. The button is checked exactly while its list is shown.
class PvComboBoxButton : public KSvgPushButton
{
    Q_OBJECT

public:
    PvComboBoxButton(const PanelSkin &skin, int currentIndex, QWidget *parent);
    ~PvComboBoxButton() override;

    // Appends an entry; an existing entry of the same index is never changed.
    void setItemText(const QString &text, int index);
    // Shows the first entry of that index, or nothing when there is none; emits nothing.
    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    // The shown text only; the current index stays.
    void setText(const QString &text);
    void setTextAlignment(Qt::Alignment alignment);
    void setFixedWidths(int listWidth, int textWidth);
    // The list closes whenever that window reports a move (its signals_moveWindow()).
    void closeOnMovesOf(QObject *window);

    PvComboxList *list() const { return m_list; }
    QString shownText() const;

signals:
    void currentIndexChanged(int index);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onListClicked(const QString &text, int index);
    void onShowPopup();
    void onHideList();

private:
    static int arrowGap();
    bool isEscapeForOpenList(QEvent *event) const;
    void closeList();
    void applyColours();

    const PanelSkin &m_skin;
    SkinWidgetHandle m_skinHandle;
    PvComboxList *m_list = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_arrowLabel = nullptr;
    int m_currentIndex = 0;
};
