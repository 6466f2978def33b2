#include "window/mainform.h"

#include "settings/save_command.h"
#include "settings/selectors.h"
#include "window/design_size.h"

#include <optional>
#include <string>

namespace Korvo_settings {

using namespace platform;

namespace {

using LabelMember = std::unique_ptr<Label> mainform::*;
using SelectorMember = std::unique_ptr<ComboBox> mainform::*;

// Where each selector and its caption sit at the design font's cell (design_size.h). All four
// captions of the first two rows share tab index 0 and all four selectors index 1, so Tab among
// them follows the order the controls are added below.
struct Row {
    SelectorId id;
    LabelMember caption;
    Rectangle caption_bounds;
    int caption_tab_index;
    Color caption_back;
    Color caption_fore;
    SelectorMember selector;
    Rectangle selector_bounds;
    int selector_tab_index;
};

} // namespace

// A friend of mainform, so the table may name its private members.
struct mainform_layout {
    static const Row rows[selector_count];
};

// label2 and label4 are white with black text; label6 is filled with the window's colour so the
// picture does not show through behind "DirectX версия".
// clang-format off
const Row mainform_layout::rows[selector_count] = {
    // id            caption           its bounds          tab  back          fore
    //               selector                 its bounds          tab
    {shadow_enable, &mainform::label1, {8, 13, 32, 13},    0, Color::Default, Color::Default,
                    &mainform::shadow_enable, {71, 13, 156, 21},  1},
    {grass,         &mainform::label2, {328, 13, 38, 13},  0, Color::White,   Color::Black,
                    &mainform::grass,         {372, 13, 163, 21}, 1},
    {texture,       &mainform::label3, {8, 57, 56, 13},    0, Color::Default, Color::Default,
                    &mainform::texture,       {71, 57, 156, 21},  1},
    {water,         &mainform::label4, {328, 57, 32, 13},  0, Color::White,   Color::Black,
                    &mainform::water,         {372, 57, 163, 21}, 1},
    {vsync,         &mainform::label5, {8, 95, 61, 13},    4, Color::Default, Color::Default,
                    &mainform::vsync,         {71, 95, 156, 21},  5},
    // directx sits 3 pixels above its caption: that is how the window has always looked.
    {directx,       &mainform::label6, {285, 95, 81, 13},  6, Color::Default, Color::Default,
                    &mainform::directx,       {372, 92, 163, 21}, 7},
};
// clang-format on

namespace {

// 74 blanks carry the name towards the right-hand end of the footer.
const std::string footer = "Для Korvo" + std::string(74, ' ') + "korvo_settings v.1.0";

void Place(Control& control, const std::string& name, Rectangle bounds, int tab_index) {
    control.SetName(name);
    control.SetLocation({bounds.X, bounds.Y});
    control.SetSize({bounds.Width, bounds.Height});
    control.SetTabIndex(tab_index);
}

} // namespace

const std::string mainform::about_text =
    "Данная программа позволяет изменять настройки игры Korvo не заходя в саму игру. \n\n \n\n\n "
    "Инструкция:  \n Всё очень просто.\n 1.Выбираем те настройки, которые нам нужны. \n 2.Жмём на "
    "кнопку Сохранить. \n 3.Готово! \n \n Внимание! Ваши старые настройки стираются. Так что "
    "сделайте копию файла настроек. \nВерсия: 1.0";

constexpr const auto& rows = mainform_layout::rows;

mainform::mainform() {
    InitializeComponent();
}

void mainform::InitializeComponent() {
    const ResourceManager resources("mainform");
    for (const Row& row : rows) {
        this->*row.caption = std::make_unique<Label>();
        this->*row.selector = std::make_unique<ComboBox>();
    }
    button1 = std::make_unique<Button>();
    label9 = std::make_unique<Label>();
    about = std::make_unique<Button>();
    SuspendLayout();

    for (const Row& row : rows) {
        const Selector& selector = selectors()[row.id];
        Label& caption = *(this->*row.caption);
        caption.SetAutoSize(true);
        if (row.caption_back != Color::Default)
            caption.SetBackColor(row.caption_back);
        if (row.caption_fore != Color::Default)
            caption.SetForeColor(row.caption_fore);
        Place(caption, "label" + std::to_string(&row - rows + 1), row.caption_bounds,
              row.caption_tab_index);
        caption.SetText(std::string(selector.caption));

        // Items first, then the text: for vsync the text is its first item and so selects it;
        // for the others "..." is no item and nothing is selected.
        ComboBox& box = *(this->*row.selector);
        box.AddItems({selector.options.begin(), selector.options.end()});
        Place(box, std::string(selector.name), row.selector_bounds, row.selector_tab_index);
        box.SetText(std::string(selector.initial_text));
        caption.SetFor(box);
    }

    Place(*button1, "button1", {407, 119, 128, 23}, 2);
    button1->SetText("Сохранить");
    button1->SetUseVisualStyleBackColor(true);
    button1->Click = [this] { button1_Click(); };

    label9->SetAutoSize(true);
    label9->SetBackColor(Color::Transparent);
    Place(*label9, "label9", {8, 151, 386, 13}, 3);
    label9->SetText(footer);

    Place(*about, "about", {407, 146, 128, 23}, 8);
    about->SetText("О программе");
    about->SetUseVisualStyleBackColor(true);
    about->Click = [this] { about_Click(); };

    SetAutoScaleDimensions(design_cell);
    SetAutoScaleMode(AutoScaleMode::Font);
    SetBackColor(Color::ButtonHighlight);
    SetBackgroundImage(resources.GetImage("$this.BackgroundImage"));
    SetBackgroundImageLayout(ImageLayout::Zoom);
    SetClientSize(design_client_size);
    // Stacking order, first on top; it also breaks ties of tab index.
    for (Control* control : std::initializer_list<Control*>{
             about.get(), directx.get(), label6.get(), vsync.get(), label5.get(), label9.get(),
             button1.get(), water.get(), grass.get(), label4.get(), label2.get(), texture.get(),
             label3.get(), shadow_enable.get(), label1.get()})
        AddControl(*control);
    SetDoubleBuffered(true);
    SetFormBorderStyle(FormBorderStyle::FixedSingle);
    SetIcon(resources.GetIcon("$this.Icon"));
    SetMaximizeBox(false);
    SetName("mainform");
    SetText("korvo_settings");
    ResumeLayout(false);
    PerformLayout();
}

void mainform::save() {
    SelectorTexts texts;
    for (const Row& row : rows)
        texts[row.id] = (this->*row.selector)->GetText();
    write_settings_file(texts);
}

void mainform::button1_Click() {
    save();
    const std::optional<ScriptNotice> notice = start_companion_script();
    // What the script does is never looked at. Only where the system could not start it at all
    // does the player hear of it, in a plain message, as from the command interpreter; the
    // window stays as it was.
    if (notice)
        MessageBox::Show(notice->text, notice->title);
}

void mainform::about_Click() {
    MessageBox::Show(about_text, "О программе");
}

} // namespace Korvo_settings
