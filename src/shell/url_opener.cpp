#include "shell/url_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace qf {

bool isMakerAddress(const QString &url) {
    static const QUrl site(makerSiteUrl);
    const QUrl address(url, QUrl::StrictMode);
    return address.isValid() && address.scheme() == site.scheme() && address.host() == site.host() &&
           address.userInfo().isEmpty() && address.port(443) == 443 && address.path().startsWith(site.path());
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
