#pragma once
// A family of session fields addressed by composed names ("TableLimit" + 21): the key set is fixed when
// the family is made, and a key outside it is an error of the operation that used it.
#include <QHash>
#include <QString>
#include <stdexcept>
#include <vector>

namespace lt {

class UnknownField : public std::out_of_range {
public:
    explicit UnknownField(const QString& name)
        : std::out_of_range(("no session field " + name).toStdString()) {}
};

template <typename Key, typename Value>
class FixedMap {
public:
    FixedMap(QString prefix, const std::vector<Key>& keys, Value def = Value()) : prefix_(std::move(prefix)) {
        for (const Key& k : keys) {
            order_.push_back(k);
            values_.insert(k, def);
        }
    }

    Value& at(const Key& key) {
        auto it = values_.find(key);
        if (it == values_.end()) throw UnknownField(fullName(key));
        return it.value();
    }
    const Value& at(const Key& key) const {
        auto it = values_.constFind(key);
        if (it == values_.cend()) throw UnknownField(fullName(key));
        return it.value();
    }
    bool contains(const Key& key) const { return values_.contains(key); }
    const std::vector<Key>& keys() const { return order_; }
    const QString& prefix() const { return prefix_; }

private:
    QString fullName(const Key& key) const {
        if constexpr (std::is_integral_v<Key>)
            return prefix_ + QString::number(key);
        else
            return prefix_ + key;
    }

    QString prefix_;
    std::vector<Key> order_;
    QHash<Key, Value> values_;
};

}  // namespace lt
