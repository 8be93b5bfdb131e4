/*
 * Builds a confirmation dialog whose rows depend on one number, the tip type, and lets setContent
 * fit a message into it afterwards. The constructor sizes the card, stacks title, content and
 * buttons, and colours them last. Types without a message leave m_contentLabel null, and
 * setContent and updateSkin test for that. Text too wide for its line is cut in two: the rest goes
 * into an extra label and the dialog grows. The check box and the radio buttons take their start
 * state from the settings and write each change back at once.
 */
#include "actions/dialogs/PvLumigridTipsWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "actions/dialogs/TipsDialogEvents.h"
#include "foundation/settings/PSettings.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/OpacityPushButton.h"
#include "skin/widgets/PCheckBox.h"
#include "skin/widgets/PRadioButton.h"
#include "skin/widgets/SkinIcons.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kCardWidth = 420;
constexpr int kContentWidth = 372;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 80;

// Type 3 has no content row, so it lacks the 12 margin and the 22 line of the default: 154 - 34 =
// 120. Type 6 has one line more: 154 + 22 = 176. The caller adds the shadow margins.
int cardHeight(int tipType)
{
    switch (tipType) {
    case 3:
        return 120;
    case 6:
        return 176;
    default:
        return 154;
    }
}

// How many characters of text fit the room, at one font pixel size per character; never a cut
// between the two halves of a surrogate pair.
int splitPoint(const QString &text, int room, int pixelSize)
{
    // Counts each character as wide as the font's pixel size: a room of 372 at 14 pixels gives 26,
    // so narrower letters break before the line is full. A font sized in points reports -1 and
    // gives 0, which sends the whole text to the next line.
    int chars = pixelSize > 0 ? room / pixelSize : 0;
    chars = qBound(0, chars, text.size());
    if (chars > 0 && chars < text.size() && text.at(chars).isLowSurrogate())
        --chars;
    return chars;
}

QIcon radioIcon(bool selected)
{
    return primaryColourIcon(selected ? QStringLiteral("radio/middle/select_highlight")
                                      : QStringLiteral("radio/middle/unselect"),
                             QSize(dpiScaled(16), dpiScaled(16)));
}

OpacityPushButton *makeButton(const QString &text, const char *option, const QFont &font,
                              const char *spyName, QWidget *parent)
{
    auto *button = new OpacityPushButton(text, parent);
    button->setSkinOption(option);
    button->setFixedSize(dpiScaled(kButtonWidth), dpiScaled(32));
    button->setFont(font);
    button->setProperty("qtspyName", QString::fromLatin1(spyName));
    return button;
}

} // namespace

PvLumigridTipsWidget::PvLumigridTipsWidget(QWidget *parent, int tipType, PSettings &settings,
                                           TipsDialogEvents &events)
    : PvBaseTipsWidget(parent, false)
    , m_tipType(tipType)
    , m_settings(settings)
    , m_events(events)
{
    setFixedSize(dpiScaled(kCardWidth) + 2 * dpiScaled(8),
                 dpiScaled(cardHeight(tipType)) + 2 * dpiScaled(8));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(shadowWidth(), shadowWidth(), shadowWidth(), shadowWidth());
    main->setSpacing(0);
    main->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    buildTitleRow(main);
    if (m_tipType != 3)
        buildContent(main);
    buildButtonRow(main);
    updateSkin();
}

void PvLumigridTipsWidget::buildTitleRow(QVBoxLayout *main)
{
    addTitleRow(main, QMargins(dpiScaled(24), dpiScaled(20), dpiScaled(24), 0), tr("tips"),
                QStringLiteral("PvLumigridTipsWidget_CloseBtn"));
}

void PvLumigridTipsWidget::buildContent(QVBoxLayout *main)
{
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(dpiScaled(24), dpiScaled(12), dpiScaled(24), 0);
    if (m_tipType == 5) {
        buildRadioRow();
    } else {
        m_contentLabel = new QLabel(tr("are you sure remove all?"), this);
        m_contentLabel->setFixedSize(dpiScaled(kContentWidth), dpiScaled(kLineHeight));
        m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_contentLabel->setFont(pixelFont(font(), 14));
        m_contentLayout->addWidget(m_contentLabel);
        if (m_tipType == 6) {
            m_secondLabel = new QLabel(this);
            m_secondLabel->setFixedSize(dpiScaled(kContentWidth), dpiScaled(kLineHeight));
            m_secondLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_secondLabel->setFont(pixelFont(font(), 14));
            m_contentLayout->addWidget(m_secondLabel);
        }
    }
    main->addLayout(m_contentLayout);
}

