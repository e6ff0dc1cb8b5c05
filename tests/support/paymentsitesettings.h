#pragma once

#include "account/virtualpos.h"
#include "devtools/paymentsite/paymentsite.h"

// The card payment's settings for the development payment site on loopback, as b2b.ini would
// give them.
inline Account::VirtualPosSettings paymentSettingsFor(const DevTools::PaymentSite &site)
{
    Account::VirtualPosSettings settings;
    settings.site = site.url();
    settings.service = site.serviceAddress();
    settings.status = site.statusAddress();
    settings.soap = {QStringLiteral("http://tempuri.org/"), {}};
    return settings;
}
