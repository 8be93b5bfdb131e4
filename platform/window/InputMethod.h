#pragma once

class QWidget;

// Text typed into the widget no longer goes through an input method; null is ignored.
void disableInputMethod(QWidget *widget);