void PvLumigridTipsWidget::buildRadioRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(dpiScaled(1), 0, 0, 0);
    row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setSpacing(dpiScaled(44));
    const QFont small = pixelFont(font(), 12);
    m_firstRadio = new PRadioButton(tr("only cloud"), this);
    m_firstRadio->setFixedSize(dpiScaled(58), dpiScaled(22));
    m_firstRadio->setProperty("qtspyName", QStringLiteral("PvLumigridTipsWidget_RadioBtn1"));
    m_secondRadio = new PRadioButton(tr("cloud and local"), this);
    m_secondRadio->setFixedSize(dpiScaled(82), dpiScaled(22));
    m_secondRadio->setProperty("qtspyName", QStringLiteral("PvLumigridTipsWidget_RadioBtn2"));
    for (PRadioButton *radio : { m_firstRadio, m_secondRadio }) {
        radio->setFont(small);
        radio->setIconSize(QSize(dpiScaled(16), dpiScaled(16)));
        row->addWidget(radio);
    }
    // The group makes the two exclusive and gives one signal for both. It reports clicks only, so
    // the selectRadio call that loads the stored choice does not write it back.
    auto *group = new QButtonGroup(this);
    group->addButton(m_firstRadio);
    group->addButton(m_secondRadio);
    selectRadio(m_settings.cloudAndLocal());
    connect(group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            &PvLumigridTipsWidget::onRadioBtnClicked);
    m_contentLayout->addLayout(row);
}

void PvLumigridTipsWidget::selectRadio(bool cloudAndLocal)
{
    // Qt ignores unchecking the checked button of an exclusive group, so when the choice moves to
    // the second radio, it is checking that one that clears the first. The icons are set by hand
    // and have to follow the same flag.
    m_firstRadio->setChecked(!cloudAndLocal);
    m_secondRadio->setChecked(cloudAndLocal);
    m_firstRadio->setStateIcon(radioIcon(!cloudAndLocal));
    m_secondRadio->setStateIcon(radioIcon(cloudAndLocal));
}

void PvLumigridTipsWidget::buildButtonRow(QVBoxLayout *main)
{
    auto *row = new QHBoxLayout;
    // Without a check box the left margin places the buttons: 224 + 80 + 12 + 80 + 24 = 420, the
    // card width. buildCheckBox replaces these margins.
    row->setContentsMargins(dpiScaled(224), dpiScaled(20), dpiScaled(24), 0);
    const QFont buttonFont = pixelFont(font(), 14);
    m_okButton
        = makeButton(tr("ok"), "PvNewTipsRightBtn", buttonFont, "PvLumigridTipsWidget_OkBtn", this);
    m_cancelButton = makeButton(tr("cancel"), "PvNewTipsLeftBtn", buttonFont,
                                "PvLumigridTipsWidget_CancelBtn", this);
    if (m_tipType == 1)
        setButtonTexts(tr("yes"), tr("no"));
    else if (m_tipType == 2 || m_tipType == 5)
        setButtonTexts(tr("delete"), QString());
    // Has to run before the buttons are added, as the box and its stretch go to their left in the
    // same row.
    if (hasCheckBox())
        buildCheckBox(row);
    row->addWidget(m_okButton);
    row->addSpacing(dpiScaled(12));
    row->addWidget(m_cancelButton);
    main->addLayout(row);
    connect(m_okButton, &QPushButton::clicked, this, &PvBaseTipsWidget::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PvBaseTipsWidget::onCancelClicked);
}

