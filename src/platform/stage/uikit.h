#pragma once
// UI components placed on the stage: a Qt widget in a QGraphicsProxyWidget, wrapped in a Clip so that
// it is found by name and placed like any clip. Fonts default to kDefaultFontFamily; sizes in pixels.
#include "platform/stage/clip.h"

#include <QGraphicsProxyWidget>

class QLineEdit;
class QComboBox;
class QPushButton;
class QLabel;

namespace lt {

class UiComponent : public Clip {
    Q_OBJECT
public:
    UiComponent(const QString& name, QWidget* widget, Clip* parent = nullptr);
    QWidget* widget() const { return m_widget; }
    QGraphicsProxyWidget* proxy() const { return m_proxy; }

    void setSize(qreal w, qreal h);
    QSizeF size() const;
    void setFontSize(int pixels);
    int fontSize() const;
    void setFontFamily(const QString& family);
    // setEnabled()/isEnabled() come from QGraphicsItem and reach the widget.

private:
    QWidget* m_widget;
    QGraphicsProxyWidget* m_proxy;
};

class TextInput : public UiComponent {
    Q_OBJECT
public:
    explicit TextInput(const QString& name = QString(), Clip* parent = nullptr);
    QString text() const;
    void setText(const QString& t);
    void setMaxLength(int n);
    QLineEdit* lineEdit() const;

signals:
    void textChanged(const QString& text);  // by the user or by setText
    void submitted();                       // return key
};

class PasswordInput : public TextInput {
    Q_OBJECT
public:
    explicit PasswordInput(const QString& name = QString(), Clip* parent = nullptr);
};

class ComboBox : public UiComponent {
    Q_OBJECT
public:
    struct Item {
        QString label;
        QString value;
    };
    explicit ComboBox(const QString& name = QString(), Clip* parent = nullptr);

    void setItems(const QList<Item>& items);
    void addItem(const QString& label, const QString& value);
    int count() const;
    Item itemAt(int index) const;  // empty Item when out of range

    int selectedIndex() const;      // -1 when empty
    QString selectedValue() const;  // "" when none
    QString selectedLabel() const;
    void setSelectedIndex(int index);  // programmatic: no changed() (as the user's pick does)
    bool setSelectedValue(const QString& value);
    void choose(int index);                   // as the user picking the item: emits changed()
    void onChange(std::function<void()> fn);  // handler for changed(); runs under lt::guarded
    QComboBox* comboBox() const;

signals:
    void changed();  // the user picked an item (even the same one)
};

class PushButton : public UiComponent {
    Q_OBJECT
public:
    explicit PushButton(const QString& name = QString(), const QString& label = QString(),
                        Clip* parent = nullptr);
    QString label() const;
    void setLabel(const QString& l);
    void onClick(std::function<void()> fn);  // runs under lt::guarded
    bool click();                            // false when disabled or not shown
    QPushButton* pushButton() const;

signals:
    void clicked();
};

class Label : public UiComponent {
    Q_OBJECT
public:
    explicit Label(const QString& name = QString(), const QString& text = QString(), Clip* parent = nullptr);
    QString text() const;
    void setText(const QString& t);
    void setColor(const QString& rgb);
    void setAlignment(Qt::Alignment a);
    QLabel* label() const;
};

}  // namespace lt
