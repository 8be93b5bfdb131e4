/*
 * Keeps a copy of the manager's user id and company flag for the foundation helpers. The manager's
 * signals refresh or clear that copy under m_mutex and the getters read it under the same lock,
 * while the login question, the login request and the login source are passed straight on. The
 * copy is updated before a signal is passed on, so a listener already reads the new state.
 */
#include "account/login/LoginStateAdapter.h"

#include "account/login/PLoginManager.h"
#include "account/login/PhotoLoginStatusMgr.h"

LoginStateAdapter::LoginStateAdapter(PLoginManager &manager, PhotoLoginStatusMgr &status)
    : m_manager(manager)
    , m_status(status)
{
    connect(&manager, &PLoginManager::logined, this, &LoginStateAdapter::onLogined);
    connect(&manager, &PLoginManager::logouted, this, &LoginStateAdapter::onLogouted);
    connect(&manager, &PLoginManager::userInfoReady, this, &LoginStateAdapter::takeUser);
    // A login that came before the connections above sends no further signal, so its user is taken
    // here.
    if (manager.isLogined())
        takeUser();
}

void LoginStateAdapter::takeUser()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_userId = m_manager.userId();
    m_companyAccount = m_manager.isCompanyAccount();
}

void LoginStateAdapter::onLogined()
{
    takeUser();
    emit logined();
}

void LoginStateAdapter::onLogouted()
{
    {
        // The inner block frees the lock before the signal goes out: a directly connected listener
        // that calls userId() would otherwise lock the same non-recursive mutex twice.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_userId.clear();
        m_companyAccount = false;
    }
    emit logouted();
}

bool LoginStateAdapter::isLogined() const
{
    return m_manager.isLogined();
}

QString LoginStateAdapter::userId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_userId;
}

bool LoginStateAdapter::isCompanyAccount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_companyAccount;
}

void LoginStateAdapter::login(int)
{
    m_manager.login(false);
}

void LoginStateAdapter::setLoginSource(int source)
{
    m_status.setLoginSource(source);
}
