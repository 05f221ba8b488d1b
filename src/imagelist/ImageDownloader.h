#pragma once

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

struct TDownloadLimits {
    qint64 MaxBytes = qint64(200) << 20; // a longer body is dropped
    int TimeoutMs = 30000;               // without a byte arriving
    int TotalTimeoutMs = 600000;         // for one answer, however steadily its bytes arrive
    int MaxRedirects = 5;
};

// An absolute http or https address with a host: the only ones fetched, also as redirect targets.
bool IsWebAddress(const QUrl& url);

// Fetches one web address at a time on the calling thread's event loop, which goes on meanwhile.
class TImageDownloader {
public:
    using TDone = std::function<void(std::optional<QByteArray> body)>;

    explicit TImageDownloader(const TDownloadLimits& limits = {});
    // Drops the fetch in flight; its done call never comes.
    ~TImageDownloader();
    TImageDownloader(const TImageDownloader&) = delete;
    TImageDownloader& operator=(const TImageDownloader&) = delete;

    // Starts fetching, dropping a fetch in flight. done comes later on this thread with the
    // body behind the address; nothing when it is not a web address, the server answers with
    // an error, a redirect leaves http and https, a limit is passed or cancelled() turns true.
    void fetch(const QUrl& url, std::function<bool()> cancelled, TDone done);
    // Drops the fetch in flight; its done call never comes.
    void cancel();

private:
    struct TFetch;
    void get(const QUrl& url);
    void abortReply();
    void answered(QNetworkReply* reply);
    void finish(std::optional<QByteArray> body);

    TDownloadLimits FLimits;
    std::unique_ptr<QNetworkAccessManager> FManager;
    std::unique_ptr<TFetch> FFetch;
};
