// login.jsp and select_tb_info.jsp.
#include "sim/endpoints.h"
#include "sim/simulator.h"

namespace lt::sim {
namespace {

// Fixed notation, since the default format would turn large limits into exponents.
QString number(double v) { return QString::number(v, 'f', 0); }

QString tableRecord(const Table& t) {
    return QStringList{QString::number(t.id),    t.isOpen() ? "1" : "2", QString::number(t.shoe),
                       QString::number(t.round), number(t.totalLimit),   t.stream}
        .join('#');
}

// Unknown account, wrong password and a simulator set to refuse logins all give the same answer.
// The password is compared as UTF-8 bytes with the raw field, and the session opens only once
// everything has passed.
SimAnswer login(Simulator& sim, const SimRequest& r) {
    const QString id = r.value("txtAcctid");
    const Account* account = sim.account(id);
    if (sim.refusesLogin() || !account || account->password.toUtf8() != r.raw("txtPwd")) return "error#1";
    sim.openSession(id);
    QString download = sim.settings().downloadUrl;
    if (download.isEmpty()) download = QStringLiteral("http://127.0.0.1:%1/download.html").arg(sim.port());
    return QStringList{"ok", account->currency, sim.settings().version, download}.join('#');
}

// Builds sections joined by "^": account and server settings, then the limit sets, then one
// section per table.
SimAnswer tableList(Simulator& sim, const SimRequest& r) {
    const QString usid = r.value("Usid");
    const Account* account = sim.account(usid);
    if (!account || !sim.hasSession(usid)) return "no";
    const SimSettings& s = sim.settings();
    // Fetched once, so all tables are shown at the same moment, and before the balance is read, so
    // that whatever the world credits while advancing is already in it.
    World& world = sim.world();

    QStringList sections;
    sections << QStringList{"ok",
                            account->id,
                            QString::number(account->balance, 'f', 2),
                            s.videoServer,
                            s.videoLine,
                            s.fmsUri,
                            s.exchangeRate,
                            QString::number(account->bettingRight)}
                    .join('#');
    QString sets;
    // Each value ends in "#" and each set in "|": a set of 10 and 500 becomes "10#500#|".
    for (const QStringList& set : world.limitSets()) {
        for (const QString& v : set) sets += v + '#';
        sets += '|';
    }
    sections << sets;
    for (int id : world.tableIds()) {
        const Table& t = *world.table(id);
        // Card tables carry their road codes after "#|", so a history of 1 and 5 ends the record
        // in "#|1#5#"; other tables send the bare record.
        if (t.isCardTable()) {
            QString road;
            for (int code : t.history) road += QString::number(code) + '#';
            sections << tableRecord(t) + "#|" + road;
        } else {
            sections << tableRecord(t);
        }
    }
    return sections.join('^');
}

}  // namespace

void installLobbyEndpoints(Simulator& sim) {
    sim.addEndpoint("login.jsp", [&sim](const SimRequest& r) { return login(sim, r); });
    sim.addEndpoint("select_tb_info.jsp", [&sim](const SimRequest& r) { return tableList(sim, r); });
}

}  // namespace lt::sim
