#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

struct TDownloadLimits {
    qint64 MaxBytes = qint64(200) << 20; // a longer body is dropped
    int TimeoutMs = 30000;               // without a byte arriving
    int TotalTimeoutMs = 600000;         // for one answer, however steadily its bytes arrive
    int MaxRedirects = 5;
};

// An absolute http or https address with a host: the only ones fetched, also as redirect targets.
bool IsWebAddress(const QUrl& url);

// Fetches web addresses one at a time, waiting while the calling thread's events go on.
class TImageDownloader {
public:
    explicit TImageDownloader(const TDownloadLimits& limits = {});
    ~TImageDownloader();

    // The body behind the address; nothing when it is not a web address, the server answers
    // with an error, a redirect leaves http and https, a limit is passed or cancelled() turns
    // true.
    std::optional<QByteArray> fetch(const QUrl& url, const std::function<bool()>& cancelled);

private:
    struct TResponse {
        bool Ok = false;
        QUrl Redirect; // valid for a redirect, which may be relative
        QByteArray Body;
    };
    TResponse get(const QUrl& url, const std::function<bool()>& cancelled);

    TDownloadLimits FLimits;
    std::unique_ptr<QNetworkAccessManager> FManager;
};
