/*
 * Moves tags from the owner to a decoding thread and pictures back again. push() fills a locked
 * PacketQueue and wakes the worker, which pops one packet at a time, decodes it outside the lock
 * and leaves the result in a one-picture slot. A queued call to takePicture() then empties that
 * slot on the owner's thread. A generation number travels with each packet and picture, so that
 * whatever predates a reset() can be recognised and discarded.
 */
#include "platform/media/stream_decoder.h"

#include "platform/media/packet_queue.h"
#include "platform/media/video_decoder.h"

#include <QDebug>
#include <QThread>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>

namespace lt::media {

// State shared by both threads. mutex guards the queue, peakBytes, generation, outputSize and
// stop; the picture slot has a lock of its own, so handing over a picture does not hold up push().
struct StreamDecoder::Worker {
    mutable std::mutex mutex;
    std::condition_variable wake;
    PacketQueue queue;
    qint64 peakBytes = 0;
    quint64 generation = 1;
    QSize outputSize;
    bool stop = false;
    QThread* thread = nullptr;

    // The newest picture not yet taken by the owner. A picture that a newer one replaces before the
    // owner's thread gets to it is dropped, so a busy display thread gets the latest and nothing piles up.
    struct Picture {
        QImage image;
        quint32 timestamp;
        quint64 generation;
    };
    std::mutex pictureMutex;
    std::optional<Picture> picture;

    void post(StreamDecoder* owner, Picture p) {
        bool wasEmpty;
        {
            std::lock_guard lock(pictureMutex);
            wasEmpty = !picture.has_value();
            picture = std::move(p);
        }
        // A full slot means a takePicture() call is already on its way and will find the newer
        // picture. Only filling an empty slot needs a new call, which keeps them from piling up in
        // the event queue.
        if (wasEmpty)
            QMetaObject::invokeMethod(
                owner, [owner] { owner->takePicture(); }, Qt::QueuedConnection);
    }

    void run(StreamDecoder* owner) {
        VideoDecoder decoder;
        // Differs from the starting generation of 1, so the first packet also goes through the
        // reset below.
        quint64 decoderGeneration = 0;
        for (;;) {
            QueuedPacket packet;
            quint64 gen;
            QSize size;
            {
                std::unique_lock lock(mutex);
                // The condition is tested under the lock, so a push or stop that came before the
                // wait is noticed, and a spurious wake-up goes back to sleep.
                wake.wait(lock, [this] { return stop || !queue.isEmpty(); });
                if (stop) return;
                packet = *queue.pop();
                // Read under the same lock as the pop. reset() clears the queue and changes the
                // generation in one locked step, so the packet surely belongs to this generation.
                gen = generation;
                size = outputSize;
            }
            // An exception leaving the thread function would end the process; caught here, it
            // costs one packet and the loop goes on.
            try {
                if (gen != decoderGeneration) {
                    // The decoder is used by this thread alone, so reset() only changes the number
                    // and the worker acts on it at the next packet.
                    decoder.reset();
                    decoderGeneration = gen;
                }
                decoder.setOutputSize(size);
                for (auto& f : decoder.decode(packet.body, packet.timestamp))
                    post(owner, {std::move(f.image), f.timestamp, gen});
            } catch (const std::exception& e) {
                qDebug() << "video decoder: packet at" << packet.timestamp << "ms failed:" << e.what();
            }
        }
    }
};

StreamDecoder::StreamDecoder(QObject* parent) : QObject(parent), worker_(std::make_unique<Worker>()) {
    Worker* w = worker_.get();
    w->thread = QThread::create([w, this] { w->run(this); });
    w->thread->setObjectName(QStringLiteral("video decoder"));
    w->thread->start();
}

StreamDecoder::~StreamDecoder() {
    {
        std::lock_guard lock(worker_->mutex);
        // Set under the lock so that the worker cannot check stop, miss the change and then sleep
        // through the notification.
        worker_->stop = true;
    }
    worker_->wake.notify_all();
    // The worker may still be decoding and posting to this object, so it has to finish before the
    // thread object and worker_ are destroyed. Packets still queued are not decoded.
    worker_->thread->wait();
    delete worker_->thread;
}

quint64 StreamDecoder::reset() {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->queue.clear();
        // The worker reads its own copy under the mutex, while generation_ is read without a lock
        // by takePicture() and generation().
        worker_->generation = ++generation_;
    }
    return generation_;
}

void StreamDecoder::setOutputSize(QSize size) {
    std::lock_guard lock(worker_->mutex);
    worker_->outputSize = size.isValid() ? size : QSize();
}

QSize StreamDecoder::outputSize() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->outputSize;
}

void StreamDecoder::setQueueCapacity(int packets) {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.setCapacity(packets);
}

void StreamDecoder::setQueueMaxBytes(qint64 bytes) {
    std::lock_guard lock(worker_->mutex);
    worker_->queue.setMaxBytes(bytes);
}

void StreamDecoder::push(const QByteArray& tagBody, quint32 timestamp) {
    {
        std::lock_guard lock(worker_->mutex);
        worker_->queue.push(tagBody, timestamp);
        // Measured after push(), so a catch-up has already taken place and the peak shows what
        // really stayed queued.
        worker_->peakBytes = std::max(worker_->peakBytes, worker_->queue.bytes());
    }
    // A refused packet also wakes the worker, which finds the queue unchanged and waits again if
    // it is empty.
    worker_->wake.notify_one();
}

int StreamDecoder::catchUpToKeyframe() {
    std::lock_guard lock(worker_->mutex);
    return worker_->queue.catchUpToKeyframe();
}

int StreamDecoder::queuedPackets() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->queue.size();
}

qint64 StreamDecoder::queuedBytes() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->queue.bytes();
}

qint64 StreamDecoder::peakQueuedBytes() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->peakBytes;
}

void StreamDecoder::takePicture() {
    std::optional<Worker::Picture> p;
    {
        std::lock_guard lock(worker_->pictureMutex);
        p.swap(worker_->picture);
    }
    // A picture decoded before a reset may still be in the slot: tagged 1 when generation_ is
    // already 2, it is dropped here.
    if (p && p->generation == generation_) emit frameReady(p->image, p->timestamp, p->generation);
}

}  // namespace lt::media
