#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

#include <map>

class QTcpSocket;

// A web server on 127.0.0.1 with fixed answers by the path as requested. It answers on the
// thread that created it, whenever that thread runs its event loop.
class TLocalHttpServer {
public:
    struct TAnswer {
        int Status = 200;
        QByteArray Body;
        QByteArray Location; // for redirects
    };

    TLocalHttpServer();
    QString url(const QString& path) const;
    void route(const QByteArray& path, const TAnswer& answer) { FAnswers[path] = answer; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer FServer;
    std::map<QByteArray, TAnswer> FAnswers;
};
