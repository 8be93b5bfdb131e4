/*
 * Asks for a new base name for one picture and renames its file on disk, keeping the extension.
 * After construction, loadFileName() must run to fill the field and the two name parts that the
 * later steps use. OK or Enter leads to triggerEnsure(), which tests the text with nameError(),
 * renames the file and only then updates the picture object and tells the control. An error stays
 * under the field until the text changes or another error replaces it.
 */
#include "actions/dialogs/PvRenameWidget.h"

#include "actions/dialogs/DialogColours.h"
#include "actions/dialogs/RenameControl.h"
#include "foundation/helpers/TextHelpers.h"
#include "image/model/ImageWrapper.h"
#include "platform/suite/DpiScale.h"
#include "skin/widgets/KSvgPushButton.h"
#include "skin/widgets/SkinStyleSheets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Windows allows none of these characters in a file name; nameError() refuses each of them and
// lists them to the user in this order.
const QString kRefusedCharacters = QStringLiteral("\\/:*?\"<>|");

QString rgba(const char *property)
{
    return colorToRgbaString(DialogColours::colour("ZqInput", property));
}

} // namespace

PvRenameWidget::PvRenameWidget(RenameControl &control, PSettings &settings, QWidget *parent)
    : PvNewBaseDialog(parent, settings)
    , m_control(control)
    , m_picture(control.selectedImage())
{
    // Called here and not in the base constructor, so that virtual calls reach this class's
    // overrides and initContent() makes the name field. The connections below need the widgets to
    // exist.
    initUi();
    setContentHeight(dpiScaled(205));
    setTitle(tr("enter the picture name"));
    buildErrorRow();
    buildBatchButton();
    setCancelText(tr("cancle"));
    setOkText(tr("yes"));
    updateSkin();
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_okButton, &QPushButton::clicked, this, &PvRenameWidget::triggerEnsure);
    connect(m_cancelButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_batchButton, &QPushButton::clicked, this, &PvRenameWidget::triggerBatchRename);
    connect(m_nameField, &QLineEdit::textChanged, this, &PvRenameWidget::triggerTextChange);
}

void PvRenameWidget::initContent()
{
    m_contentLayout = new QVBoxLayout;
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_font.setPixelSize(dpiScaled(13));
    m_nameField = new QLineEdit(this);
    m_nameField->setFixedSize(dpiScaled(432), dpiScaled(36));
    // At scale 1 the typed text ends at 432 - 47 = 385, which is 11 pixels before the extension
    // label at 396.
    m_nameField->setTextMargins(dpiScaled(12), dpiScaled(7), dpiScaled(47), dpiScaled(7));
    m_nameField->setFont(m_font);
    m_nameField->setContextMenuPolicy(Qt::NoContextMenu);
    row->addWidget(m_nameField);
    // Over the field's right end; the field's right text margin keeps the typed text clear.
    m_extensionLabel = new QLabel(m_nameField);
    m_extensionLabel->setFixedSize(dpiScaled(40), dpiScaled(36));
    m_extensionLabel->setFont(m_font);
    m_extensionLabel->move(dpiScaled(396), 0);
    m_contentLayout->addLayout(row);
}

void PvRenameWidget::buildErrorRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(dpiScaled(4), 0, dpiScaled(4), dpiScaled(4));
    row->setAlignment(Qt::AlignLeft);
    QFont font = m_font;
    font.setPixelSize(dpiScaled(13));
    m_errorLabel = new QLabel(this);
    m_errorLabel->setFont(font);
    m_errorLabel->setStyleSheet(QStringLiteral("color:#FF4444;"));
    m_errorLabel->setFixedWidth(dpiScaled(400));
    m_errorLabel->setWordWrap(true);
    row->addWidget(m_errorLabel);
    // The row goes in at the same index afterwards and pushes this negative space to index 3, so
    // the space follows the error row.
    m_mainLayout->insertSpacing(2, -m_mainLayout->spacing());
    m_mainLayout->insertLayout(2, row);
}

