#include "platform/forms.h"
#include "window/mainform.h"

#include <string>
#include <vector>

namespace Korvo_settings {

// Arguments are accepted and ignored: the program reads nothing but the player's choices.
void Main(const std::vector<std::string>& /*args*/) {
    // Outlives the window: it ends after the form is gone, and the toolkit shuts down with it.
    const platform::Application application;
    platform::Application::SetCompatibleTextRenderingDefault(false);
    // If building the window fails there is nothing to dispose: the error leaves at once.
    mainform form;
    // Disposed again after the loop (harmless after a normal close), also when the loop fails.
    struct DisposeAtEnd {
        mainform& form;
        ~DisposeAtEnd() { form.Dispose(); }
    } dispose_at_end{form};
    platform::Application::Run(form);
}

} // namespace Korvo_settings

int main(int argc, char** argv) {
    Korvo_settings::Main({argv, argv + argc});
    return 0;
}