void PvLumigridTipsWidget::buildCheckBox(QHBoxLayout *row)
{
    const QFont checkFont = pixelFont(font(), 14);
    m_checkBox = new PCheckBox("thCheckbox", QSize(dpiScaled(16), dpiScaled(16)), this, 1, 2);
    m_checkBox->setText(checkBoxText());
    m_checkBox->setFont(checkFont);
    m_checkBox->setFixedHeight(qMax(QFontMetrics(checkFont).height(), dpiScaled(kLineHeight)));
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    // Set before the connect below, so loading the stored state neither writes a setting nor sends
    // a report.
    m_checkBox->setChecked(checkBoxStartsChecked());
    m_checkBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    connect(m_checkBox, &QCheckBox::toggled, this, &PvLumigridTipsWidget::onCheckBoxToggled);
    row->setContentsMargins(dpiScaled(24), dpiScaled(20), dpiScaled(24), 0);
    const int need = QFontMetrics(checkFont).boundingRect(m_checkBox->text()).width()
        + dpiScaled(16) + dpiScaled(8);
    // What the card leaves beside the two buttons: unscaled, 420 - 48 - 160 - 12 = 200. The need
    // above is the text plus 16 for the box and 8 for the gap.
    const int room
        = dpiScaled(kCardWidth) - 2 * dpiScaled(24) - 2 * dpiScaled(kButtonWidth) - dpiScaled(12);
    if (m_checkBox->sizeHint().width() < need)
        m_checkBox->setMinimumWidth(need);
    // A longer text widens the dialog by what is missing: a need of 254 gives 254 + 160 + 12 + 48
    // + 16 = 490 in place of 436. The height set in the constructor stays.
    if (need > room)
        setFixedWidth(need + 2 * dpiScaled(kButtonWidth) + dpiScaled(12) + 2 * dpiScaled(24)
                      + 2 * dpiScaled(8));
    row->addWidget(m_checkBox);
    row->addStretch();
}

// The types listed here must match checkBoxStartsChecked and onCheckBoxToggled. One added only
// here would start from the delete setting and store nothing when toggled.
bool PvLumigridTipsWidget::hasCheckBox() const
{
    switch (m_tipType) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
        return true;
    default:
        return false;
    }
}

QString PvLumigridTipsWidget::checkBoxText() const
{
    return m_tipType == 3 ? tr("and delete picture") : tr("never notify");
}

// The settings hold whether a tip is shown while the box says "never notify", so the value is
// negated. Type 3 asks about deleting the pictures and takes its setting as it is.
bool PvLumigridTipsWidget::checkBoxStartsChecked() const
{
    switch (m_tipType) {
    case 3:
        return m_settings.isDeleteAlbumPic();
    case 4:
        return !m_settings.batchMoveTipShow();
    case 8:
        return !m_settings.fileBatchUploadFinishTipShow();
    case 9:
        return !m_settings.addPhoto2AlbumTipsShow();
    default:
        return !m_settings.delTipShow();
    }
}

// Uses the same setting per type as checkBoxStartsChecked, negated the same way. Types 1, 2 and 5
// share one setting, so a tick in one of them counts for the other two.
void PvLumigridTipsWidget::onCheckBoxToggled(bool checked)
{
    switch (m_tipType) {
    case 1:
    case 2:
    case 5:
        m_settings.setDelTipShow(!checked);
        m_events.reportWindowPopup(QStringLiteral("deletepic"), QStringLiteral("stopshowing"));
        break;
    case 3:
        m_settings.setDeleteAlbumPic(checked);
        break;
    case 4:
        m_settings.setBatchMoveTipShow(!checked);
        m_events.reportWindowPopup(QStringLiteral("movepic"), QStringLiteral("stopshowing"));
        break;
    case 8:
        m_settings.setFileBatchUploadFinishTipShow(!checked);
        break;
    case 9:
        m_settings.setAddPhoto2AlbumTipsShow(!checked);
        break;
    default:
        break;
    }
}

void PvLumigridTipsWidget::onRadioBtnClicked(QAbstractButton *button)
{
    // Whatever is not the first radio counts as cloud and local. The choice is stored on the
    // click, so cancelling the dialog later does not undo it.
    const bool cloudAndLocal = button != m_firstRadio;
    selectRadio(cloudAndLocal);
    m_settings.setCloudAndLocal(cloudAndLocal);
}

// Expects one call per dialog: wrapping adds a label and height, and type 1 a new row, which a
// later call does not take away.
void PvLumigridTipsWidget::setContent(const QString &text, int count)
{
    if (!m_contentLabel)
        return;
    if (m_tipType == 1) {
        setTypeOneContent(text, count);
        return;
    }
    const int room = dpiScaled(kContentWidth);
    const QFont font = m_contentLabel->font();
    if (QFontMetrics(font).horizontalAdvance(text) <= room) {
        m_contentLabel->setText(text);
        return;
    }
    // With a room of 372 and a 14 pixel font, 40 characters become 26 on the first line and 14 on
    // the second, and the dialog grows by one line of 22.
    const int chars = splitPoint(text, room, font.pixelSize());
    m_contentLabel->setText(text.left(chars));
    addWrappedLine(text.mid(chars), room);
    setFixedHeight(height() + dpiScaled(22));
}

