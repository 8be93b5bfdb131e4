#pragma once

#include <QStringList>
#include <QWidget>

class PanelSkin;
class QVBoxLayout;

// The filter's folder page: one row per excluded folder, in adding order, no two alike. It
// reads the stored folders once, so its edits last from one showing of the dialog to the next.
class PvFilterFolderWidget : public QWidget
{
    Q_OBJECT

public:
    PvFilterFolderWidget(const PanelSkin &skin, QWidget *parent);
    ~PvFilterFolderWidget() override;

    QStringList paths() const { return m_paths; }
    // The path is cleaned first, so "/a/b/" and "/a/b" are one row; case counts.
    void addPath(const QString &path);

signals:
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onRemovePath();

private:
    const PanelSkin &m_skin;
    QVBoxLayout *m_layout = nullptr;
    QStringList m_paths;
};
