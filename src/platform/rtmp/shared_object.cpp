#include "platform/rtmp/shared_object.h"

#include "platform/rtmp/connection.h"
#include "platform/rtmp/protocol.h"

#include "platform/rtmp/logging.h"

#include <QtDebug>

namespace lt::rtmp {

SharedObject::SharedObject(const QString& name, bool persistent, QObject* parent)
    : QObject(parent), name_(name), persistent_(persistent) {}

SharedObject::~SharedObject() { leave(); }

bool SharedObject::join(Connection* connection) {
    if (!connection || connection->state() == Connection::State::Idle) {
        qWarning("rtmp: shared object %s: join over a connection that is not open", qUtf8Printable(name_));
        return false;
    }
    if (connection_ == connection && generation_ == connection->generation()) return true;
    leave();
    if (!connection->attachSharedObject(this)) {
        qWarning("rtmp: shared object %s is joined already on this connection", qUtf8Printable(name_));
        return false;
    }
    connection_ = connection;
    generation_ = connection->generation();
    joined_ = false;
    useSent_ = false;
    if (connection->isConnected()) sendUse();
    return true;
}

void SharedObject::leave() {
    if (!connection_) return;
    Connection* c = connection_;
    connection_ = nullptr;
    if (c->generation() == generation_) {
        if (useSent_ && c->isConnected())
            c->sendSharedObject(SharedObjectMessage{
                name_, version_, persistent_, {{SharedObjectEventType::Release, {}, {}, {}}}});
        c->detachSharedObject(this);
    }
    useSent_ = false;
    joined_ = false;
}

void SharedObject::sendUse() {
    if (!connection_ || useSent_) return;
    useSent_ = true;
    connection_->sendSharedObject(
        SharedObjectMessage{name_, 0, persistent_, {{SharedObjectEventType::Use, {}, {}, {}}}});
}

void SharedObject::onDetached() {
    connection_ = nullptr;
    useSent_ = false;
    joined_ = false;
}

void SharedObject::onMessage(const SharedObjectMessage& incoming) {
    QPointer<SharedObject> self(this);
    const QPointer<Connection> connection = connection_;
    const quint64 generation = generation_;
    // A handler may leave, delete this object, or reconnect: stop at once if it does.
    const auto stillHere = [&] {
        return self && connection_ == connection && connection_ && generation_ == generation;
    };
    version_ = incoming.version;
    for (const SharedObjectEvent& e : incoming.events) {
        if (!stillHere()) return;
        switch (e.type) {
        case SharedObjectEventType::UseSuccess:
            joined_ = true;
            emit useSuccess();
            break;
        case SharedObjectEventType::Clear:
            data_.clear();
            emit cleared();
            break;
        case SharedObjectEventType::Change: {
            const QVariant value = e.value.toVariant();
            data_.insert(e.name, value);
            emit changed(e.name, value);
            break;
        }
        case SharedObjectEventType::Remove:
            data_.remove(e.name);
            emit removed(e.name);
            break;
        case SharedObjectEventType::Status: emit status(e.name, e.value.toString()); break;
        case SharedObjectEventType::SendMessage: emit message(e.name, toVariantList(e.args)); break;
        case SharedObjectEventType::Success: break;  // the server took a change of ours
        default:
            qCDebug(lcRtmp, "rtmp: shared object %s: event %u from the server ignored", qUtf8Printable(name_),
                    unsigned(e.type));
            break;
        }
    }
    if (stillHere()) emit messageDone();
}

}  // namespace lt::rtmp
