#include "imagelist/ImageDownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {
constexpr int CancelPollMs = 100;

// The body of one reply, dropped as soon as it passes the size limit.
class TBodyReader {
public:
    TBodyReader(QNetworkReply& reply, qint64 maxBytes) : FReply(reply), FMaxBytes(maxBytes) {}

    void announced() {
        const QVariant length = FReply.header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > FMaxBytes)
            refuse();
    }
    void arrived() {
        if (!FReply.isOpen())
            return;
        FBody += FReply.readAll();
        if (FBody.size() > FMaxBytes)
            refuse();
    }
    bool refused() const { return FRefused; }
    QByteArray take() { return std::move(FBody); }

private:
    void refuse() {
        FRefused = true;
        FBody.clear();
        FReply.abort();
    }

    QNetworkReply& FReply;
    qint64 FMaxBytes;
    QByteArray FBody;
    bool FRefused = false;
};
} // namespace

bool IsWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

struct TImageDownloader::TFetch {
    QUrl Current;
    int Redirects = 0;
    std::function<bool()> Cancelled;
    TDone Done;
    QPointer<QNetworkReply> Reply;
    std::unique_ptr<TBodyReader> Body;
    QTimer Poll;
    QTimer Deadline;

    // The reply leaves without a word: its finish is no answer any more.
    void dropReply() {
        if (!Reply)
            return;
        Reply->disconnect();
        Reply->abort();
        Reply->deleteLater();
        Reply = nullptr;
    }
    ~TFetch() { dropReply(); }
};

TImageDownloader::TImageDownloader(const TDownloadLimits& limits)
    : FLimits(limits), FManager(std::make_unique<QNetworkAccessManager>()) {}

TImageDownloader::~TImageDownloader() = default;

void TImageDownloader::fetch(const QUrl& url, std::function<bool()> cancelled, TDone done) {
    FFetch = std::make_unique<TFetch>();
    FFetch->Current = url;
    FFetch->Cancelled = std::move(cancelled);
    FFetch->Done = std::move(done);
    FFetch->Poll.setInterval(CancelPollMs);
    QObject::connect(&FFetch->Poll, &QTimer::timeout, &FFetch->Poll, [this] {
        if (FFetch->Cancelled())
            abortReply();
    });
    // A server that keeps sending a byte now and then holds no download for ever.
    FFetch->Deadline.setSingleShot(true);
    QObject::connect(&FFetch->Deadline, &QTimer::timeout, &FFetch->Deadline,
                     [this] { abortReply(); });
    get(url);
}

void TImageDownloader::cancel() {
    FFetch.reset();
}

// Redirects are followed here, so that every target is checked before it is asked for.
void TImageDownloader::get(const QUrl& url) {
    if (!IsWebAddress(url) || FFetch->Cancelled()) {
        finish(std::nullopt);
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FLimits.TimeoutMs);
    QNetworkReply* reply = FManager->get(request);
    FFetch->Reply = reply;
    FFetch->Body = std::make_unique<TBodyReader>(*reply, FLimits.MaxBytes);
    TBodyReader* body = FFetch->Body.get();
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [body] { body->announced(); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [body] { body->arrived(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { answered(reply); });
    FFetch->Poll.start();
    FFetch->Deadline.start(FLimits.TotalTimeoutMs);
    if (reply->isFinished())
        QMetaObject::invokeMethod(
            reply, [this, reply] { answered(reply); }, Qt::QueuedConnection);
}

// Later, from the event loop: the reply's finish ends the fetch and with it the timer asking.
void TImageDownloader::abortReply() {
    if (FFetch->Reply)
        QMetaObject::invokeMethod(FFetch->Reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void TImageDownloader::answered(QNetworkReply* reply) {
    if (!FFetch || FFetch->Reply != reply)
        return;
    FFetch->Reply = nullptr;
    reply->disconnect();
    reply->deleteLater();
    FFetch->Poll.stop();
    FFetch->Deadline.stop();
    TBodyReader& body = *FFetch->Body;
    body.arrived();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && !body.refused() &&
                    !FFetch->Cancelled() && status >= 200 && status <= 399;
    if (!ok) {
        finish(std::nullopt);
        return;
    }
    if (status < 300) {
        finish(body.take());
        return;
    }
    // A 3xx answer that names no target is no picture either.
    const QUrl redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!redirect.isValid() || ++FFetch->Redirects > FLimits.MaxRedirects) {
        finish(std::nullopt);
        return;
    }
    FFetch->Current = FFetch->Current.resolved(redirect);
    get(FFetch->Current);
}

// The fetch is over before done runs: done may start the next one.
void TImageDownloader::finish(std::optional<QByteArray> body) {
    const std::unique_ptr<TFetch> fetch = std::move(FFetch);
    fetch->Done(std::move(body));
}
