/*
 * Loads road fixture folders and turns computed roads into the same text form, so a test can
 * compare the two line by line. Missing files stay distinct from empty ones: readText() gives
 * nullopt and the optional field stays unset, except the shoe, which becomes an empty string.
 */
#include "roadfixtures.h"

#include <QFile>

namespace lt::test {

namespace {
std::optional<QString> readText(const QDir& d, const QString& file) {
    QFile f(d.filePath(file));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    // Trimming removes the closing newline, which would otherwise give readGrid() a seventh, empty
    // row.
    return QString::fromUtf8(f.readAll()).trimmed();
}

std::optional<QStringList> readGrid(const QDir& d, const QString& file) {
    const auto t = readText(d, file);
    if (!t) return std::nullopt;
    // Matches what rows() builds for a grid of width 0: empty lines.
    if (*t == QLatin1String("-")) return QStringList(6, QString());
    return t->split(QLatin1Char('\n'));
}

QStringList rows(const roads::DisplayGrid& g, const std::function<QChar(const roads::Cell&)>& ch) {
    QStringList out;
    for (int r = 0; r < roads::kDisplayRows; ++r) {
        QString line;
        for (int c = 0; c < g.width(); ++c) line += ch(g.at(c, r));
        out << line;
    }
    return out;
}
}  // namespace

QList<RoadFixture> loadRoadFixtures(const QString& dir) {
    QList<RoadFixture> out;
    const QDir root(dir);
    // Sorted by name, so fixtures load in a fixed order.
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir d(root.filePath(name));
        RoadFixture f;
        f.name = name;
        f.shoe = readText(d, "shoe.txt").value_or(QString());
        f.big = readGrid(d, "big.txt");
        f.ties = readGrid(d, "ties.txt");
        f.bigeye = readGrid(d, "bigeye.txt");
        f.small = readGrid(d, "small.txt");
        f.roach = readGrid(d, "roach.txt");
        if (const auto p = readText(d, "predict.txt")) f.predict = QString(*p).remove(u' ');
        if (const auto c = readText(d, "counts.txt")) {
            QList<int> n;
            for (const QString& s : c->split(u' ', Qt::SkipEmptyParts)) n << s.toInt();
            f.counts = n;
        }
        out << f;
    }
    return out;
}

QStringList codeRows(const roads::DisplayGrid& g) {
    // Codes 1 to 8 each fit one digit, keeping one character per column.
    return rows(g, [](const roads::Cell& c) { return c.o > 0 ? QChar(u'0' + c.o) : QChar(u'.'); });
}

QStringList tieRows(const roads::DisplayGrid& g) {
    // Capped to stay one character wide: 12 ties print as 9.
    return rows(g, [](const roads::Cell& c) { return c.h > 0 ? QChar(u'0' + qMin(c.h, 9)) : QChar(u'.'); });
}

QStringList colourRows(const roads::DisplayGrid& g) {
    return rows(g, [](const roads::Cell& c) {
        return c.o == roads::kRed    ? QChar(u'R')
               : c.o == roads::kBlue ? QChar(u'B')
               : c.o                 ? QChar(u'?')
                                     : QChar(u'.');
    });
}

QString predictionText(const std::array<roads::Prediction, 6>& p) {
    QString s;
    for (const auto& e : p) s += e.o == roads::kRed ? u'R' : e.o == roads::kBlue ? u'B' : u'-';
    return s;
}

}  // namespace lt::test
