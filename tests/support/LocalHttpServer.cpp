/*
 * Serves fixed HTTP answers on the loopback address for tests. The constructor listens on a free
 * port and hands each new connection to serve. serve gathers the request until the blank line that
 * ends the headers, then looks up the path in the routes. It writes one answer and closes the
 * connection.
 */
#include "support/LocalHttpServer.h"

#include <QTcpSocket>

#include <memory>

namespace {
void Answer(QTcpSocket& socket, const TLocalHttpServer::TAnswer& answer) {
    // The reason phrase is a fixed "X"; Content-Length and Connection: close let the client know
    // where the body ends.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.Status) + " X\r\n";
    if (!answer.Location.isEmpty())
        head += "Location: " + answer.Location + "\r\n";
    head += "Content-Length: " + QByteArray::number(answer.Body.size()) +
            "\r\nConnection: close\r\n\r\n";
    socket.write(head + answer.Body);
}
} // namespace

TLocalHttpServer::TLocalHttpServer() {
    // Port 0 asks the system for any free port; url reads back the one that was chosen.
    FServer.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&FServer, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = FServer.nextPendingConnection())
            serve(socket);
    });
}

QString TLocalHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
}

void TLocalHttpServer::serve(QTcpSocket* socket) {
    // The buffer is shared so each readyRead call adds to the same request, which may arrive in
    // pieces.
    auto request = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        *request += socket->readAll();
        if (!request->contains("\r\n\r\n"))
            return;
        // One answer per connection.
        socket->disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // The second space-separated token of the request line, e.g. "/a.png" from "GET /a.png
        // HTTP/1.1", is matched exactly, query included.
        const QByteArray path = request->split(' ').value(1);
        const auto found = FAnswers.find(path);
        // Unrouted paths get a 404 with an empty body.
        Answer(*socket, found != FAnswers.end() ? found->second : TAnswer{404, {}, {}});
        socket->disconnectFromHost();
    });
}
