#pragma once
// The login form: account id, password, language combo, login button and the captions in English and
// Chinese.
#include "platform/stage/clip.h"

namespace lt {

class TextInput;
class PasswordInput;
class ComboBox;
class Button;

class Logintest : public Clip {
    Q_OBJECT
public:
    Logintest();

    TextInput* txtUsername = nullptr;
    PasswordInput* txtPwd = nullptr;
    ComboBox* eng = nullptr;
    Button* btnLogin = nullptr;

    // Shows the captions of "en" or "cn"; any other value changes nothing.
    void showCaptions(const QString& lng);
};

}  // namespace lt
