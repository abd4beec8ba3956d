#include "shell/state/selectlng.h"

#include <QDebug>

namespace lt {

QString selectLng(const QString& lng, const QStringList& texts) {
    static const QStringList codes{"cn", "tw", "en", "kn", "vn", "vnn"};
    qsizetype i = codes.indexOf(lng);
    if (i < 0 || i >= texts.size()) i = 2;
    if (i >= texts.size()) {
        qDebug() << "selectLng: no entry for" << lng << "in a list of" << texts.size();
        return QString();
    }
    return texts.at(i);
}

}  // namespace lt
