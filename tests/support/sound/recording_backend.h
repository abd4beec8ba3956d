#pragma once
// A backend for tests: records every load, play, stop and stop-all in order. On its own it decodes
// nothing: loads wait until completeLoads() (or are delivered by the event loop in Queued mode) and
// channels stay busy until stopped or finish(). Given an inner backend it passes everything through
// and records the inner results (loads then complete when the inner backend delivers).
#include "platform/sound/sound_backend.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

namespace lt {

struct SoundEvent {
    enum Kind { Load, Loaded, Play, Stop, StopAll };
    Kind kind;
    QString path = {};  // Load, Loaded, Play: the file
    int channel = -1;   // Play, Stop; Loaded: the sample (-1 failed)
    double volume = 0;  // Play
    int loops = 0;      // Play: -1 without end
};

class RecordingBackend : public SoundBackend {
public:
    enum class Completion { Manual, Queued };

    explicit RecordingBackend(std::unique_ptr<SoundBackend> inner = nullptr);
    ~RecordingBackend() override;

    // Without an inner backend:
    void setCompletion(Completion mode) { completion_ = mode; }
    void failOn(const QString& path) { failing_.insert(path); }  // that file does not decode
    int completeLoads();  // delivers every waiting load now; returns how many
    int pendingLoads() const { return int(pending_.size()); }
    void finish(int channel);  // the sound on that channel ends by itself

    const std::vector<SoundEvent>& events() const { return events_; }
    QStringList loads() const;                // paths asked for, in order
    std::vector<SoundEvent> plays() const;    // every Play event, in order
    std::vector<SoundEvent> playing() const;  // Play events of the channels still playing
    int count(SoundEvent::Kind kind) const;
    void clearEvents() { events_.clear(); }

    void load(const QString& path, Loaded done) override;
    int play(SampleId sample, int loops, double volume) override;
    bool isPlaying(int channel) const override;
    void stop(int channel) override;
    void stopAll() override;

    static constexpr int Channels = 32;

private:
    struct Pending {
        QString path;
        Loaded done;
    };
    void deliver(Pending p);

    std::unique_ptr<SoundBackend> inner_;
    Completion completion_ = Completion::Manual;
    QSet<QString> failing_;
    std::vector<Pending> pending_;
    QStringList samples_;                    // own samples: their paths
    QHash<SampleId, QString> innerSamples_;  // inner samples: their paths
    std::vector<SoundEvent> events_;
    std::vector<SoundEvent> lastPlay_;  // per channel: its latest Play
    std::vector<bool> busy_;            // own channels
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lt
