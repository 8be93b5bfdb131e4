#pragma once

#include <QString>

class QLabel;

// Shows text inside a label of fixed width on up to six lines, each line a child label: long
// text is cut into lines that fill the width, and the sixth line ends in an ellipsis when text
// is left over. The label's previous lines are deleted and its height follows the lines.
void setWrappedText(QLabel *label, const QString &text);
