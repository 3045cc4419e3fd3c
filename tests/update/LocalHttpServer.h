#pragma once

#include <QByteArrayList>
#include <QHostAddress>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// A tiny HTTP/1.0 server on loopback for the update checker: it answers
// every request with the configured body, written in pieces some time apart
// so the client sees them as separate deliveries, or stays silent.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    enum class Behaviour { Answer, Silent };

    // With a TLS configuration it speaks HTTPS.
    explicit LocalHttpServer(const QSslConfiguration *tls = nullptr)
    {
        if (tls) {
            auto *sslServer = new QSslServer;
            sslServer->setSslConfiguration(*tls);
            // A TLS connection is pending only once its handshake is done,
            // after newConnection.
            connect(sslServer, &QSslServer::pendingConnectionAvailable, this, &LocalHttpServer::accept);
            server.reset(sslServer);
        } else {
            server.reset(new QTcpServer);
        }
        connect(server.get(), &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        server->listen(QHostAddress::LocalHost);
        sScheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    }

    // "http://127.0.0.1:port/", the base the checker's path follows.
    QString baseAddress() const
    {
        return QStringLiteral("%1://127.0.0.1:%2/").arg(sScheme).arg(server->serverPort());
    }
    bool isListening() const { return server->isListening(); }

    void answer(const QByteArrayList &bodyPieces, const QByteArray &status = "200 OK",
                const QByteArray &headerLines = QByteArray())
    {
        behaviour = Behaviour::Answer;
        pieces = bodyPieces;
        statusLine = status;
        extraHeaders = headerLines;
    }
    // Every request is sent on to sLocation.
    void redirect(const QByteArray &sLocation)
    {
        answer({}, "302 Found", "Location: " + sLocation + "\r\n");
    }
    void staySilent() { behaviour = Behaviour::Silent; }

    // The request lines seen so far ("GET /path HTTP/1.1").
    QByteArrayList requests;
    // Connections the client closed (or aborted) before the body was out.
    int iClosedByClient = 0;
    qint64 iBodyBytesWritten = 0;
    static constexpr int PieceGapMs = 60;

private:
    void accept()
    {
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                if (socket->property("answering").toBool())
                    ++iClosedByClient;
                socket->deleteLater();
            });
            // A TLS socket comes after its handshake, maybe with the request.
            if (socket->bytesAvailable() > 0)
                readRequest(socket);
        }
    }

    void readRequest(QTcpSocket *socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        if (!request.contains("\r\n\r\n") || socket->property("seen").toBool())
            return;
        socket->setProperty("seen", true);
        requests << request.left(request.indexOf("\r\n"));
        if (behaviour == Behaviour::Silent)
            return;

        qint64 iLength = 0;
        for (const QByteArray &piece : pieces)
            iLength += piece.size();
        socket->write("HTTP/1.0 " + statusLine + "\r\n" + extraHeaders + "Content-Type: text/plain\r\nContent-Length: "
                      + QByteArray::number(iLength) + "\r\nConnection: close\r\n\r\n");
        socket->setProperty("answering", true);
        writePieces(socket, pieces, 0);
    }

    void writePieces(QPointer<QTcpSocket> socket, QByteArrayList rest, int iIndex)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (iIndex == rest.size()) {
            socket->setProperty("answering", false);
            socket->disconnectFromHost();
            return;
        }
        iBodyBytesWritten += socket->write(rest.at(iIndex));
        socket->flush();
        QTimer::singleShot(PieceGapMs, this, [=] { writePieces(socket, rest, iIndex + 1); });
    }

    std::unique_ptr<QTcpServer> server;
    QString sScheme;
    Behaviour behaviour = Behaviour::Answer;
    QByteArrayList pieces;
    QByteArray statusLine;
    QByteArray extraHeaders;
};
