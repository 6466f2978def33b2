#pragma once

#include "platform/forms.h"

#include <memory>

namespace Korvo_settings {

// The program's only window: six labelled selectors, Save, About, a footer and a picture.
class mainform : public platform::Form {
public:
    mainform();

    // The About message, exactly as shown (bare line feeds, blanks around them included).
    static const std::string about_text;

private:
    friend struct mainform_layout;
    void InitializeComponent();
    void save();
    void button1_Click();
    void about_Click();

    std::unique_ptr<platform::Label> label1;
    std::unique_ptr<platform::ComboBox> shadow_enable;
    std::unique_ptr<platform::Label> label2;
    std::unique_ptr<platform::ComboBox> grass;
    std::unique_ptr<platform::Label> label3;
    std::unique_ptr<platform::ComboBox> texture;
    std::unique_ptr<platform::Label> label4;
    std::unique_ptr<platform::ComboBox> water;
    std::unique_ptr<platform::Button> button1;
    std::unique_ptr<platform::Label> label9;
    std::unique_ptr<platform::ComboBox> vsync;
    std::unique_ptr<platform::Label> label5;
    std::unique_ptr<platform::ComboBox> directx;
    std::unique_ptr<platform::Label> label6;
    std::unique_ptr<platform::Button> about;
};

} // namespace Korvo_settings
