/*
 * Confines every outside address the program opens to the maker's site: isMakerAddress checks
 * scheme, host, port, user info and path, and the opener refuses anything else before starting a
 * named program or the system's handler.
 */
#include "shell/url_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace qf {

bool isMakerAddress(const QString &url) {
    static const QUrl site(makerSiteUrl);
    const QUrl address(url, QUrl::StrictMode);
    // The site's own address without its final "/" (as the maker's badge links it) is the same page.
    const QString path = address.path().isEmpty() ? QStringLiteral("/") : address.path();
    // port(443) answers 443 when no port is written, so only an absent or explicit 443 passes; a
    // path counts when it begins with the site's path.
    return address.isValid() && address.scheme() == site.scheme() && address.host() == site.host() &&
           address.userInfo().isEmpty() && address.port(443) == 443 && path.startsWith(site.path());
}

HostStatus SystemUrlOpener::open(const QString &url, const QString &with) {
    if (!isMakerAddress(url)) return HostError{QStringLiteral("address not allowed: ") + url};
    if (!with.isEmpty()) {
        if (!QProcess::startDetached(with, {url})) return HostError{QStringLiteral("could not start ") + with};
        return Done{};
    }
    if (!QDesktopServices::openUrl(QUrl(url))) return HostError{QStringLiteral("no program opens ") + url};
    return Done{};
}

} // namespace qf
