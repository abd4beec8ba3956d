/*
 * Wraps Qt widgets as clips on the stage. The base class embeds the widget in a proxy and handles
 * size and font; the subclasses create their widget, hand it to the base and reach it again
 * through a typed accessor. Widget signals are passed on as signals of the clip, and handlers
 * given as functions are connected to those and run under guarded(). Calls that act as the user
 * emit the clip's signal directly.
 */
#include "platform/stage/uikit.h"

#include "platform/clock/guard.h"
#include "platform/stage/button.h"

#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lt {

namespace {
QFont defaultFont(int pixels) {
    QFont f(kDefaultFontFamily);
    f.setPixelSize(pixels);
    return f;
}
}  // namespace

UiComponent::UiComponent(const QString& name, QWidget* widget, Clip* parent)
    : Clip(name, parent), m_widget(widget), m_proxy(new QGraphicsProxyWidget(this)) {
    // Sized in pixels, so text keeps its proportion to the design surface whatever the screen's
    // DPI.
    m_widget->setFont(defaultFont(14));
    // An explicit minimum overrides the widget's own size hint, which could otherwise stop
    // setSize() from going as small as asked.
    m_widget->setMinimumSize(1, 1);
    // Qt requires a widget without a parent here.
    m_proxy->setWidget(m_widget);  // the proxy owns the widget, this clip owns the proxy
}

void UiComponent::setSize(qreal w, qreal h) { m_proxy->resize(w, h); }

QSizeF UiComponent::size() const { return m_proxy->size(); }

void UiComponent::setFontSize(int pixels) {
    QFont f = m_widget->font();
    f.setPixelSize(qMax(1, pixels));
    m_widget->setFont(f);
}

int UiComponent::fontSize() const { return m_widget->font().pixelSize(); }

void UiComponent::setFontFamily(const QString& family) {
    QFont f = m_widget->font();
    f.setFamily(family);
    m_widget->setFont(f);
}

// ---------------------------------------------------------------- TextInput

TextInput::TextInput(const QString& name, Clip* parent) : UiComponent(name, new QLineEdit, parent) {
    setSize(160, 28);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TextInput::textChanged);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &TextInput::submitted);
}

// The cast holds because the constructor passed a QLineEdit to the base; the other components
// follow the same pattern.
QLineEdit* TextInput::lineEdit() const { return static_cast<QLineEdit*>(widget()); }
QString TextInput::text() const { return lineEdit()->text(); }
void TextInput::setText(const QString& t) { lineEdit()->setText(t); }
void TextInput::setMaxLength(int n) { lineEdit()->setMaxLength(n); }

PasswordInput::PasswordInput(const QString& name, Clip* parent) : TextInput(name, parent) {
    // Only the display is masked; text() still returns the characters typed.
    lineEdit()->setEchoMode(QLineEdit::Password);
}

// ---------------------------------------------------------------- ComboBox

ComboBox::ComboBox(const QString& name, Clip* parent) : UiComponent(name, new QComboBox, parent) {
    setSize(160, 28);
    // QComboBox emits activated for a user's pick only, not for setCurrentIndex(), which keeps
    // programmatic selection silent.
    connect(comboBox(), &QComboBox::activated, this, [this](int) { emit changed(); });
}

QComboBox* ComboBox::comboBox() const { return static_cast<QComboBox*>(widget()); }

void ComboBox::setItems(const QList<Item>& items) {
    // Clearing and refilling moves the current index several times; listeners on the inner widget
    // are spared these steps.
    const QSignalBlocker block(comboBox());
    comboBox()->clear();
    for (const Item& i : items) comboBox()->addItem(i.label, i.value);
}

void ComboBox::addItem(const QString& label, const QString& value) { comboBox()->addItem(label, value); }

int ComboBox::count() const { return comboBox()->count(); }

ComboBox::Item ComboBox::itemAt(int index) const {
    // Also covers index -1, so selectedValue() and selectedLabel() give empty strings when nothing
    // is selected.
    if (index < 0 || index >= count()) return {};
    return {comboBox()->itemText(index), comboBox()->itemData(index).toString()};
}

