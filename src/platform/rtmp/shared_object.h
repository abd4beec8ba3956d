#pragma once
// A remote shared object joined by name over a Connection. Joining before the connection has
// succeeded is allowed: the use request goes out when it does. A join lasts for one connection
// attempt; after the connection ends, join again over the new attempt.
#include "platform/rtmp/amf0.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

namespace lt::rtmp {

class Connection;
struct SharedObjectMessage;

class SharedObject : public QObject {
    Q_OBJECT
public:
    explicit SharedObject(const QString& name, bool persistent = false, QObject* parent = nullptr);
    ~SharedObject() override;  // leaves

    QString name() const { return name_; }
    bool isPersistent() const { return persistent_; }

    // False when the connection is idle or already has a shared object of this name.
    bool join(Connection* connection);
    // Sends a release when the use was sent; the data stay until the next join.
    void leave();

    Connection* connection() const { return connection_; }
    bool isJoined() const { return joined_; }  // the server confirmed the use
    QVariantMap data() const { return data_; }
    quint32 version() const { return version_; }

    // Events of the server holding a string of more bytes than this are left out unread (with a
    // debug trace). Amf0Reader::NoStringCap (the default): no cap.
    void setMaxStringBytes(qsizetype bytes) { maxStringBytes_ = bytes; }
    qsizetype maxStringBytes() const { return maxStringBytes_; }

signals:
    void useSuccess();
    void changed(const QString& name, const QVariant& value);
    void removed(const QString& name);
    void cleared();
    void status(const QString& code, const QString& level);
    // The server called a method of the client through the shared object.
    void message(const QString& method, const QVariantList& args);
    // Every event of one message of the server has been delivered (a client that only shows the
    // newest state may apply the events as they come and draw once here).
    void messageDone();

private:
    friend class Connection;

    void sendUse();
    void onMessage(const SharedObjectMessage& incoming);
    void onDetached();

    QString name_;
    bool persistent_ = false;
    QPointer<Connection> connection_;
    quint64 generation_ = 0;
    bool useSent_ = false;
    bool joined_ = false;
    QVariantMap data_;
    quint32 version_ = 0;
    qsizetype maxStringBytes_ = Amf0Reader::NoStringCap;
};

}  // namespace lt::rtmp
