#pragma once

#include <QObject>

// Remembers from which place the next login was started, so that the place can be read back
// when the login result is reported. The codes belong to the places that set them.
class PhotoLoginStatusMgr : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void setLoginSource(const int &source) { m_loginSource = source; }
    int loginSource() const { return m_loginSource; }

private:
    int m_loginSource = 0;
};