void PvRenameWidget::buildBatchButton()
{
    m_batchButton = new KSvgPushButton(this);
    m_batchButton->setFixedHeight(dpiScaled(20));
    m_batchButton->setBorderWidth(0);
    m_batchButton->setSkinOption("ZqThemes");
    m_batchButton->setText(tr("rename image in bulk"));
    m_batchButton->setProperty("qtspyName", QStringLiteral("PvRenameWidget_BatchBtn"));
    if (!m_buttonLayout)
        return;
    m_buttonLayout->insertWidget(0, m_batchButton, 0, Qt::AlignLeft);
    m_buttonLayout->insertSpacerItem(
        1, new QSpacerItem(dpiScaled(280), 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

// The extension is the file name's last dot and what follows; a name that starts with its only
// dot (".hidden") has none. Folder names never take part.
void PvRenameWidget::loadFileName()
{
    const QString name = m_picture ? QFileInfo(m_picture->filePath()).fileName() : QString();
    // For "a.tar.gz" the last dot is at 5, giving "a.tar" and ".gz". The extension keeps its dot,
    // so triggerEnsure() can append it to the new name as it is.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    m_baseName = dot > 0 ? name.left(dot) : name;
    m_extension = dot > 0 ? name.mid(dot) : QString();
    m_nameField->setText(m_baseName);
    m_nameField->selectAll();
    m_extensionLabel->setText(m_extension);
}

QString PvRenameWidget::nameError(const QString &text) const
{
    // Tested first, so an unchanged name is reported as occupied instead of being renamed onto
    // itself. Other taken names are found only by the rename in triggerEnsure().
    if (text == m_baseName)
        return tr("file names is occupied");
    if (text.isEmpty())
        return tr("please ensure the file name");
    const bool refused = std::any_of(text.begin(), text.end(),
                                     [](QChar c) { return kRefusedCharacters.contains(c); });
    // "." and ".." would name the folder or its parent, not a file in it.
    if (refused || text == QLatin1String(".") || text == QLatin1String("..")) {
        QString list;
        for (QChar c : kRefusedCharacters)
            list += QLatin1Char(' ') + c;
        return tr("file name error") + list;
    }
    return QString();
}

void PvRenameWidget::triggerEnsure()
{
    if (!m_picture)
        return;
    const QString text = m_nameField->text();
    const QString error = nameError(text);
    if (!error.isEmpty()) {
        m_errorLabel->setText(error);
        return;
    }
    const QString target = QDir(m_picture->dirPath()).filePath(text + m_extension);
    // Qt refuses a target that exists, in the same step as the rename.
    QFile file(m_picture->filePath());
    // The disk comes first: if the rename fails, Qt's message is shown, the dialog stays open and
    // the picture object keeps its old name.
    if (!file.rename(target)) {
        m_errorLabel->setText(file.errorString());
        return;
    }
    // A directly connected slot runs before m_picture is given its new name below, so it has to
    // use the path it is passed.
    emit renameFinished(target);
    close();
    m_picture->setFileName(text + m_extension);
    m_control.notifyImageChanged(m_picture);
}

void PvRenameWidget::triggerBatchRename()
{
    m_control.openBatchTool(1);
    close();
}

void PvRenameWidget::triggerTextChange(const QString &)
{
    m_errorLabel->setText(QString());
}

void PvRenameWidget::updateSkin()
{
    if (m_extensionLabel) {
        QPalette palette = m_extensionLabel->palette();
        palette.setColor(QPalette::WindowText, DialogColours::colour("ZqInput", "tx_default"));
        m_extensionLabel->setPalette(palette);
    }
    if (m_nameField) {
        m_nameFieldStyle
            = lineEditStyleSheet(rgba("tx"), QStringLiteral("4"), rgba("bd"), rgba("bdhover"),
                                 rgba("bdclicked"), rgba("bd"), rgba("bg"), QStringLiteral("1"));
        m_nameField->setStyleSheet(m_nameFieldStyle);
    }
    PvNewBaseDialog::updateSkin();
}

void PvRenameWidget::showEvent(QShowEvent *event)
{
    // The size must be settled first, as the centring reads width() and height(). A 480 wide
    // dialog over a 1000 wide parent starts 260 from the parent's left edge.
    adjustSize();
    if (const QWidget *parent = parentWidget()) {
        const QPoint topLeft = parent->mapToGlobal(QPoint(0, 0));
        move(topLeft.x() + (parent->width() - width()) / 2,
             topLeft.y() + (parent->height() - height()) / 2);
    }
    // Centred over the parent at every show, not only at the first as the dialog base does.
    setPlaceOnShow(false);
    PvNewBaseDialog::showEvent(event);
}

void PvRenameWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // Measured from the frame's corner, as move() places the frame. A press at x 300 with the
    // frame at 250 gives 50; a cursor at 310 later puts the frame at 260.
    const QPoint offset = event->globalPos() - frameGeometry().topLeft();
    m_dragOffsetX = offset.x();
    m_dragOffsetY = offset.y();
}

// The dialog stays inside the available area of the screen that holds the cursor.
void PvRenameWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // screenAt() gives null when the point lies on no screen; the primary screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(event->globalPos());
    const QRect area = (screen ? screen : QGuiApplication::primaryScreen())->availableGeometry();
    int x = event->globalPos().x() - m_dragOffsetX;
    int y = event->globalPos().y() - m_dragOffsetY;
    // In an area from 0 with width 1920, a 480 wide dialog is held between 0 and 1440. The upper
    // limit is applied last, so a dialog wider than the area keeps its right edge in view, not its
    // left.
    x = qMin(qMax(x, area.left()), area.left() + area.width() - width());
    y = qMin(qMax(y, area.top()), area.top() + area.height() - height());
    move(x, y);
}

void PvRenameWidget::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

void PvRenameWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        triggerEnsure();
    else if (event->key() == Qt::Key_Escape)
        close();
    QWidget::keyPressEvent(event);
}