int ComboBox::selectedIndex() const { return comboBox()->currentIndex(); }
QString ComboBox::selectedValue() const { return itemAt(selectedIndex()).value; }
QString ComboBox::selectedLabel() const { return itemAt(selectedIndex()).label; }

void ComboBox::setSelectedIndex(int index) {
    // -1 is allowed and clears the selection. With no items it is the only index accepted.
    if (index < -1 || index >= count()) {
        qWarning() << "ComboBox::setSelectedIndex: no item" << index << "in" << name();
        return;
    }
    comboBox()->setCurrentIndex(index);
}

bool ComboBox::setSelectedValue(const QString& value) {
    // Searches the values, not the labels. If several items share a value, the first one is
    // selected.
    const int i = comboBox()->findData(value);
    if (i < 0) {
        qWarning() << "ComboBox::setSelectedValue: no item with value" << value << "in" << name();
        return false;
    }
    comboBox()->setCurrentIndex(i);
    return true;
}

void ComboBox::choose(int index) {
    if (index < 0 || index >= count()) {
        qWarning() << "ComboBox::choose: no item" << index << "in" << name();
        return;
    }
    // A disabled box ignores the pick without a trace, as it would ignore the user.
    if (!isEnabled()) return;
    // Selected before the signal goes out, so handlers read the new item.
    comboBox()->setCurrentIndex(index);
    emit changed();
}

// Handlers add up: a second call does not replace the first. An empty function is ignored.
void ComboBox::onChange(std::function<void()> fn) {
    if (!fn) return;
    connect(this, &ComboBox::changed, this, [this, fn = std::move(fn)] {
        // Built when the signal arrives, so it carries the clip's name at that time.
        const QByteArray where = "change of " + name().toUtf8();
        guarded(where.constData(), fn);
    });
}

// ---------------------------------------------------------------- PushButton

PushButton::PushButton(const QString& name, const QString& label, Clip* parent)
    : UiComponent(name, new QPushButton(label), parent) {
    setSize(100, 30);
    connect(pushButton(), &QPushButton::clicked, this, [this] { emit clicked(); });
}

QPushButton* PushButton::pushButton() const { return static_cast<QPushButton*>(widget()); }
QString PushButton::label() const { return pushButton()->text(); }
void PushButton::setLabel(const QString& l) { pushButton()->setText(l); }

void PushButton::onClick(std::function<void()> fn) {
    if (!fn) return;
    connect(this, &PushButton::clicked, this, [this, fn = std::move(fn)] {
        const QByteArray where = "click of " + name().toUtf8();
        guarded(where.constData(), fn);
    });
}

bool PushButton::click() {
    // A click needs a button that is enabled and shown. The signal is then emitted here, without
    // going through the QPushButton, so its own clicked() does not fire.
    if (!isEnabled() || !isShown(this)) return false;
    emit clicked();
    return true;
}

// ---------------------------------------------------------------- Label

Label::Label(const QString& name, const QString& text, Clip* parent)
    : UiComponent(name, new QLabel(text), parent) {
    // Lets the stage show through behind the text.
    label()->setAttribute(Qt::WA_TranslucentBackground);
    setSize(160, 24);
}

QLabel* Label::label() const { return static_cast<QLabel*>(widget()); }
QString Label::text() const { return label()->text(); }
void Label::setText(const QString& t) { label()->setText(t); }

void Label::setColor(const QString& rgb) {
    // Unlike TextField::setColor(), a "0x" prefix is not converted; such a string is traced and
    // the old colour stays.
    const QColor c(rgb);
    if (!c.isValid()) {
        qWarning() << "Label::setColor: not a colour:" << rgb << "in" << name();
        return;
    }
    // Changes one role in a copy of the current palette, so the other colours are kept.
    QPalette p = label()->palette();
    p.setColor(QPalette::WindowText, c);
    label()->setPalette(p);
}

void Label::setAlignment(Qt::Alignment a) { label()->setAlignment(a); }

}  // namespace lt
