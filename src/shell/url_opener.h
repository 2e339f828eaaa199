#pragma once

#include "shell/platform/host_result.h"

#include <QLatin1String>
#include <QString>

namespace qf {

// The maker's web site: the one place the program may send the writer.
inline constexpr QLatin1String makerSiteUrl("https://tallowmere.com/");

// True for the site's secure root address and any address below it.
bool isMakerAddress(const QString &url);

// Opens an address outside the program; every address off the maker's site is refused with an error.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // `with` names the program to use; empty: the system's default handler.
    virtual HostStatus open(const QString &url, const QString &with = {}) = 0;
};

class SystemUrlOpener : public UrlOpener {
public:
    HostStatus open(const QString &url, const QString &with = {}) override;
};

} // namespace qf
