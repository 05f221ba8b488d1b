#pragma once

#include <QByteArray>
#include <QList>
#include <QTcpServer>

#include <map>
#include <optional>

class QTcpSocket;

// A web server on 127.0.0.1 that misbehaves on request: each path gets a scripted reply,
// which may come slowly, announce a length it never sends, or never end. It serves from the
// thread's event loop, which runs while the test waits for the download.
class TScriptedWebServer {
public:
    struct TReply {
        int Status = 200;
        QByteArray Body;
        QByteArray Headers;                  // more header lines, each ending in "\r\n"
        std::optional<qint64> ContentLength; // announced instead of the body's size
        bool Chunked = false;                // no length at all: chunked transfer encoding
        int ChunkBytes = 0;                  // > 0: the body in pieces of this size ...
        int ChunkDelayMs = 0;                // ... this far apart
        bool KeepOpen = false;               // the connection stays open after the body

        static TReply Plain(const QByteArray& body, int status = 200) {
            return {status, body, {}, {}, false, 0, 0, false};
        }
        static TReply Redirect(const QByteArray& location, int status = 302) {
            return {status, {}, "Location: " + location + "\r\n", {}, false, 0, 0, false};
        }
    };

    TScriptedWebServer();

    QString url(const QString& path) const;
    void route(const QByteArray& path, const TReply& reply) { FReplies[path] = reply; }
    // The reply for paths without a route of their own; 404 unless set.
    void fallback(const TReply& reply) { FFallback = reply; }
    // The paths asked for, in order.
    QList<QByteArray> requests() const { return FRequests; }

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const TReply& reply);

    QTcpServer FServer;
    std::map<QByteArray, TReply> FReplies;
    TReply FFallback{404, {}, {}, {}, false, 0, 0, false};
    QList<QByteArray> FRequests;
};
