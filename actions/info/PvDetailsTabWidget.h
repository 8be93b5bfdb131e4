#pragma once

#include <QWidget>

class PicDetails;
class PicRoutine;
class PvTabPushButton;
class QStackedWidget;
struct PicInfoServices;

// The two tabs of the picture information window over the stack of its pages: the general
// page ("routine") and the EXIF page ("more"). A tab click inside the window is recorded.
class PvDetailsTabWidget : public QWidget
{
    Q_OBJECT

public:
    PvDetailsTabWidget(const PicInfoServices &services, QWidget *parent);

    // Builds the tabs and the pages and fills the pages with the selected picture. Once.
    void initView();

    // "normal" for the general page, "more" for the EXIF page.
    QString currentTabWord() const;
    QStackedWidget *pageStack() const { return m_pageStack; }
    PvTabPushButton *routineTab() const { return m_routineTab; }
    PvTabPushButton *moreTab() const { return m_moreTab; }
    PicRoutine *generalPage() const { return m_generalPage; }
    PicDetails *exifPage() const { return m_exifPage; }

public slots:
    void onCurrentTabWidget();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PvTabPushButton *makeTab(const QString &text, const char *spyName);

    QStackedWidget *m_pageStack = nullptr;
    PvTabPushButton *m_routineTab = nullptr;
    PvTabPushButton *m_moreTab = nullptr;
    PicRoutine *m_generalPage = nullptr;
    PicDetails *m_exifPage = nullptr;
    const PicInfoServices &m_services;
};
