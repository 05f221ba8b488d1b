/*
 * Opens web addresses and folders through the desktop's URL handler; on failure it shows an error
 * box through the host and returns false.
 */
#include "mainwindow/OpenAddress.h"

#include <QDesktopServices>
#include <QUrl>

bool OpenAddress(IKoHost& host, const QString& address, TMsgButtons failButton) {
    const QUrl url(address);
    // An invalid or empty address never reaches the desktop and goes straight to the error box.
    if (url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url))
        return true;
    host.ask(TMsgIcon::Error, QStringLiteral("Can't open URL:") + address, failButton);
    return false;
}

bool OpenFolder(IKoHost& host, const QString& folder) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return true;
    host.ask(TMsgIcon::Error, QStringLiteral("Can't open the folder:") + folder, TMsgButtons::Ok);
    return false;
}
