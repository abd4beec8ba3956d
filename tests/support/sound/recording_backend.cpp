#include "support/sound/recording_backend.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>

namespace lt {

RecordingBackend::RecordingBackend(std::unique_ptr<SoundBackend> inner)
    : inner_(std::move(inner)), lastPlay_(Channels, SoundEvent{SoundEvent::Stop}), busy_(Channels, false) {}

RecordingBackend::~RecordingBackend() { *alive_ = false; }

void RecordingBackend::load(const QString& path, Loaded done) {
    events_.push_back({SoundEvent::Load, path});
    if (inner_) {
        std::weak_ptr<bool> alive = alive_;
        inner_->load(path, [this, alive, path, done = std::move(done)](SampleId id) {
            if (alive.expired()) return;
            if (id >= 0) innerSamples_.insert(id, path);
            events_.push_back({SoundEvent::Loaded, path, id});
            done(id);
        });
        return;
    }
    pending_.push_back({path, std::move(done)});
    if (completion_ == Completion::Queued) {
        std::weak_ptr<bool> alive = alive_;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, alive] {
                if (!alive.expired()) completeLoads();
            },
            Qt::QueuedConnection);
    }
}

void RecordingBackend::deliver(Pending p) {
    SampleId id = -1;
    if (!failing_.contains(p.path)) {
        samples_.push_back(p.path);
        id = SampleId(samples_.size() - 1);
    }
    events_.push_back({SoundEvent::Loaded, p.path, id});
    p.done(id);
}

int RecordingBackend::completeLoads() {
    std::vector<Pending> now;
    now.swap(pending_);
    for (Pending& p : now) deliver(std::move(p));
    return int(now.size());
}

int RecordingBackend::play(SampleId sample, int loops, double volume) {
    int channel = -1;
    QString path;
    if (inner_) {
        path = innerSamples_.value(sample);
        channel = inner_->play(sample, loops, volume);
    } else if (sample >= 0 && sample < samples_.size()) {
        path = samples_[sample];
        for (int ch = 0; ch < Channels; ++ch) {
            if (!busy_[ch]) {
                busy_[ch] = true;
                channel = ch;
                break;
            }
        }
    }
    if (channel < 0) return -1;
    events_.push_back({SoundEvent::Play, path, channel, volume, loops});
    if (channel < Channels) lastPlay_[channel] = events_.back();
    return channel;
}

bool RecordingBackend::isPlaying(int channel) const {
    if (channel < 0 || channel >= Channels) return false;
    return inner_ ? inner_->isPlaying(channel) : bool(busy_[channel]);
}

void RecordingBackend::finish(int channel) {
    if (channel >= 0 && channel < Channels) busy_[channel] = false;
}

void RecordingBackend::stop(int channel) {
    events_.push_back({SoundEvent::Stop, QString(), channel});
    if (inner_)
        inner_->stop(channel);
    else
        finish(channel);
}

void RecordingBackend::stopAll() {
    events_.push_back({SoundEvent::StopAll});
    if (inner_)
        inner_->stopAll();
    else
        std::fill(busy_.begin(), busy_.end(), false);
}

QStringList RecordingBackend::loads() const {
    QStringList out;
    for (const SoundEvent& e : events_)
        if (e.kind == SoundEvent::Load) out << e.path;
    return out;
}

std::vector<SoundEvent> RecordingBackend::plays() const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : events_)
        if (e.kind == SoundEvent::Play) out.push_back(e);
    return out;
}

std::vector<SoundEvent> RecordingBackend::playing() const {
    std::vector<SoundEvent> out;
    for (int ch = 0; ch < Channels; ++ch)
        if (lastPlay_[ch].kind == SoundEvent::Play && isPlaying(ch)) out.push_back(lastPlay_[ch]);
    return out;
}

int RecordingBackend::count(SoundEvent::Kind kind) const {
    int n = 0;
    for (const SoundEvent& e : events_) n += e.kind == kind;
    return n;
}

}  // namespace lt
