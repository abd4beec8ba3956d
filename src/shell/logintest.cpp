#include "shell/logintest.h"

#include "platform/stage/button.h"
#include "platform/stage/textfield.h"
#include "platform/stage/uikit.h"

namespace lt {

namespace {

const QColor kPanel("#1d2b3a");
const QColor kLine("#d4af37");

TextField* caption(Clip* parent, const QString& name, const QString& text, qreal x, qreal y, int size = 18) {
    auto* t = new TextField(name);
    t->setStyle("#f2e6c8", size, true, Qt::AlignLeft);
    t->setText(text);
    t->setPos(x, y);
    parent->addChild(t);
    return t;
}

}  // namespace

Logintest::Logintest() : Clip("Logintest") {
    drawRect(QRectF(0, 0, 1000, 700), QColor("#0b1520"));
    drawRoundRect(QRectF(300, 170, 400, 360), 18, kPanel, kLine, 2);
    drawText(QRectF(300, 190, 400, 40), "LIVE TABLES", kLine, 28, true);

    caption(this, "txtUseren", "Account", 335, 262);
    caption(this, "txtUsercn", QString::fromUtf8("账 号"), 335, 262);
    caption(this, "passworden", "Password", 335, 322);
    caption(this, "passwordcn", QString::fromUtf8("密 码"), 335, 322);
    caption(this, "lngen", "Language", 335, 382);
    caption(this, "lngcn", QString::fromUtf8("语 言"), 335, 382);

    txtUsername = new TextInput("txtUsername");
    txtUsername->setPos(450, 255);
    txtUsername->setSize(210, 36);
    txtUsername->setFontSize(20);
    addChild(txtUsername);

    txtPwd = new PasswordInput("txtPwd");
    txtPwd->setPos(450, 315);
    txtPwd->setSize(210, 36);
    txtPwd->setFontSize(20);
    addChild(txtPwd);

    eng = new ComboBox("eng");
    eng->setItems({{"English", "en"}, {QString::fromUtf8("中文"), "cn"}});
    eng->setSelectedIndex(0);
    eng->setPos(450, 375);
    eng->setSize(210, 36);
    eng->setFontSize(20);
    addChild(eng);

    btnLogin = new Button("btnLogin");
    btnLogin->drawRoundRect(QRectF(0, 0, 200, 48), 10, kLine, QColor("#8a6d1c"), 2);
    btnLogin->setPos(400, 450);
    addChild(btnLogin);
    // Captions lie over the button; clicks pass through them.
    auto* en = caption(this, "loginen", "LOGIN", 400, 460, 22);
    auto* cn = caption(this, "logincn", QString::fromUtf8("登 录"), 400, 460, 22);
    for (TextField* t : {en, cn}) {
        t->setFieldWidth(200);
        t->setAlignment(Qt::AlignHCenter);
        t->setColor(QString("#1d2b3a"));
    }
}

void Logintest::showCaptions(const QString& lng) {
    if (lng != "en" && lng != "cn") return;
    const bool english = lng == "en";
    for (const char* base : {"txtUser", "login", "lng", "password"}) {
        const QString b = QString::fromLatin1(base);
        if (Clip* c = child(b + "en")) c->setVisible(english);
        if (Clip* c = child(b + "cn")) c->setVisible(!english);
    }
}

}  // namespace lt
