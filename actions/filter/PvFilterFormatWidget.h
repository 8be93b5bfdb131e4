#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class ImageFormats;
class PvCheckBox;

// The filter's format page: one box per suffix the format registry offers, five to a row in
// sorted order, and a "select All" box that follows them. Every showing puts the stored list back.
class PvFilterFormatWidget : public QWidget
{
    Q_OBJECT

public:
    PvFilterFormatWidget(const ImageFormats &formats, QWidget *parent);
    ~PvFilterFormatWidget() override;

    // The registry's suffixes in plain string order; a suffix two formats share comes twice.
    static QStringList supportedFormats(const ImageFormats &formats);

    PvCheckBox *selectAllBox() const { return m_selectAllBox; }
    const QList<PvCheckBox *> &boxes() const { return m_boxes; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void onCheckedAll(bool checked);
    void onFormatClicked(bool checked);

private:
    PvCheckBox *m_selectAllBox = nullptr;
    QList<PvCheckBox *> m_boxes;
};
