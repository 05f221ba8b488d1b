/*
 * Downloads one web address into memory within size, time and redirect limits. fetch follows
 * redirects itself, checking each target before calling get. get runs a nested event loop over one
 * reply: TBodyReader gathers the body, one timer polls for cancellation and another bounds the
 * whole answer. Aborting makes the reply finish, which quits the loop.
 */
#include "imagelist/UnitImageDownloader.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr int CancelPollMs = 100;

// The body of one reply, dropped as soon as it passes the size limit.
class TBodyReader {
public:
    TBodyReader(QNetworkReply& reply, qint64 maxBytes) : FReply(reply), FMaxBytes(maxBytes) {}

    void announced() {
        const QVariant length = FReply.header(QNetworkRequest::ContentLengthHeader);
        // A Content-Length above the limit refuses before any byte is kept; a missing or smaller
        // header is checked again as bytes arrive.
        if (length.isValid() && length.toLongLong() > FMaxBytes)
            refuse();
    }
    void arrived() {
        // After abort the reply is closed, so later readyRead signals and the last call in get add
        // nothing.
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

TImageDownloader::TImageDownloader(const TDownloadLimits& limits)
    : FLimits(limits), FManager(std::make_unique<QNetworkAccessManager>()) {}

TImageDownloader::~TImageDownloader() = default;

std::optional<QByteArray> TImageDownloader::fetch(const QUrl& url,
                                                  const std::function<bool()>& cancelled) {
    // Redirects are followed here, so that every target is checked before it is asked for.
    QUrl current = url;
    // With the default MaxRedirects of 5 there are at most six requests, the first plus five
    // redirects; a sixth redirect ends the loop with nothing.
    for (int redirects = 0; redirects <= FLimits.MaxRedirects; ++redirects) {
        if (!IsWebAddress(current) || cancelled())
            return std::nullopt;
        TResponse response = get(current, cancelled);
        if (!response.Ok)
            return std::nullopt;
        if (!response.Redirect.isValid())
            return std::move(response.Body);
        // resolved turns a relative target such as /a.jpg into an absolute address against the
        // current one, before the next round checks it.
        current = current.resolved(response.Redirect);
    }
    return std::nullopt;
}

TImageDownloader::TResponse TImageDownloader::get(const QUrl& url,
                                                  const std::function<bool()>& cancelled) {
    QNetworkRequest request(url);
    // Manual policy makes Qt hand back the 3xx answer instead of following it, so each hop passes
    // through fetch's check.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(FLimits.TimeoutMs);
    // The reply is owned here and deleted when get returns, which also drops its connections.
    const std::unique_ptr<QNetworkReply> reply(FManager->get(request));
    TBodyReader body(*reply, FLimits.MaxBytes);

    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop,
                     [&] { body.announced(); });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] { body.arrived(); });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled())
            reply->abort();
    });
    poll.start(CancelPollMs);
    // A server that keeps sending a byte now and then holds no download for ever.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { reply->abort(); });
    deadline.start(FLimits.TotalTimeoutMs);
    // The loop is entered only while the reply is unfinished, so it never waits for a finished
    // signal that has already been sent.
    if (!reply->isFinished())
        loop.exec();
    // Reads whatever bytes came after the last readyRead.
    body.arrived();

    TResponse response;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reply with no HTTP status reads as 0 and fails. For example, 302 with a target is Ok and
    // gets followed, while 304 without one fails on the next check.
    response.Ok = reply->error() == QNetworkReply::NoError && !body.refused() && !cancelled() &&
                  status >= 200 && status <= 399;
    if (status >= 300)
        response.Redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // A 3xx answer that names no target is no picture either.
    response.Ok = response.Ok && (status < 300 || response.Redirect.isValid());
    response.Body = body.take();
    return response;
}