// Copies font, height and style sheet from the message label, so that label must exist. The dialog
// owns the new line as its parent; m_extraLabels keeps it within reach of updateSkin.
QLabel *PvLumigridTipsWidget::addWrappedLine(const QString &text, int width)
{
    auto *line = new QLabel(text, this);
    line->setFont(m_contentLabel->font());
    line->setFixedSize(width, m_contentLabel->height());
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->setStyleSheet(m_contentLabel->styleSheet());
    m_contentLayout->addWidget(line);
    m_extraLabels << line;
    return line;
}

// "Please confirm to delete", the name in bold, then the note on where the files go; a note
// that does not fit continues on a second line.
void PvLumigridTipsWidget::setTypeOneContent(const QString &name, int count)
{
    // removeWidget takes the label out of the vertical layout without deleting it, so that it can
    // share a row with the name and the note.
    m_contentLayout->removeWidget(m_contentLabel);
    auto *row = new QHBoxLayout;
    m_contentLayout->addLayout(row);
    QFont font = m_contentLabel->font();
    m_titleLabel->setText(tr("move to the system recycle"));
    m_contentLabel->setText(tr("Please confirm to delete"));
    m_contentLabel->setFixedWidth(QFontMetrics(font).horizontalAdvance(m_contentLabel->text()));
    row->addWidget(m_contentLabel);

    QFont bold = font;
    bold.setBold(true);
    // Measured in bold, as it is drawn, and cut in the middle so that both ends of the name stay
    // readable. The translated text around %1 is added afterwards, so the label width is taken
    // from the whole text.
    const QString elided = QFontMetrics(bold).elidedText(name, Qt::ElideMiddle, dpiScaled(185));
    auto *nameLabel = new QLabel(tr("path%1").arg(elided), this);
    nameLabel->setFont(bold);
    nameLabel->setFixedSize(QFontMetrics(bold).horizontalAdvance(nameLabel->text()),
                            m_contentLabel->height());
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nameLabel->setStyleSheet(m_contentLabel->styleSheet());
    row->addWidget(nameLabel);
    m_extraLabels << nameLabel;

    const QString note = count == 1
        ? tr("restore it through the system recycle bin")
        : tr("%n files and restore them through the system recycle bin", nullptr, count);
    // The note gets what is left: 372 - (150 + 160) leaves 62. When the phrase and the name need
    // more than the line, qMax gives 0 and the note moves wholly to the next line.
    const int room
        = qMax(0, dpiScaled(kContentWidth) - (nameLabel->width() + m_contentLabel->width()));
    auto *noteLabel = new QLabel(this);
    noteLabel->setFont(font);
    noteLabel->setFixedSize(room, m_contentLabel->height());
    noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noteLabel->setStyleSheet(m_contentLabel->styleSheet());
    row->addWidget(noteLabel);
    m_extraLabels << noteLabel;
    if (QFontMetrics(font).horizontalAdvance(note) <= room) {
        noteLabel->setText(note);
        return;
    }
    // The cut is kept within the note, so each part of it shows once.
    const int chars = splitPoint(note, room, font.pixelSize());
    // A room of 62 holds 4 characters at 14 pixels each; the rest gets the full 372 on its own
    // line.
    noteLabel->setText(note.left(chars));
    addWrappedLine(note.mid(chars), dpiScaled(kContentWidth));
    setFixedHeight(height() + dpiScaled(20));
}

void PvLumigridTipsWidget::updateSkin()
{
    m_titleLabel->setStyleSheet(DialogColours::textStyle("CommonText", "text01"));
    const QString secondary = DialogColours::textStyle("CommonText", "text02");
    // Which of these widgets exist depends on the tip type, hence the null test. The extra labels
    // come later, with setContent, so they are coloured from their list.
    for (QWidget *widget : std::initializer_list<QWidget *> {
             m_contentLabel, m_secondLabel, m_checkBox, m_firstRadio, m_secondRadio }) {
        if (widget)
            widget->setStyleSheet(secondary);
    }
    for (QLabel *label : qAsConst(m_extraLabels))
        label->setStyleSheet(secondary);
    update();
}
