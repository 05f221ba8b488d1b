/*
 * Serves scripted replies from the thread's event loop. Each new socket goes to serve, which
 * gathers bytes until the header ends, logs the path and picks its route or the fallback. answer
 * writes the head, then the body either at once or, when ChunkBytes is above zero, through a timer
 * in Trickle. Sockets delete themselves once disconnected.
 */
#include "support/ScriptedWebServer.h"

#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {
QByteArray Piece(const QByteArray& bytes, bool chunked) {
    if (!chunked)
        return bytes;
    // Chunk framing is the size in hex, a line end, the bytes and another line end; a 255-byte
    // piece starts with ff.
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}

// Writes the body piece by piece on a timer for as long as the socket lives.
void Trickle(QTcpSocket* socket, const QByteArray& body, const TScriptedWebServer::TReply& reply) {
    // The timer is parented to the socket, so it goes away with it, and the shared counter lets
    // each tick go on from the bytes already sent; a 10-byte body with ChunkBytes 4 goes out as 4,
    // 4 and 2 bytes.
    auto timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, reply, sent] {
        const QByteArray piece = body.mid(*sent, reply.ChunkBytes);
        *sent += piece.size();
        socket->write(Piece(piece, reply.Chunked));
        if (*sent < body.size())
            return;
        timer->stop();
        if (reply.Chunked)
            socket->write("0\r\n\r\n");
        if (!reply.KeepOpen)
            socket->disconnectFromHost();
    });
    timer->start(reply.ChunkDelayMs);
}
} // namespace

TScriptedWebServer::TScriptedWebServer() {
    // Port 0 lets the system choose a free port, which url reads back.
    FServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FServer, &QTcpServer::newConnection, &FServer, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection())
            serve(socket);
    });
}

QString TScriptedWebServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TScriptedWebServer::serve(QTcpSocket* socket) {
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n"))
            return;
        // One reply per connection.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // The second space-separated word of a request line such as GET /a HTTP/1.1 is /a; a
        // request without one logs an empty path.
        const QByteArray path = request->split(' ').value(1);
        FRequests << path;
        const auto found = FReplies.find(path);
        answer(socket, found != FReplies.end() ? found->second : FFallback);
    });
}

void TScriptedWebServer::answer(QTcpSocket* socket, const TReply& reply) {
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.Status) + " X\r\n" + reply.Headers;
    if (reply.Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " +
                QByteArray::number(reply.ContentLength.value_or(reply.Body.size())) + "\r\n";
    socket->write(head + "Connection: close\r\n\r\n");
    if (reply.ChunkBytes > 0) {
        Trickle(socket, reply.Body, reply);
        return;
    }
    // An empty chunked body writes no piece here, since a zero-size chunk is the terminator and
    // would then be sent twice.
    socket->write(Piece(reply.Body, reply.Chunked && !reply.Body.isEmpty()));
    if (reply.Chunked)
        socket->write("0\r\n\r\n");
    if (!reply.KeepOpen)
        socket->disconnectFromHost();
}
